// The autoplay report written as the run goes: the head (seed, levels asked, buying policy)
// when the file opens, each level as it ends, the rest (whether every level ended, notes)
// when it closes. Nothing of the levels stays in memory, so a run of thousands of levels
// keeps a flat footprint, and a report cut short (a killed run) still holds every level
// ended before.
//
// The file is JSON indented as nlohmann's dump(2) writes it; its keys come in the order
// they are written (head, "levels", rest) rather than sorted.
#pragma once

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

namespace game {

class AutoplayReportWriter {
public:
    // Creates (or empties) the file and writes head's keys; false with the reason in error.
    bool Open(const std::string& path, const nlohmann::json& head, std::string& error);
    bool IsOpen() const { return m_Out.is_open(); }
    // One entry of "levels", written and flushed at once.
    void Level(const nlohmann::json& level);
    // Ends "levels", writes rest's keys and closes the file; false when anything written
    // since Open failed to land.
    bool Close(const nlohmann::json& rest, std::string& error);

private:
    void Key(const std::string& key, const nlohmann::json& value, bool last);

    std::ofstream m_Out;
    std::string m_Path;
    int m_Levels = 0;
};

}  // namespace game
