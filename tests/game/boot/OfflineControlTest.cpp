#include "tests/game/boot/BootFixture.h"

#include "game/ads/SDKManager.h"
#include "game/boot/OfflineControl.h"
#include "game/tutorial/TutorialPanel.h"
#include "game/ui/panels/OfflinePanel.h"
#include "game/ui/root/UIRoot.h"

using namespace game;
using testing_boot::BootTest;

namespace {

TEST(OfflineControlDays, FocusGainStoresTodayOnlyOnANewDayOfTheYear) {
    engine::World world;
    testing_boot::ClearHubs();
    DataContral::gameData = std::make_unique<GameData>();
    auto& offline = world.CreateObject("GameSupport").AddComponent<OfflineControl>();
    int64_t now = 0;
    LocalClock::NowOverride = [&now] { return now; };
    struct Step {
        int64_t now;
        int expectedDay;
        bool newDay;
    };
    const Step steps[] = {
        {LocalClock::Pack(2026, 3, 1, 9), 60, true},     // first start: Day was -1
        {LocalClock::Pack(2026, 3, 1, 23), 60, false},   // later the same day
        {LocalClock::Pack(2026, 3, 2, 0, 5), 61, true},  // the next day
        {LocalClock::Pack(2027, 3, 2, 12), 61, false},   // day 61 of another year: the same day
        {LocalClock::Pack(2028, 3, 2, 12), 62, true},    // a leap year shifts the day number
    };
    for (const Step& step : steps) {
        now = step.now;
        world.SendApplicationFocus(true);
        EXPECT_EQ(DataContral::gameData->Day, step.expectedDay) << step.now;
        EXPECT_EQ(offline.IsNewDay, step.newDay) << step.now;
    }
    world.SendApplicationFocus(false);  // losing focus checks nothing
    EXPECT_EQ(DataContral::gameData->Day, 62);
    testing_boot::ClearHubs();
}

TEST_F(BootTest, OfflinePanelOpensOnceAVideoIsReadyAndNoTutorialIsOpen) {
    game::GameHostOptions options;
    options.analyticsReadySeconds = 0.0;
    Boot(options);
    ASSERT_GT(TickUntil([] { return SDKManager::Inst() && SDKManager::Inst()->IsRewardADReady(); }), 0);
    OfflineControl* offline = OfflineControl::Inst();
    ASSERT_NE(offline, nullptr);
    UIRoot* root = UIRoot::Inst;
    ASSERT_NE(root, nullptr);
    DataContral::playerData->ShowUpgradeTutorial = true;  // no script of its own meanwhile
    ASSERT_NE(root->Add<TutorialPanel>(), nullptr);

    // Tutorial open for the whole ten seconds of tries: nothing opens.
    offline->Show(30.0f);
    for (int i = 0; i < 12 * 50; ++i) World().Tick(0.02f);
    EXPECT_EQ(root->Get<OfflinePanel>(), nullptr);

    // Open for one second: the panel opens at the next try after it closes, once.
    offline->Show(30.0f);
    for (int i = 0; i < 50; ++i) World().Tick(0.02f);
    root->Close<TutorialPanel>();
    int frames = TickUntil([&] { return root->Get<OfflinePanel>() != nullptr; }, 100, 0.02f);
    EXPECT_GT(frames, 0);
    EXPECT_LE(frames, 11);  // a try every 0.2 s
    OfflinePanel* panel = root->Get<OfflinePanel>();
    ASSERT_NE(panel, nullptr);
    root->Close<OfflinePanel>();
    for (int i = 0; i < 100; ++i) World().Tick(0.02f);
    EXPECT_EQ(root->Get<OfflinePanel>(), nullptr);  // the routine ended with the one it opened
}

}  // namespace
