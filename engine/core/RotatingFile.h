// An append-only text file that is rotated at a size: when a write would take it past
// MaxBytes, the file becomes <path>.1 (an older <path>.1 becomes <path>.2, and so on up to
// <path>.<Keep>; the oldest is dropped) and a fresh file is started. For logs that a long
// run keeps writing (venom.log, analytics.jsonl). Each write is flushed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace engine {

class RotatingFile {
public:
    static constexpr uint64_t DefaultMaxBytes = 1024 * 1024;
    static constexpr int DefaultKeep = 3;

    RotatingFile() = default;
    ~RotatingFile() { Close(); }
    RotatingFile(const RotatingFile&) = delete;
    RotatingFile& operator=(const RotatingFile&) = delete;

    // Opens path for appending (rotating first when it is already full); false when it
    // cannot be opened.
    bool Open(const std::string& path, uint64_t maxBytes = DefaultMaxBytes, int keep = DefaultKeep);
    void Close();
    bool IsOpen() const { return m_File != nullptr; }
    const std::string& Path() const { return m_Path; }
    // Appends text; false when the write failed (the file is then closed).
    bool Write(std::string_view text);

private:
    bool Rotate();
    std::string m_Path;
    std::FILE* m_File = nullptr;
    uint64_t m_Size = 0;
    uint64_t m_MaxBytes = DefaultMaxBytes;
    int m_Keep = DefaultKeep;
};

}  // namespace engine
