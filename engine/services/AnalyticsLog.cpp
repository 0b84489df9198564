#include "engine/services/AnalyticsLog.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {

AnalyticsLog::AnalyticsLog(const std::string& folder, const Time* clock) : m_Clock(clock) {
    m_Line.reserve(RecentLineRing::LineRoom);
    m_Order.reserve(16);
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

namespace {

// Appends s as a JSON string: quotes, backslashes and control characters escaped as the
// JSON library writes them; valid UTF-8 copied as it is. Text that is not valid UTF-8 goes
// through the JSON library, which puts U+FFFD in place of each broken sequence.
void AppendString(std::string& out, std::string_view s) {
    const size_t start = out.size();
    out.push_back('"');
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            // The length of a well-formed sequence starting here, or 0.
            size_t n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
            if (n != 0 && i + n <= s.size()) {
                const auto c1 = static_cast<unsigned char>(s[i + 1]);
                const bool secondOk = (c == 0xE0 ? c1 >= 0xA0 : c == 0xED ? c1 <= 0x9F : c == 0xF0 ? c1 >= 0x90 : c == 0xF4 ? c1 <= 0x8F : true) &&
                                      (c1 & 0xC0) == 0x80;
                bool ok = secondOk;
                for (size_t k = 2; ok && k < n; ++k) ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
                if (!ok) n = 0;
            } else {
                n = 0;
            }
            if (n == 0) {
                out.resize(start);
                out += nlohmann::json(std::string(s)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
                return;
            }
            out.append(s.substr(i, n));
            i += n;
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c <= 0x1F) {
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "\\u%04x", unsigned(c));
                    out += hex;
                } else {
                    out.push_back(char(c));
                }
        }
        ++i;
    }
    out.push_back('"');
}

// Numbers as the JSON library writes them: doubles in their shortest form that reads back
// the same ("1.0" for a whole number), null for NaN and infinities.
void AppendNumber(std::string& out, double v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char buffer[64];
    char* end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, v);
    out.append(buffer, end);
}

void AppendNumber(std::string& out, int64_t v) {
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    (void)ec;
    out.append(buffer, end);
}

void AppendValue(std::string& out, const std::variant<std::string, int64_t, double, bool>& value) {
    switch (value.index()) {
        case 0: AppendString(out, std::get<0>(value)); break;
        case 1: AppendNumber(out, std::get<1>(value)); break;
        case 2: AppendNumber(out, std::get<2>(value)); break;
        default: out += std::get<3>(value) ? "true" : "false";
    }
}

}  // namespace

RecentLineRing::RecentLineRing(std::size_t capacity) : m_Slots(std::max<std::size_t>(capacity, 1)) {
    for (std::string& slot : m_Slots) slot.reserve(LineRoom);
}

void RecentLineRing::Push(std::string_view line) {
    if (m_Count < m_Slots.size()) {
        m_Slots[(m_First + m_Count++) % m_Slots.size()].assign(line);
        return;
    }
    m_Slots[m_First].assign(line);  // over the oldest, keeping the slot's room
    m_First = (m_First + 1) % m_Slots.size();
}

void AnalyticsLog::Write(std::string_view service, std::string_view event, std::span<const AnalyticsField> fields) {
    // Keys in sorted order, a repeated key written once with its last value: the object as
    // the JSON library would write it.
    m_Order.clear();
    for (size_t i = 0; i < fields.size(); ++i) m_Order.push_back(i);
    std::sort(m_Order.begin(), m_Order.end(), [&](size_t a, size_t b) {
        return fields[a].key != fields[b].key ? fields[a].key < fields[b].key : a < b;
    });
    std::string& line = m_Line;
    line.assign("{\"event\":");
    AppendString(line, event);
    line += ",\"fields\":{";
    bool first = true;
    for (size_t k = 0; k < m_Order.size(); ++k) {
        const AnalyticsField& f = fields[m_Order[k]];
        if (k + 1 < m_Order.size() && fields[m_Order[k + 1]].key == f.key) continue;  // a later value wins
        if (!first) line.push_back(',');
        first = false;
        AppendString(line, f.key);
        line.push_back(':');
        AppendValue(line, f.value);
    }
    line += "},\"frame\":";
    AppendNumber(line, int64_t(m_Clock ? m_Clock->frameCount : 0));
    line += ",\"service\":";
    AppendString(line, service);
    line += ",\"time\":";
    const double time = m_Clock ? m_Clock->unscaledTime : 0.0;
    AppendNumber(line, std::round(time * 1000.0) / 1000.0);  // milliseconds are enough to read

    ++m_LineCount;
    if (m_File.IsOpen()) {
        line += "}\n";
        if (!m_File.Write(line)) FailFile(std::strerror(errno));
        line.pop_back();
    } else {
        line += "}";
    }
    m_Recent.Push(line);
}

}  // namespace engine
