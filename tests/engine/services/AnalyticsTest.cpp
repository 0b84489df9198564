/*
 * Checks that the level, design-event and social services write their events through a shared
 * analytics log as JSON, one object per line. The services are installed into a world and
 * initialised, the world is ticked until their delayed starts finish, and the file is then parsed
 * back and searched by service and event name. Other tests cover appending across sessions,
 * carrying on in memory when the folder cannot be used, and the social service's failed start.
 */
#include "engine/services/Services.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr float Frame = 0.02f;

// A fresh folder under the system's temporary folder, removed afterwards.
struct TempFolder {
    fs::path path;
    explicit TempFolder(const std::string& name)
        : path(fs::temp_directory_path() / ("venom-" + name + "-" + std::to_string(::getpid()))) {
        // Clears what an interrupted run with the same name may have left, since the tests count
        // lines from an empty start.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder() {
        // The error_code overload reports failure without throwing, which matters in a destructor:
        // an exception leaving it would end the test program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

std::vector<nlohmann::json> ReadLines(const fs::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    // parse throws on malformed text, so a broken line fails the test instead of being skipped. A
    // file that cannot be opened gives an empty list.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

void RunFor(World& world, double seconds) {
    // Rounds to whole ticks, so 0.2 s is 10 ticks.
    for (int i = 0, n = int(seconds / Frame + 0.5); i < n; ++i) world.Tick(Frame);
}

}  // namespace

TEST(Analytics, ServicesWriteOneJsonObjectPerLine) {
    TempFolder folder("analytics");
    World world;
    ServicesSettings settings;
    settings.saveFolder = folder.path.string();
    InstalledServices s = InstallServices(world, settings);

    int readyNotices = 0;
    s.levelProgress->SetReadyListener([&] { ++readyNotices; });
    s.levelProgress->Initialize();
    s.designEvents->Initialize();
    // Readiness arrives between 0.2 s and 0.4 s. The further second of ticks is there to show that
    // the listener is not told again.
    RunFor(world, 0.2);
    EXPECT_FALSE(s.levelProgress->IsReady());
    RunFor(world, 0.2);
    EXPECT_TRUE(s.levelProgress->IsReady());
    RunFor(world, 1.0);
    EXPECT_EQ(1, readyNotices);

    s.levelProgress->LevelStarted(LevelType::Regular, 3);
    s.designEvents->Event("RewardAD:Adclick:skin");
    s.designEvents->Event("level:12", 2.5);
    s.levelProgress->LevelCompleted(LevelType::Regular, 3);
    bool socialDone = false;
    s.social->Initialize([&] { socialDone = true; });
    RunFor(world, 0.3);
    ASSERT_TRUE(socialDone);
    ASSERT_TRUE(s.social->IsInitialized());
    s.social->ActivateApp();
    // The explicit types decide how each value is stored: a number, a boolean and text. The quotes
    // inside the text have to be escaped in the file and come back unchanged.
    s.social->LogEvent("share", {{"count", int64_t(2)}, {"ok", true}, {"who", std::string("me \"quoted\"")}});

    // Read while the services are still open: every line is flushed at once.
    const std::vector<nlohmann::json> lines = ReadLines(folder.path / "analytics.jsonl");
    // The lookups below name eight of these eleven lines; the exact total also catches events
    // written twice.
    ASSERT_EQ(11u, lines.size());
    for (const nlohmann::json& line : lines) {
        EXPECT_TRUE(line["time"].is_number());
        EXPECT_TRUE(line["service"].is_string());
        EXPECT_TRUE(line["event"].is_string());
        EXPECT_TRUE(line["fields"].is_object());
    }
    // Returns a copy of the first match. A miss records a failure without stopping the test and
    // yields a null value.
    auto find = [&](const std::string& service, const std::string& event) {
        for (const nlohmann::json& line : lines)
            if (line["service"] == service && line["event"] == event) return line;
        ADD_FAILURE() << service << " " << event << " not found";
        return nlohmann::json();
    };
    const nlohmann::json started = find("level_progress", "level_started");
    EXPECT_EQ("regular", started["fields"]["type"]);
    EXPECT_EQ(3, started["fields"]["level"]);
    // The event was logged after 0.2 + 0.2 + 1.0 s of ticks, so the time written is the world's
    // clock and not the wall clock.
    EXPECT_NEAR(1.4, started["time"].get<double>(), 1e-6);
    EXPECT_EQ(3, find("level_progress", "level_completed")["fields"]["level"]);
    EXPECT_TRUE(find("level_progress", "ready").is_object());
    // An event sent without a value still carries a fields object, only an empty one.
    EXPECT_TRUE(find("design", "RewardAD:Adclick:skin")["fields"].empty());
    EXPECT_DOUBLE_EQ(2.5, find("design", "level:12")["fields"]["value"].get<double>());
    EXPECT_EQ(true, find("social", "initialized")["fields"]["success"]);
    EXPECT_TRUE(find("social", "activate_app").is_object());
    const nlohmann::json share = find("social", "share")["fields"];
    EXPECT_EQ(2, share["count"]);
    EXPECT_EQ(true, share["ok"]);
    EXPECT_EQ("me \"quoted\"", share["who"]);
    EXPECT_EQ(11, s.analyticsLog->LineCount());
}

TEST(Analytics, ALaterSessionAppendsToTheFile) {
    TempFolder folder("analytics-append");
    for (int session = 0; session < 2; ++session) {
        // The log is destroyed at the end of each round, so the second one has to open an existing
        // file and add to it. It is also given no clock here, and writing still works.
        AnalyticsLog log(folder.path.string(), nullptr);
        log.Write("design", "session");
    }
    EXPECT_EQ(2u, ReadLines(folder.path / "analytics.jsonl").size());
}

TEST(Analytics, AnUnwritableFolderKeepsTheLinesInMemoryAndLogsOnce) {
    TempFolder folder("analytics-bad");
    const fs::path notAFolder = folder.path / "file";
    // The temporary stream closes at the end of the statement, leaving a regular file where a
    // folder would be needed.
    std::ofstream(notAFolder) << "x";
    // Created before the services are installed so that an error raised during installation is
    // counted too.
    LogCapture capture;
    World world;
    ServicesSettings settings;
    settings.saveFolder = (notAFolder / "saves").string();  // a folder inside a file cannot exist
    InstalledServices s = InstallServices(world, settings);
    s.levelProgress->Initialize();
    RunFor(world, 1.0);
    // Several writes follow the failure on purpose: if each one logged its own error, the count of
    // 1 below would not hold.
    for (int level = 1; level <= 3; ++level) s.levelProgress->LevelStarted(LevelType::Regular, level);
    s.designEvents->Event("still working");

    EXPECT_FALSE(s.analyticsLog->IsWritingFile());
    EXPECT_TRUE(s.levelProgress->IsReady());
    EXPECT_EQ(1, capture.Count(LogLevel::Error));
    EXPECT_TRUE(capture.Contains("analytics.jsonl"));
    // Four of the six lines are the three level starts and the design event; the last line being
    // the newest shows the order is oldest first.
    ASSERT_EQ(6u, s.analyticsLog->RecentLines().size());
    EXPECT_EQ("still working", nlohmann::json::parse(s.analyticsLog->RecentLines().back())["event"]);
}

TEST(Analytics, SocialServiceReportsAFailedStartAndCoverChanges) {
    World world;
    SocialSettings settings;
    settings.initSucceeds = false;
    auto log = std::make_shared<AnalyticsLog>("", &world.GetTime());
    SocialService& social = world.AddSystem<SocialService>(log, settings);
    int calls = 0;
    std::vector<bool> shown;
    // The first callback reports that the start has finished, not that it succeeded, so callers
    // have to ask IsInitialized afterwards.
    social.Initialize([&] { ++calls; }, [&](bool gameShown) { shown.push_back(gameShown); });
    RunFor(world, 1.0);
    EXPECT_EQ(1, calls) << "the callback runs once, also when the start failed";
    EXPECT_FALSE(social.IsInitialized());
    // The meaning flips on the way: covering the game reports gameShown as false, uncovering it as
    // true. A tick follows each change before the results are read.
    social.SimulateCover(true);
    world.Tick(Frame);
    social.SimulateCover(false);
    world.Tick(Frame);
    EXPECT_EQ((std::vector<bool>{false, true}), shown);
}
