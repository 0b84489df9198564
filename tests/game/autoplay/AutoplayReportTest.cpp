// The report written as the run goes: the file reads as one JSON object with every level in
// order, and a run cut short before the end still leaves every level ended so far on disk.
#include "game/autoplay/AutoplayBot.h"
#include "game/autoplay/AutoplayReport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

game::AutoplayLevel Level(int number, const char* result) {
    game::AutoplayLevel l;
    l.number = number;
    l.map = "Map" + std::to_string(number);
    l.result = result;
    l.hasEndRow = number % 2 == 0;
    l.endRow = 3;
    l.bought = {"Speed"};
    return l;
}

TEST(AutoplayReport, StreamedLevelsReadBackAsOneReportAndSurviveACutShortRun) {
    const std::string path = (std::filesystem::temp_directory_path() / ("venom_report_" + std::to_string(getpid()) + ".json")).string();
    const nlohmann::json head = {{"seed", 7}, {"levelsAsked", 3}};
    const nlohmann::json rest = {{"allFinished", false}, {"notes", {"a", "b"}}};
    for (int levels : {0, 3}) {
        SCOPED_TRACE(levels);
        game::AutoplayReportWriter writer;
        std::string error;
        ASSERT_TRUE(writer.Open(path, head, error)) << error;
        for (int n = 1; n <= levels; ++n) {
            writer.Level(game::AutoplayBot::LevelReport(Level(n, n == 3 ? "unfinished" : "won")));
            // On disk at once: a killed run loses only the level in play.
            const std::string text = ReadAll(path);
            EXPECT_NE(std::string::npos, text.find("\"Map" + std::to_string(n) + "\""));
        }
        ASSERT_TRUE(writer.Close(rest, error)) << error;
        const nlohmann::json report = nlohmann::json::parse(ReadAll(path));
        EXPECT_EQ(7, report["seed"]);
        EXPECT_EQ(false, report["allFinished"]);
        EXPECT_EQ(rest["notes"], report["notes"]);
        ASSERT_EQ(size_t(levels), report["levels"].size());
        for (int n = 1; n <= levels; ++n) {
            const nlohmann::json& l = report["levels"][size_t(n - 1)];
            EXPECT_EQ(game::AutoplayBot::LevelReport(Level(n, n == 3 ? "unfinished" : "won")), l);
        }
        // Indented like the rest of the file, one key a line.
        if (levels > 0) {
            EXPECT_NE(std::string::npos, ReadAll(path).find("\n      \"map\": \"Map1\",\n"));
        }
    }
    std::filesystem::remove(path);
}

TEST(AutoplayReport, AFolderThatCannotTakeTheFileIsNamed) {
    game::AutoplayReportWriter writer;
    std::string error;
    EXPECT_FALSE(writer.Open("/proc/no-such-folder/report.json", {{"seed", 1}}, error));
    EXPECT_NE(std::string::npos, error.find("/proc/no-such-folder/report.json"));
    EXPECT_FALSE(writer.IsOpen());
}

}  // namespace
