#include "tests/game/boot/BootFixture.h"

#include "engine/assets/Material.h"
#include "engine/assets/Resources.h"
#include "engine/render/RenderSystem.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/ads/SDKManager.h"
#include "game/fx/TargetFrameRate.h"
#include "game/foundation/GameConfigurations.h"
#include "game/foundation/PlayerModel.h"
#include "game/foundation/SaveRecords.h"
#include "game/boot/SwitchScene.h"

#include <cmath>
#include <fstream>
#include <optional>
#include <vector>

using namespace game;
using testing_boot::BootTest;

namespace {

TEST(SceneSelection, SavedLevelsEndingInFivePlayTheBossScene) {
    const std::vector<std::pair<int, const char*>> cases = {{0, "S1"},   {4, "S1"},   {6, "S1"},  {14, "S1"},
                                                            {5, "Boss"}, {15, "Boss"}, {25, "Boss"}};
    for (const auto& [level, scene] : cases) {
        PlayerInfo info;
        info.Level = level;
        EXPECT_EQ(PlayerModel(&info).GetSceneName(), scene) << "saved level " << level;
    }
}

// Writes a save holding a player at the given level into dir/save.db (and a day record
// when withGameData), as an earlier run of the game would have left it.
void WriteSave(const std::string& dir, int level, bool withGameData) {
    engine::KeyValueStore store;
    ASSERT_TRUE(store.Open(dir + "/save.db"));
    PlayerInfo saved;
    saved.Level = level;
    DataContral::Store = &store;
    DataContral::Save(saved);
    if (withGameData) DataContral::Save(GameData());
    DataContral::Store = nullptr;
}

// Index of the first log line equal to each text; -1 where one is missing.
std::vector<int> LineOrder(const engine::LogCapture& log, const std::vector<std::string>& texts) {
    std::vector<int> at;
    for (const std::string& text : texts) {
        int found = -1;
        for (size_t i = 0; i < log.Lines().size() && found < 0; ++i)
            if (log.Lines()[i].second == text) found = int(i);
        at.push_back(found);
    }
    return at;
}

TEST_F(BootTest, ReadyFacadeRequestsTheLevelSceneInTheFrameTheRecordsLoad) {
    engine::LogCapture log;
    game::GameHostOptions options;
    options.analyticsReadySeconds = 0.0;  // ready before the file has been read
    Boot(options);
    int frames = TickUntil([] { return DataContral::Player != nullptr; });
    ASSERT_GT(frames, 0) << "the records never loaded";
    EXPECT_TRUE(SDKManager::Inst()->IsReadey);
    // The load was requested in that frame, so it has happened at its end.
    EXPECT_EQ(SceneName(), "S1");
    std::vector<int> order = LineOrder(log, {"LoadResourcesConfig!", "StartLoadGameConfigurations",
                                             "FinishLoadGameConfigurations", "start"});
    for (int at : order) EXPECT_GE(at, 0);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    // The clock runs from now on; the persistent objects came along.
    EXPECT_TRUE(GameSupport::Inst()->IsInit);
    EXPECT_FALSE(DataContral::ExcleData().m_LVData.empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    // Interface text has a font to draw with (panels are text-heavy; without it they show none).
    EXPECT_TRUE(engine::ui::Text::DefaultFont());
}

TEST_F(BootTest, BootWaitsForTheAnalyticsServiceThenLoadsTheLevelInThatFrame) {
    Boot();  // the service reports ready after 0.3 s
    ASSERT_GT(TickUntil([] { return DataContral::Player != nullptr; }), 0);
    EXPECT_EQ(SceneName(), "S0");
    EXPECT_FALSE(GameSupport::Inst()->IsInit);
    ASSERT_GT(TickUntil([] { return SDKManager::Inst()->IsReadey; }), 0);
    EXPECT_EQ(SceneName(), "S1");
    EXPECT_TRUE(GameSupport::Inst()->IsInit);
    // The start counted as coming to the front: today is the saved day.
    EXPECT_EQ(DataContral::gameData->Day, LocalClock::DayOfYear(LocalClock::Now()));
}

TEST_F(BootTest, SecondBootLoadsTheSavedRecordsAndPlaysTheBossLevel) {
    std::string dir = testing_boot::TempDir("second");
    WriteSave(dir, 15, true);
    ASSERT_FALSE(HasFatalFailure());
    engine::LogCapture log;
    game::GameHostOptions options;
    options.saveDir = dir;
    Boot(options);
    ASSERT_GT(TickUntil([this] { return SceneName() != "S0"; }), 0);
    EXPECT_EQ(SceneName(), "Boss");
    std::vector<int> order = LineOrder(log, {"LoadInfo:GameData", "LoadInfo:PlayerInfo"});
    EXPECT_GE(order[0], 0);
    EXPECT_GT(order[1], order[0]);
    std::filesystem::remove_all(dir);
}

// A store that cannot be written (a read-only folder, a full disk): the save is still
// played, nothing is moved aside, and the host says progress is not kept.
TEST_F(BootTest, ASaveThatCannotBeWrittenIsPlayedAndReportedAsNotKept) {
    std::string dir = testing_boot::TempDir("readonly");
    WriteSave(dir, 15, false);
    ASSERT_FALSE(HasFatalFailure());
    engine::KeyValueStore::InjectOpenFault = engine::KeyValueStore::OpenFault::ReadOnly;
    game::GameHostOptions options;
    options.saveDir = dir;
    Boot(options);
    engine::KeyValueStore::InjectOpenFault = engine::KeyValueStore::OpenFault::None;
    ASSERT_GT(TickUntil([this] { return SceneName() != "S0"; }), 0);
    EXPECT_EQ(SceneName(), "Boss");
    EXPECT_NE(host->SaveProblem().find("nothing new will be kept"), std::string::npos) << host->SaveProblem();
    host->Quit();
    host.reset();
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) files += e.path().filename().string().starts_with("save.db.damaged");
    EXPECT_EQ(files, 0);
    std::filesystem::remove_all(dir);
}

// Bad configuration files: one error naming the file (and the table, row and column where
// there is one), the boot stays in S0, the records are neither loaded nor written, not even
// by the quit save.
TEST_F(BootTest, MissingOrBrokenConfigurationStopsTheBootWithOneError) {
    game::GameConfigurations built;
    std::string error;
    ASSERT_TRUE(game::LoadGameConfigurations(testing_boot::ShippedDir() + "/GameConfigurations.bin", built, error)) << error;
    auto with = [&](auto change) {
        game::GameConfigurations c = built;
        change(c);
        return game::SerializeGameConfigurations(c);
    };
    std::string flipped = game::SerializeGameConfigurations(built);
    flipped[flipped.size() / 3] = char(flipped[flipped.size() / 3] ^ 0x10);
    struct Case {
        const char* name;
        std::optional<std::string> contents;  // nullopt: no file at all
        const char* problem;
    };
    const Case cases[] = {
        {"missing", std::nullopt, ""},
        {"broken", "\xff\xff\xff not a message", "no checksum"},
        {"empty", "", "the file is empty"},
        {"flipped", flipped, "does not match the contents"},
        {"table_missing", with([](game::GameConfigurations& c) { c.m_AIData.clear(); }), "AIData: the table is missing or empty"},
        {"nan", with([](game::GameConfigurations& c) { c.m_BossLVData[0].BossSpeed = std::nanf(""); }),
         "BossLVData row 0, BossSpeed: nan is not a finite number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string shipped = testing_boot::TempDir(c.name);
        if (c.contents) std::ofstream(shipped + "/GameConfigurations.bin", std::ios::binary) << *c.contents;
        engine::LogCapture log;
        game::GameHostOptions options;
        options.shippedDir = shipped;
        Boot(options);
        for (int i = 0; i < 120; ++i) World().Tick(1.0f / 60.0f);
        World().SendApplicationQuit();
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        EXPECT_NE(host->BootError().find(shipped + "/GameConfigurations.bin"), std::string::npos) << host->BootError();
        EXPECT_NE(host->BootError().find(c.problem), std::string::npos) << host->BootError();
        if (!c.contents) {
            EXPECT_FALSE(log.Contains("FinishLoadGameConfigurations"));
        }
        EXPECT_EQ(SceneName(), "S0");
        EXPECT_EQ(DataContral::playerData, nullptr);
        EXPECT_EQ(DataContral::gameData, nullptr);
        EXPECT_FALSE(DataContral::Store->Has("PlayerInfo"));
        EXPECT_FALSE(DataContral::Store->Has("GameData"));
        EXPECT_FALSE(GameSupport::Inst()->IsInit);
        host.reset();
        std::filesystem::remove_all(shipped);
    }
}

TEST_F(BootTest, TransitSceneLoadsTheSavedLevelHalfASecondLater) {
    game::GameHostOptions options;
    options.analyticsReadySeconds = 0.0;
    Boot(options);
    ASSERT_GT(TickUntil([this] { return SceneName() == "S1"; }), 0);
    DataContral::playerData->Level = 5;
    ASSERT_TRUE(World().LoadScene("LoadScene"));
    World().Tick(0.02f);
    ASSERT_EQ(SceneName(), "LoadScene");
    for (int i = 0; i < 20; ++i) World().Tick(0.02f);  // 0.4 s
    EXPECT_EQ(SceneName(), "LoadScene");
    for (int i = 0; i < 6; ++i) World().Tick(0.02f);
    EXPECT_EQ(SceneName(), "Boss");
}

TEST_F(BootTest, SwitchSceneSetsTheTestLevelAndBootsAgainKeepingOneClock) {
    game::GameHostOptions options;
    options.analyticsReadySeconds = 0.0;
    Boot(options);
    ASSERT_GT(TickUntil([this] { return SceneName() == "S1"; }), 0);
    GameSupport* clock = GameSupport::Inst();
    PlayerInfo* records = DataContral::playerData.get();
    World().RegisterScene("Switch", [](engine::World& w, const std::string&) {
        w.CreateObject("Switch").AddComponent<SwitchScene>().SelectLv = 7;
        return true;
    });
    ASSERT_TRUE(World().LoadScene("Switch"));
    ASSERT_GT(TickUntil([this] { return SceneName() == "S0"; }), 0);
    EXPECT_EQ(DataContral::TestLv, 7);
    ASSERT_GT(TickUntil([this] { return SceneName() == "S1"; }), 0);
    // The boot scene's second GameSupport and SDKManager removed themselves; the live
    // records were kept.
    EXPECT_EQ(GameSupport::Inst(), clock);
    std::vector<GameSupport*> clocks;
    World().FindObjectsOfType(clocks);
    EXPECT_EQ(clocks.size(), 1u);
    EXPECT_EQ(DataContral::playerData.get(), records);
}

}  // namespace

TEST_F(BootTest, TheWindowRunsAtTheGraphicsBenchmarksChoiceOnceMade) {
    game::GameHostOptions options;
    options.frameRateCap = 60.0;
    Boot(options);
    EXPECT_EQ(60.0, host->FrameRateCap());
    game::TargetFrameRate::Value = 45;
    EXPECT_EQ(45.0, host->FrameRateCap());
    game::TargetFrameRate::Value = 0;
}

// Meshes' materials name PNG textures of the resources; the host's renderer reads them.
TEST_F(BootTest, TheRendererReadsTheTexturesMaterialsName) {
    Boot();
    auto track = engine::Resources::Global().Load<engine::Material>("Map/TrackA");
    ASSERT_TRUE(track);
    const engine::Image* image = host->Render().FindTexture(track->MainTexture());
    ASSERT_NE(nullptr, image) << track->MainTexture();
    EXPECT_GT(image->width, 0);
}
