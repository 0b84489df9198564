/*
 * Runs the ad and analytics facade against simulated services and checks its outcomes, its event
 * order and its handling of the game clock. Requests go in through the facade or its handler,
 * ticks move loading and playback along, and the results are read from callbacks, the fixture's
 * journal and the stored counter. Tests that need other ad behaviour rebuild the world with Make,
 * which also replaces the pointers to the facade's components.
 */
#include "tests/game/ads/AdsFixture.h"

#include "engine/services/Haptics.h"
#include "game/foundation/PlayerModel.h"

using namespace game;
using testing_ads::AdsTest;
using testing_ads::Frame;

namespace {

TEST(SDKManagerNames, EmptyPartsAreLeftOutWithTheirColon) {
    EXPECT_EQ(SDKManager::EventName("level", "12", "", ""), "level:12");
    EXPECT_EQ(SDKManager::EventName("RewardAD", "Adfailure", "skin", "NoReady"), "RewardAD:Adfailure:skin:NoReady");
    EXPECT_EQ(SDKManager::EventName("Free", "", "Level3", ""), "Free:Level3");
    EXPECT_EQ(SDKManager::EventName("victory"), "victory");
}

TEST_F(AdsTest, DesignEventsAndLevelEndsReachTheServices) {
    ASSERT_EQ(sdk, SDKManager::Inst());
    sdk->SendEvent("Free", "Upgrade", "attack", "3");
    sdk->LevelStart(7);
    sdk->LevelEnd(7, false);
    std::vector<std::string> lines = AnalyticsLines();
    // Both texts must occur in the same line, which ties an event to its service or level.
    auto has = [&](const std::string& a, const std::string& b) {
        for (const std::string& l : lines)
            if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("\"event\":\"Free:Upgrade:attack:3\"", "\"service\":\"design\""));
    EXPECT_TRUE(has("\"event\":\"level_started\"", "\"level\":7"));
    EXPECT_TRUE(has("\"event\":\"defeats:7\"", "\"service\":\"design\""));
    EXPECT_TRUE(has("\"event\":\"level_completed\"", "\"level\":7"));
    // The facade gone, the foundation's reports find no facade and are skipped.
    world.reset();
    EXPECT_EQ(nullptr, SDKManager::Inst());
}

TEST_F(AdsTest, HapticsFollowTheVibrationSetting) {
    // The vibration setting lives in the player record, so the test supplies one before the first
    // pulse.
    DataContral::playerData = std::make_unique<PlayerInfo>();
    auto* haptics = world->GetSystem<engine::Haptics>();
    sdk->TriggerHaptic("light");
    sdk->TriggerHaptic("boom");  // not a pulse
    EXPECT_EQ(haptics->PulsesPlayed(), 1);
    DataContral::playerData->HasVibrations = false;
    sdk->TriggerHaptic("light");
    sdk->TriggerHaptic("heavy");
    EXPECT_EQ(haptics->PulsesPlayed(), 1);
}

TEST_F(AdsTest, NoVideoReadyAnswersFalseAtOnceWithoutStoppingTheClock) {
    Make(testing_ads::QuickServices(engine::AdMode::Never));
    // Initialising and loading take 0.1 s each, so after a full second the missing video is due to
    // the mode and not to an unfinished load.
    Run(1.0);
    std::vector<std::string> got;
    sdk->ShowRewardAD("skin", [&](bool ok) { got.push_back(ok ? "true" : "false"); });
    // No tick has run since the request, so the callback was called before ShowRewardAD returned.
    EXPECT_EQ(got, std::vector<std::string>{"false"});
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"SendEvent:RewardAD:Adclick:skin", "SendEvent:RewardAD:Adfailure:skin:NoReady"}));
    Run(1.0);
    EXPECT_EQ(counters->RewardADNum(), 0);
}

// A watched video under both notice orders. The reward is earned only when the reward
// notice comes before the close; either way the callback runs 0.2 s of game time after the
// close, before the outcome's design event and OnFinishRewardVideo.
TEST_F(AdsTest, RewardedVideoOutcomeComesAfterTheCloseInAFixedOrder) {
    struct Case {
        engine::AdNoticeOrder order;
        bool earned;
    };
    for (const Case& c : {Case{engine::AdNoticeOrder::RewardThenClose, true}, Case{engine::AdNoticeOrder::CloseThenReward, false}}) {
        SCOPED_TRACE(c.earned ? "reward then close" : "close then reward");
        Make(testing_ads::QuickServices());
        services.ads->SetNoticeOrder(c.order);
        ASSERT_TRUE(WaitUntilReady());
        // A nonzero marker: an earned reward sets it to 0, and an unearned one must leave it
        // alone.
        sdk->ADTimeValue = 9.0f;
        double calledAt = -1.0, closedAt = -1.0;
        int calls = 0;
        sdk->ShowRewardAD("double", [&](bool ok) {
            ++calls;
            calledAt = world->GetTime().time;
            journal.push_back(ok ? "callback true" : "callback false");
        });
        EXPECT_EQ(TimeScale(), 0.0f);
        // At most 200 ticks of 0.02 s, or 4 s, so a callback that never comes fails the check
        // below instead of looping forever.
        for (int i = 0; i < 200 && calls == 0; ++i) {
            world->Tick(Frame);
            // The time scale returning to 1 marks the close. It is sampled after a tick, hence the
            // tolerance of about one frame on the delay.
            if (closedAt < 0 && TimeScale() == 1.0f) closedAt = world->GetTime().time;
            if (closedAt < 0) {
                EXPECT_EQ(TimeScale(), 0.0f);
            }
        }
        ASSERT_EQ(calls, 1);
        EXPECT_NEAR(calledAt - closedAt, SDKManager::RewardDelay, Frame + 1e-4);
        // Leaves time for a late notice, which must not call the callback a second time.
        Run(2.0);
        EXPECT_EQ(calls, 1);
        std::vector<std::string> expected = {"SendEvent:RewardAD:Adclick:double"};
        if (c.earned) {
            expected.insert(expected.end(), {"callback true", "SendEvent:RewardAD:Adsuccess:double", "finish"});
            EXPECT_EQ(sdk->ADTimeValue, 0.0f);
        } else {
            expected.insert(expected.end(), {"callback false", "SendEvent:RewardAD:Adfailure:double"});
            EXPECT_EQ(sdk->ADTimeValue, 9.0f);
        }
        EXPECT_EQ(journal, expected);
        EXPECT_EQ(counters->RewardADNum(), c.earned ? 1 : 0);
        EXPECT_EQ(TimeScale(), 1.0f);
        // Make rebuilds the world but keeps the store, so without this the unearned case would
        // start from a count of 1.
        store.Remove("RewardADNum");
    }
}

TEST_F(AdsTest, AnotherRequestWhileOneIsPendingLeavesTheFirstWithoutAnOutcome) {
    ASSERT_TRUE(WaitUntilReady());
    std::vector<std::string> got;
    handler->ShowVideo("first", [&](bool ok) { got.push_back(std::string("first ") + (ok ? "true" : "false")); });
    // The video is showing, so no ad is ready: the second request fails at once.
    handler->ShowVideo("second", [&](bool ok) { got.push_back(std::string("second ") + (ok ? "true" : "false")); });
    // Longer than the 1 s video plus the 0.2 s delay, so an outcome for the first request would
    // have arrived by now. The second request has displaced it, yet the close still restarts the
    // clock.
    Run(3.0);
    EXPECT_EQ(got, std::vector<std::string>{"second false"});
    EXPECT_EQ(TimeScale(), 1.0f);
}

// Seconds between consecutive increments of the handler's failed-load count.
TEST_F(AdsTest, FailedLoadsRetryAfterGrowingDelaysAndASuccessResetsThem) {
    engine::ServicesSettings settings = testing_ads::QuickServices(engine::AdMode::Fail);
    // Loads that fail without a wait leave the retry delay as nearly the whole gap between
    // failures.
    settings.ads.loadSeconds = 0.0;
    Make(settings);
    std::vector<double> failedAt;
    int seen = 0;
    // Notes the game time of each tick on which the failure count changed. seen carries over
    // between calls, so it must match the count before watching begins.
    auto watch = [&](double seconds) {
        for (int i = 0, n = int(seconds / Frame + 0.5); i < n; ++i) {
            world->Tick(Frame);
            if (handler->RewardRetryAttempt != seen) {
                seen = handler->RewardRetryAttempt;
                failedAt.push_back(world->GetTime().time);
            }
        }
    };
    // The fifth failure would come at t + 30, so 16 s hold exactly four.
    watch(16.0);  // failures at t, t + 2, t + 6, t + 14
    ASSERT_EQ(failedAt.size(), 4u);
    EXPECT_EQ(handler->RewardRetryAttempt, 4);
    const double expected[] = {2.0, 4.0, 8.0};
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(failedAt[k + 1] - failedAt[k], expected[k], 2 * Frame) << k;
    // The delay doubles with each attempt, 2 to the power 6 being 64, and stays at 64 from there
    // on.
    EXPECT_FLOAT_EQ(MediationADHandler::RetryDelay(6), 64.0f);
    EXPECT_FLOAT_EQ(MediationADHandler::RetryDelay(9), 64.0f);

    // The retry 16 s later loads; then a failure after the success waits 2 s again.
    services.ads->SetMode(engine::AdMode::Ready);
    // The first wait covers at most 5 s of the 16 s delay, so 17 more seconds are run before
    // waiting again.
    ASSERT_TRUE(WaitUntilReady() || (Run(17.0), WaitUntilReady()));
    EXPECT_EQ(handler->RewardRetryAttempt, 0);
    services.ads->SetMode(engine::AdMode::Fail);
    // The success set the handler's count to 0; leaving 4 here would record a failure that did not
    // happen.
    seen = 0;
    failedAt.clear();
    sdk->ShowRewardAD("double", nullptr);  // the close asks for the next video, which fails
    // The video lasts 1 s, so failures fall near 1 s and 3 s, and the next, 4 s later, lies
    // outside the window.
    watch(4.0);
    ASSERT_EQ(failedAt.size(), 2u);
    EXPECT_NEAR(failedAt[1] - failedAt[0], 2.0, 2 * Frame);
}

}  // namespace
