// The record every local analytics service writes to: one JSON object per line,
//     {"time": <unscaled seconds>, "frame": <n>, "service": "...", "event": "...", "fields": {...}}
// appended to <folder>/analytics.jsonl and flushed line by line, so a crash loses nothing;
// the file is rotated at 1 MiB (analytics.jsonl.1 to .3 kept, see RotatingFile).
// When the file cannot be opened or written the log says so once and the lines are kept
// in memory only; nothing fails for the caller. The last MemoryLines lines stay readable.
//
// Owns: the file and the recent lines. Not for: engine log lines (Log) or saved data.
#pragma once

#include "engine/core/RotatingFile.h"

#include <cstdint>
#include <cstdio>
#include <deque>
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

class AnalyticsLog {
public:
    static constexpr const char* FileName = "analytics.jsonl";
    static constexpr std::size_t MemoryLines = 1024;

    // folder "" keeps lines in memory only. clock may be null (time and frame then 0).
    AnalyticsLog(const std::string& folder, const Time* clock);
    ~AnalyticsLog();
    AnalyticsLog(const AnalyticsLog&) = delete;
    AnalyticsLog& operator=(const AnalyticsLog&) = delete;

    void Write(std::string_view service, std::string_view event, const AnalyticsFields& fields = {});

    bool IsWritingFile() const { return m_File.IsOpen(); }
    const std::string& Path() const { return m_Path; }
    const std::deque<std::string>& RecentLines() const { return m_Recent; }
    int64_t LineCount() const { return m_LineCount; }

private:
    void FailFile(std::string_view what);

    std::string m_Path;
    RotatingFile m_File;  // rotated at 1 MiB, three older files kept
    const Time* m_Clock;
    std::deque<std::string> m_Recent;
    int64_t m_LineCount = 0;
};

}  // namespace engine
