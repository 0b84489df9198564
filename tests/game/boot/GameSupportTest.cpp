/*
 * Drives the game clock component frame by frame and checks that it stays idle until Init, raises
 * at most one time event a frame, saves the records on focus changes and on quit, and pays money
 * for a key press only while a static flag is on. SetUp hangs counters on the update event, the
 * time and money events and a buff, so a test ticks the world by hand and compares counts. The
 * records, listeners and flag are process-wide, so they are cleared both before and after each
 * test.
 */
#include "tests/game/boot/BootFixture.h"

#include "engine/input/Input.h"
#include "engine/store/KeyValueStore.h"
#include "game/foundation/PlayerModel.h"

using namespace game;

namespace {

// A world holding the game clock alone, with records in memory and a probe on every tick.
class GameSupportTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_boot::ClearHubs();
        input = &world.AddSystem<engine::Input>();
        ASSERT_TRUE(store.Open(":memory:"));
        DataContral::Store = &store;
        DataContral::gameData = std::make_unique<GameData>();
        DataContral::playerData = std::make_unique<PlayerInfo>();
        // The model is given a raw pointer to the record that playerData owns, so the record has
        // to exist first.
        DataContral::Player = std::make_unique<PlayerModel>(DataContral::playerData.get());
        support = &world.CreateObject("GameSupport").AddComponent<GameSupport>();
        UpdataEvent::Inst().Add(this, [this](float dt) { updates.push_back(dt); });
        EvtDispatcher::AddListener(Events::OnTimeChange, EvtHandler::Bind(this, &ticks, [this](EvtParams) { ++ticks; }));
        EvtDispatcher::AddListener(Events::OnMoneyChange, EvtHandler::Bind(this, &moneyEvents, [this](EvtParams) { ++moneyEvents; }));
        auto buff = std::make_unique<BaseBuff>();
        buff->duration = -1;
        buff->UpdataCB = [this](float) { ++buffUpdates; };
        BuffMgr::Inst().AddBuff(std::move(buff));
    }
    void TearDown() override {
        // ClearHubs does not touch UpdataEvent, so this callback, which captures the fixture, has
        // to be removed by hand.
        UpdataEvent::Inst().Remove(this);
        testing_boot::ClearHubs();
    }

    engine::World world{5};
    engine::KeyValueStore store;
    engine::Input* input = nullptr;
    GameSupport* support = nullptr;
    std::vector<float> updates;
    int ticks = 0, moneyEvents = 0, buffUpdates = 0;
};

TEST_F(GameSupportTest, NothingRunsBeforeInit) {
    // 100 frames of 0.05 s make 5 s, enough for several ticks if the clock were running.
    for (int i = 0; i < 100; ++i) world.Tick(0.05f);
    EXPECT_TRUE(updates.empty());
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(buffUpdates, 0);
    EXPECT_EQ(DataContral::gameData->GameTime, 0);
    EXPECT_FLOAT_EQ(support->UpdateTimeValue, 0.0f);
    support->Init();
    world.Tick(0.05f);
    EXPECT_EQ(updates, std::vector<float>{0.05f});
    EXPECT_EQ(buffUpdates, 1);
}

TEST_F(GameSupportTest, ALongFrameGivesOneTickAndDropsTheRest) {
    support->Init();
    // Raises the frame limit above 2.5 s so that the long frame below is not cut short.
    world.GetTime().maximumDeltaTime = 3.0f;
    world.Tick(2.5f);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(DataContral::gameData->GameTime, 1);
    // The 1.5 s beyond the first second are not carried over; a carried rest would make the next
    // 0.6 s frame tick at once.
    EXPECT_FLOAT_EQ(support->UpdateTimeValue, 0.0f);
    // From 0 again: 0.6 + 0.6 reaches a second once.
    world.Tick(0.6f);
    EXPECT_EQ(ticks, 1);
    world.Tick(0.6f);
    EXPECT_EQ(ticks, 2);
    EXPECT_FLOAT_EQ(support->UpdateTimeValue, 0.0f);
    // Stopped game time stops the clock.
    world.GetTime().timeScale = 0.0f;
    for (int i = 0; i < 10; ++i) world.Tick(0.5f);
    EXPECT_EQ(ticks, 2);
}

TEST_F(GameSupportTest, FocusChangesAndQuitSaveTheRecords) {
    support->Init();
    DataContral::playerData->Level = 3;
    world.SendApplicationFocus(false);
    ASSERT_TRUE(store.Has("PlayerInfo"));
    EXPECT_NE(store.Get("PlayerInfo", "").find("\"Level\":3"), std::string::npos);
    // Changed after the first save, so finding 42 in the store proves that gaining focus saves
    // too.
    DataContral::gameData->GameTime = 42;
    world.SendApplicationFocus(true);
    EXPECT_NE(store.Get("GameData", "").find("\"GameTime\":42"), std::string::npos);
    DataContral::playerData->Level = 4;
    world.SendApplicationQuit();
    EXPECT_NE(store.Get("PlayerInfo", "").find("\"Level\":4"), std::string::npos);
}

// M, not space: space is the keyboard's finger.
TEST_F(GameSupportTest, MAddsMoneyOnlyWithDeveloperShortcuts) {
    support->Init();
    float before = DataContral::CurrentWorld()->Money();
    // The press is set for the coming frame, the one the next Tick runs.
    input->ScriptKeyPress(world.GetTime().frameCount + 1, "m");
    world.Tick(0.02f);
    world.Tick(0.02f);
    EXPECT_FLOAT_EQ(DataContral::CurrentWorld()->Money(), before);
    GameSupport::DevShortcuts = true;
    input->ScriptKeyPress(world.GetTime().frameCount + 1, "space");
    world.Tick(0.02f);
    world.Tick(0.02f);
    EXPECT_FLOAT_EQ(DataContral::CurrentWorld()->Money(), before);
    input->ScriptKeyPress(world.GetTime().frameCount + 1, "m");
    world.Tick(0.02f);
    world.Tick(0.02f);
    EXPECT_FLOAT_EQ(DataContral::CurrentWorld()->Money(), before + 1000.0f);
    // Three presses were scripted, but only M with the flag on raised the event.
    EXPECT_EQ(moneyEvents, 1);
}

}  // namespace
