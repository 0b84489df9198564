/*
 * Builds one JSON line per event, offers it to the rotating file, then keeps it in a bounded queue
 * in memory. The queue is fed whether or not the file is open, so a disk failure does not reach
 * the caller. FailFile closes the file and Write then skips the disk step, since only the
 * constructor opens it.
 */
#include "engine/services/AnalyticsLog.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {

AnalyticsLog::AnalyticsLog(const std::string& folder, const Time* clock) : m_Clock(clock) {
    if (folder.empty()) return;
    m_Path = (std::filesystem::path(folder) / FileName).string();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);  // a failure shows up at fopen
    if (!m_File.Open(m_Path)) FailFile(std::strerror(errno));
}

AnalyticsLog::~AnalyticsLog() = default;

void AnalyticsLog::FailFile(std::string_view what) {
    Log::Error("Analytics: cannot write '{}' ({}); events are kept in memory only; check that the save folder is writable", m_Path, what);
    m_File.Close();
}

void AnalyticsLog::Write(std::string_view service, std::string_view event, const AnalyticsFields& fields) {
    nlohmann::json line;
    const double time = m_Clock ? m_Clock->unscaledTime : 0.0;
    line["time"] = std::round(time * 1000.0) / 1000.0;  // milliseconds are enough to read
    line["frame"] = m_Clock ? m_Clock->frameCount : 0;
    line["service"] = service;
    line["event"] = event;
    nlohmann::json& out = line["fields"] = nlohmann::json::object();
    for (const AnalyticsField& f : fields)
        std::visit([&](const auto& v) { out[f.key] = v; }, f.value);
    // Invalid UTF-8 in a name or field becomes a replacement character here; the default handler
    // would throw.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

    ++m_LineCount;
    if (m_File.IsOpen()) {
        // The line break is for the file only and is taken off again, so lines in memory are bare
        // JSON.
        text.push_back('\n');
        if (!m_File.Write(text)) FailFile(std::strerror(errno));
        text.pop_back();
    }
    if (m_Recent.size() >= MemoryLines) m_Recent.pop_front();
    m_Recent.push_back(std::move(text));
}

}  // namespace engine
