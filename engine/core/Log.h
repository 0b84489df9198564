// The engine log: levelled lines to the console and, once opened, a log file.
// Owns nothing per frame: lines are formatted into a reused buffer. Tests can capture
// lines through a sink. Not for gameplay data (analytics have their own service).
#pragma once

#include <fmt/core.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view line)>;

    template <typename... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Format(LogLevel::Info, format, fmt::make_format_args(args...));
    }
    template <typename... Args>
    static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Format(LogLevel::Warning, format, fmt::make_format_args(args...));
    }
    template <typename... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Format(LogLevel::Error, format, fmt::make_format_args(args...));
    }
    // Logs the line only the first time this key is seen (per process).
    static void WarningOnce(std::string_view key, std::string_view line);
    static void ErrorOnce(std::string_view key, std::string_view line);

    static void Write(LogLevel level, std::string_view line);
    // Formats the line in a buffer on the stack (the heap only for a line past 500 bytes)
    // and writes it.
    static void Format(LogLevel level, fmt::string_view format, fmt::format_args args);

    // An error line about a content file (a prefab, clip, sound, font, table entry): also
    // counted, so a headless run can fail when its content was broken.
    template <typename... Args>
    static void ContentError(fmt::format_string<Args...> format, Args&&... args) {
        NoteContentError();
        Format(LogLevel::Error, format, fmt::make_format_args(args...));
    }
    static void NoteContentError();
    static int ContentErrorCount();  // content problems noted since start

    // Appends every line to this file from now on (rotated at 1 MiB, three older files kept
    // as <path>.1 to <path>.3); returns false when it cannot be opened.
    static bool OpenFile(const std::string& path);
    static void CloseFile();
    // Console output below this level is dropped (the file and sinks still get every line).
    static void SetConsoleLevel(LogLevel level);
    // Adds a sink that sees every line; returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    static int ErrorCount();  // errors written since start
};

// Collects log lines for the lifetime of the object; for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    int Count(LogLevel level) const;
    const std::vector<std::pair<LogLevel, std::string>>& Lines() const { return m_Lines; }

private:
    int m_Id;
    std::vector<std::pair<LogLevel, std::string>> m_Lines;
};

}  // namespace engine
