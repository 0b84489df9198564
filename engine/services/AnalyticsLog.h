// The record every local analytics service writes to: one JSON object per line,
//     {"event": "...", "fields": {...}, "frame": <n>, "service": "...", "time": <unscaled seconds>}
// (keys in sorted order) appended to <folder>/analytics.jsonl and flushed line by line, so a
// crash loses nothing; the file is rotated at 1 MiB (analytics.jsonl.1 to .3 kept, see
// RotatingFile). When the file cannot be opened or written the log says so once and the
// lines are kept in memory only; nothing fails for the caller. The last MemoryLines lines
// stay readable.
//
// A line is written into a reused buffer and the recent lines are kept in reused slots, so
// an event allocates nothing once the buffers have grown to the longest line.
//
// Owns: the file and the recent lines. Not for: engine log lines (Log) or saved data.
#pragma once

#include "engine/core/RotatingFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

struct Time;

struct AnalyticsField {
    std::string key;
    std::variant<std::string, int64_t, double, bool> value;
};
using AnalyticsFields = std::vector<AnalyticsField>;

// The last lines written, oldest first, in slots that are reused once it is full.
class RecentLineRing {
public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string;
        using difference_type = std::ptrdiff_t;
        using pointer = const std::string*;
        using reference = const std::string&;
        Iterator() = default;
        Iterator(const RecentLineRing* ring, std::size_t i) : m_Ring(ring), m_I(i) {}
        reference operator*() const { return (*m_Ring)[m_I]; }
        pointer operator->() const { return &(*m_Ring)[m_I]; }
        Iterator& operator++() {
            ++m_I;
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++m_I;
            return old;
        }
        bool operator==(const Iterator& other) const { return m_I == other.m_I; }

    private:
        const RecentLineRing* m_Ring = nullptr;
        std::size_t m_I = 0;
    };

    // Every slot is made at once with room for a line of LineRoom bytes, so keeping a line
    // allocates only for a longer one.
    static constexpr std::size_t LineRoom = 256;
    explicit RecentLineRing(std::size_t capacity);
    std::size_t size() const { return m_Count; }
    bool empty() const { return m_Count == 0; }
    const std::string& operator[](std::size_t i) const { return m_Slots[(m_First + i) % m_Slots.size()]; }
    const std::string& front() const { return (*this)[0]; }
    const std::string& back() const { return (*this)[m_Count - 1]; }
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, m_Count}; }
    // Stores a copy of line as the newest, over the oldest once full.
    void Push(std::string_view line);

private:
    std::vector<std::string> m_Slots;
    std::size_t m_First = 0;  // the oldest line's slot
    std::size_t m_Count = 0;
};

class AnalyticsLog {
public:
    static constexpr const char* FileName = "analytics.jsonl";
    static constexpr std::size_t MemoryLines = 1024;

    // folder "" keeps lines in memory only. clock may be null (time and frame then 0).
    AnalyticsLog(const std::string& folder, const Time* clock);
    ~AnalyticsLog();
    AnalyticsLog(const AnalyticsLog&) = delete;
    AnalyticsLog& operator=(const AnalyticsLog&) = delete;

    void Write(std::string_view service, std::string_view event, std::span<const AnalyticsField> fields = {});
    void Write(std::string_view service, std::string_view event, std::initializer_list<AnalyticsField> fields) {
        Write(service, event, std::span<const AnalyticsField>(fields.begin(), fields.size()));
    }

    bool IsWritingFile() const { return m_File.IsOpen(); }
    const std::string& Path() const { return m_Path; }
    const RecentLineRing& RecentLines() const { return m_Recent; }
    int64_t LineCount() const { return m_LineCount; }

private:
    void FailFile(std::string_view what);

    std::string m_Path;
    RotatingFile m_File;  // rotated at 1 MiB, three older files kept
    const Time* m_Clock;
    RecentLineRing m_Recent{MemoryLines};
    std::string m_Line;                 // the line being written
    std::vector<std::size_t> m_Order;   // fields by key, for the line
    int64_t m_LineCount = 0;
};

}  // namespace engine
