/*
 * Writes one JSON object piece by piece, laying out the outer braces, commas and the "levels"
 * bracket by hand and leaving the values to nlohmann. Open must come first, then Level once per
 * entry, then Close; m_Levels, the count of entries so far, picks the separators.
 */
#include "game/autoplay/AutoplayReport.h"

namespace game {

namespace {

// value.dump(2) with every line after the first indented by `indent` more spaces.
void WriteIndented(std::ofstream& out, const nlohmann::json& value, int indent) {
    const std::string text = value.dump(2);
    const std::string pad(size_t(indent), ' ');
    size_t from = 0;
    // A dumped string has its own line breaks escaped, so each '\n' found here is layout and
    // padding after it cannot alter a value.
    for (size_t nl; (nl = text.find('\n', from)) != std::string::npos; from = nl + 1)
        out.write(text.data() + from, std::streamsize(nl + 1 - from)) << pad;
    out.write(text.data() + from, std::streamsize(text.size() - from));
}

}  // namespace

bool AutoplayReportWriter::Open(const std::string& path, const nlohmann::json& head, std::string& error) {
    m_Path = path;
    m_Levels = 0;
    m_Out.open(path, std::ios::trunc);
    if (!m_Out) {
        error = "--report \"" + path + "\": cannot write the report file there";
        return false;
    }
    m_Out << "{\n";
    for (const auto& [key, value] : head.items()) Key(key, value, false);
    m_Out << "  \"levels\": [" << std::flush;
    return true;
}

void AutoplayReportWriter::Key(const std::string& key, const nlohmann::json& value, bool last) {
    m_Out << "  " << nlohmann::json(key).dump() << ": ";
    WriteIndented(m_Out, value, 2);
    m_Out << (last ? "\n" : ",\n");
}

void AutoplayReportWriter::Level(const nlohmann::json& level) {
    if (!m_Out.is_open()) return;
    // The comma goes out ahead of an entry, not after it, so a run that stops here leaves no
    // dangling comma.
    m_Out << (m_Levels++ == 0 ? "\n    " : ",\n    ");
    WriteIndented(m_Out, level, 4);
    m_Out.flush();
}

bool AutoplayReportWriter::Close(const nlohmann::json& rest, std::string& error) {
    if (!m_Out.is_open()) return false;
    m_Out << (m_Levels == 0 ? "]" : "\n  ]") << (rest.empty() ? "\n" : ",\n");
    size_t k = 0;
    for (const auto& [key, value] : rest.items()) Key(key, value, ++k == rest.size());
    m_Out << "}\n";
    m_Out.close();
    // A stream's error state sticks, so this one check after the closing flush also covers earlier
    // writes.
    if (!m_Out) {
        error = "--report \"" + m_Path + "\": writing the report failed";
        return false;
    }
    return true;
}

}  // namespace game
