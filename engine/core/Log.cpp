/*
 * Sends each log line to stderr when its level reaches the console level, to the log file while
 * one is open, and to the registered sinks in the order they were added. The formatting and
 * once-per-key entry points all end in Write, which also counts the errors. Settings, sinks,
 * counters and seen keys share one process-wide state object. LogCapture is a sink tied to an
 * object's lifetime, and its queries scan the lines it has copied.
 */
#include "engine/core/Log.h"

#include <fmt/format.h>

#include "engine/core/RotatingFile.h"

#include <cstdio>
#include <iterator>
#include <set>
#include <vector>

namespace engine {
namespace {

struct LogState {
    RotatingFile file;
    std::string buffer;  // the line being written to the file, reused
    LogLevel consoleLevel = LogLevel::Info;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextSinkId = 1;
    int errors = 0;
    int contentErrors = 0;
    std::set<std::string, std::less<>> onceKeys;
};

// Built on the first call, so code that logs during static initialisation still finds a
// constructed state.
LogState& State() {
    static LogState state;
    return state;
}

const char* LevelTag(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

// Warnings and errors share this key set, so a key used by WarningOnce also silences a later
// ErrorOnce. The transparent comparator lets a repeated key be looked up without building a
// string.
bool FirstTime(std::string_view key) {
    auto& keys = State().onceKeys;
    if (keys.find(key) != keys.end()) return false;
    keys.emplace(key);
    return true;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    LogState& s = State();
    if (level == LogLevel::Error) ++s.errors;
    if (level >= s.consoleLevel) {
        // The precision argument bounds the print, because a string_view need not end in a null
        // character.
        std::fprintf(stderr, "[%s] %.*s\n", LevelTag(level), int(line.size()), line.data());
    }
    if (s.file.IsOpen()) {
        s.buffer.assign("[").append(LevelTag(level)).append("] ").append(line).push_back('\n');
        s.file.Write(s.buffer);
    }
    for (auto& [id, sink] : s.sinks) sink(level, line);
}

void Log::Format(LogLevel level, fmt::string_view format, fmt::format_args args) {
    fmt::memory_buffer line;  // 500 bytes inline
    fmt::vformat_to(std::back_inserter(line), format, args);
    Write(level, std::string_view(line.data(), line.size()));
}

void Log::WarningOnce(std::string_view key, std::string_view line) {
    if (FirstTime(key)) Write(LogLevel::Warning, line);
}

void Log::ErrorOnce(std::string_view key, std::string_view line) {
    if (FirstTime(key)) Write(LogLevel::Error, line);
}

bool Log::OpenFile(const std::string& path) { return State().file.Open(path); }

void Log::CloseFile() { State().file.Close(); }

void Log::NoteContentError() { ++State().contentErrors; }

int Log::ContentErrorCount() { return State().contentErrors; }

void Log::SetConsoleLevel(LogLevel level) { State().consoleLevel = level; }

int Log::AddSink(Sink sink) {
    int id = State().nextSinkId++;
    State().sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    auto& sinks = State().sinks;
    // Ids only count up, so an old id cannot match a newer sink; an unknown id removes nothing.
    std::erase_if(sinks, [id](const auto& entry) { return entry.first == id; });
}

int Log::ErrorCount() { return State().errors; }

LogCapture::LogCapture() {
    // The sink holds this, which is why the object cannot be copied and must remove the sink when
    // it dies.
    m_Id = Log::AddSink([this](LogLevel level, std::string_view line) { m_Lines.emplace_back(level, std::string(line)); });
}

LogCapture::~LogCapture() { Log::RemoveSink(m_Id); }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (auto& [level, line] : m_Lines) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (auto& entry : m_Lines) n += entry.first == level ? 1 : 0;
    return n;
}

}  // namespace engine
