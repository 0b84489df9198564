/*
 * Drives the rewarded-ad service frame by frame in a real world and compares the notices it sends
 * with expected journals. The fixture registers callbacks that turn each notice into a short
 * string, so order, count and content are checked together. A session goes from initialisation
 * through load and show to close, and notices come out of world ticks rather than out of the
 * request itself. Tests therefore make a request, advance the simulated clock by a known amount
 * and only then read the journal. The last test drives the video overlay alone, feeding it seconds
 * directly.
 */
#include "engine/services/AdMediation.h"

#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Simulated seconds per tick; the Run calls below are turned into whole ticks of this length.
constexpr float Frame = 0.02f;
const std::string Unit = "0123456789abcdef";

// A world with the ad service and a journal of every notice, as "kind unit [detail]".
struct AdsFixture {
    World world;
    AdMediation& ads;
    std::vector<std::string> notices;
    // May stay empty; the hidden callback tests it before calling.
    std::function<void()> onHidden;  // what the caller does after a close

    // The world is declared before the reference, so it already exists when AddSystem is called
    // here. The callbacks capture this, so the fixture has to stay where it was built.
    explicit AdsFixture(AdMediationSettings settings = {}) : ads(world.AddSystem<AdMediation>(std::move(settings))) {
        RewardedAdCallbacks cb;
        cb.onLoaded = [this](const AdInfo& i) { notices.push_back("loaded " + i.adUnitId); };
        cb.onLoadFailed = [this](const std::string& unit, const AdError& e) {
            notices.push_back("load failed " + unit + " " + std::to_string(e.code) + " " + e.message);
        };
        cb.onDisplayed = [this](const AdInfo& i) { notices.push_back("displayed " + i.placement); };
        cb.onDisplayFailed = [this](const AdInfo&, const AdError& e) { notices.push_back("display failed " + std::to_string(e.code)); };
        cb.onClicked = [this](const AdInfo&) { notices.push_back("clicked"); };
        // The comparison gives a bool, which to_string prints as 1 or 0, so the journal records
        // only whether revenue was positive, not its amount.
        cb.onRevenuePaid = [this](const AdInfo& i) { notices.push_back("revenue " + std::to_string(i.revenue > 0)); };
        cb.onHidden = [this](const AdInfo&) {
            // Journalled before the hook runs, so anything the hook triggers can only appear after
            // "hidden".
            notices.push_back("hidden");
            if (onHidden) onHidden();
        };
        cb.onRewardReceived = [this](const AdInfo&, const AdReward& r) { notices.push_back("reward " + std::to_string(r.amount)); };
        ads.SetRewardedCallbacks(std::move(cb));
    }

    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest tick count; plain truncation could lose a tick when the
        // division lands just under a whole number. Run(0.4) gives 20 ticks.
        for (int i = 0, n = int(seconds / Frame + 0.5); i < n; ++i) world.Tick(Frame);
    }
    // Initialises, loads the unit and waits until it is ready.
    void Prepare() {
        ads.InitializeSdk();
        ads.LoadRewardedAd(Unit);
        // With the values from Settings() this is 0.5 + 1.0 + 0.1 = 1.6 s, or 80 ticks; the extra
        // tenth puts the load clearly past its end. The journal is then cleared so that tests see
        // only what follows the show.
        Run(ads.Settings().initSeconds + ads.Settings().loadSeconds + 0.1);
        notices.clear();
    }
};

// Short, distinct durations that the tests' Run calls are measured against: initialisation ends at
// 0.5 s, a load takes 1 s, a video 4 s, and its close button opens after 1 s. Changing one means
// recalculating those calls.
AdMediationSettings Settings(AdMode mode = AdMode::Ready, AdNoticeOrder order = AdNoticeOrder::RewardThenClose) {
    AdMediationSettings s;
    s.mode = mode;
    s.order = order;
    s.initSeconds = 0.5;
    s.loadSeconds = 1.0;
    s.videoSeconds = 4.0;
    s.closeDelaySeconds = 1.0;
    s.revenuePerVideo = 0.01;
    return s;
}

}  // namespace

TEST(AdMediation, ParsesTheModesOfTheCommandLine) {
    const std::pair<const char*, AdMode> cases[] = {{"ready", AdMode::Ready}, {"never", AdMode::Never}, {"fail", AdMode::Fail}};
    for (const auto& [text, mode] : cases) {
        // Starts from a value other than the expected one, so a parser that returned true without
        // writing its result would be caught.
        AdMode parsed = AdMode::Fail == mode ? AdMode::Ready : AdMode::Fail;
        EXPECT_TRUE(ParseAdMode(text, parsed)) << text;
        EXPECT_EQ(mode, parsed) << text;
        EXPECT_STREQ(text, AdModeName(mode));
    }
    AdMode untouched = AdMode::Never;
    // Matching is exact: a capital letter or a trailing space is refused, and a refusal leaves the
    // output variable as it was.
    for (const char* bad : {"", "Ready", "on", "ready "}) EXPECT_FALSE(ParseAdMode(bad, untouched)) << bad;
    EXPECT_EQ(AdMode::Never, untouched);
}

class AdSessionOrder : public ::testing::TestWithParam<AdNoticeOrder> {};

TEST_P(AdSessionOrder, InitialisesLoadsShowsAndRewardsInOrder) {
    AdsFixture f(Settings(AdMode::Ready, GetParam()));
    int initNotices = 0;
    // Captured by reference because the id is known only once AddInitializedListener returns,
    // while the listener reads it later, during a tick.
    int listenerId = 0;
    listenerId = f.ads.AddInitializedListener([&](const AdSdkConfiguration& c) {
        EXPECT_TRUE(c.isSuccessfullyInitialized);
        ++initNotices;
        f.ads.RemoveInitializedListener(listenerId);  // a listener may leave while being told
        f.ads.LoadRewardedAd(Unit);                   // the second request is ignored
    });
    f.ads.InitializeSdk();
    f.ads.LoadRewardedAd(Unit);  // before initialisation has finished: waits for it
    // 0.4 s is still short of the 0.5 s initialisation; the next 0.2 s crosses it.
    f.Run(0.4);
    EXPECT_FALSE(f.ads.IsInitialized());
    EXPECT_EQ(0, initNotices);
    f.Run(0.2);
    EXPECT_TRUE(f.ads.IsInitialized());
    EXPECT_EQ(1, initNotices);
    EXPECT_FALSE(f.ads.IsRewardedAdReady(Unit));
    // The waiting load starts counting when initialisation ends, so it completes at about 1.5 s
    // and the clock now stands at 1.6 s. The single "loaded" entry also shows that the listener's
    // duplicate request added no second load.
    f.Run(1.0);
    ASSERT_EQ(std::vector<std::string>{"loaded " + Unit}, f.notices);
    EXPECT_TRUE(f.ads.IsRewardedAdReady(Unit));
    f.notices.clear();

    f.onHidden = [&] { f.ads.LoadRewardedAd(Unit); };  // reload after every close
    f.ads.ShowRewardedAd(Unit, "double");
    EXPECT_TRUE(f.ads.IsShowing());
    EXPECT_TRUE(f.notices.empty()) << "notices arrive on a later frame";
    // One tick delivers both notices: revenue is reported when the video appears, not when it
    // ends.
    f.world.Tick(Frame);
    EXPECT_EQ((std::vector<std::string>{"displayed double", "revenue 1"}), f.notices);
    f.world.GetTime().timeScale = 0.0f;  // the game stands still; the video does not
    EXPECT_TRUE(f.ads.SimulateClick());
    // Together with the tick above this makes 3.92 s of a 4 s video. The three entries are
    // displayed, revenue and clicked.
    f.Run(3.9);
    EXPECT_EQ(3u, f.notices.size()) << "no reward before the end";
    // Reaches 4.12 s, past the end. The close and the reward both arrive in this stretch, and the
    // parameter decides which comes first; callers have to cope with either order.
    f.Run(0.2);
    const std::vector<std::string> rewardFirst = {"displayed double", "revenue 1", "clicked", "reward 1", "hidden"};
    const std::vector<std::string> closeFirst = {"displayed double", "revenue 1", "clicked", "hidden", "reward 1"};
    EXPECT_EQ(GetParam() == AdNoticeOrder::RewardThenClose ? rewardFirst : closeFirst, f.notices);
    EXPECT_FALSE(f.ads.IsShowing());
    EXPECT_FALSE(f.ads.IsRewardedAdReady(Unit)) << "a shown video is used up";

    // The reload was requested from inside the hidden callback, so its 1 s load began during the
    // previous run and is over by now.
    f.Run(1.1);
    EXPECT_EQ("loaded " + Unit, f.notices.back());
    const AdDiagnostics d = f.ads.Diagnostics();
    EXPECT_EQ("initialised", d.sdkState);
    EXPECT_EQ("double", d.lastPlacement);
    EXPECT_EQ(1, d.videosShown);
    EXPECT_EQ(1, d.rewardsGranted);
    ASSERT_EQ(1u, d.units.size());
    EXPECT_EQ("ready", d.units[0].state);
}

INSTANTIATE_TEST_SUITE_P(BothOrders, AdSessionOrder,
                         ::testing::Values(AdNoticeOrder::RewardThenClose, AdNoticeOrder::CloseThenReward));

// Initialisation still succeeds in this mode; only loads fail. The first failure is due at 0.5 +
// 1.0 = 1.5 s, between the checks at 1.4 s and 1.6 s.
TEST(AdMediation, FailModeReportsEveryLoadAsFailedWithCodeAndMessage) {
    AdsFixture f(Settings(AdMode::Fail));
    f.ads.InitializeSdk();
    f.ads.LoadRewardedAd(Unit);
    f.Run(1.4);
    EXPECT_TRUE(f.notices.empty()) << "a failure also takes the load's time";
    f.Run(0.2);
    ASSERT_EQ(std::vector<std::string>{"load failed " + Unit + " 204 No fill"}, f.notices);
    EXPECT_FALSE(f.ads.IsRewardedAdReady(Unit));
    f.ads.LoadRewardedAd(Unit);  // a retry fails again
    f.Run(1.1);
    EXPECT_EQ(2u, f.notices.size());
    // The attempt number is handed in by the caller and read back from the diagnostics, whereas
    // loadsFailed is counted by the service.
    f.ads.NoteRetryAttempt(2);
    const AdDiagnostics d = f.ads.Diagnostics();
    EXPECT_EQ("204: No fill", d.lastError);
    EXPECT_EQ(2, d.retryAttempt);
    EXPECT_EQ(2, d.units.at(0).loadsFailed);
}

TEST(AdMediation, NeverModeNeverCompletesALoad) {
    AdsFixture f(Settings(AdMode::Never));
    f.ads.InitializeSdk();
    f.ads.LoadRewardedAd(Unit);
    // 6000 ticks, far beyond the 1 s load time; the unit stays in its loading state and neither
    // success nor failure is reported.
    f.Run(120.0);
    EXPECT_TRUE(f.ads.IsInitialized());
    EXPECT_TRUE(f.notices.empty());
    EXPECT_FALSE(f.ads.IsRewardedAdReady(Unit));
    EXPECT_EQ("loading", f.ads.Diagnostics().units.at(0).state);
}

TEST(AdMediation, ShowWithoutAReadyVideoReportsDisplayFailed) {
    AdsFixture f(Settings(AdMode::Never));
    f.ads.InitializeSdk();
    f.ads.LoadRewardedAd(Unit);
    f.Run(2.0);
    f.ads.ShowRewardedAd(Unit, "skin");
    // A unit that was never requested gives the same error as one that is still loading.
    f.ads.ShowRewardedAd("unknown-unit", "skin");
    EXPECT_FALSE(f.ads.IsShowing());
    f.world.Tick(Frame);
    const std::string notReady = "display failed " + std::to_string(AdErrorCode::NotReady);
    EXPECT_EQ((std::vector<std::string>{notReady, notReady}), f.notices);
    // The placement is remembered even though the show was refused.
    EXPECT_EQ("skin", f.ads.Diagnostics().lastPlacement);

    AdsFixture ready(Settings());
    ready.Prepare();
    ready.ads.ShowRewardedAd(Unit, "a");
    // The refusal concerns only the second request: the first video goes on, which the IsShowing
    // check below confirms.
    ready.ads.ShowRewardedAd(Unit, "b");  // while the first one is showing
    ready.world.Tick(Frame);
    EXPECT_EQ("display failed " + std::to_string(AdErrorCode::AlreadyShowing), ready.notices.back());
    EXPECT_TRUE(ready.ads.IsShowing());
}

// Differs from a load made while initialisation is running, which waits: here InitializeSdk was
// never called, so the request fails on the next tick.
TEST(AdMediation, LoadBeforeInitialisationIsStartedFails) {
    AdsFixture f(Settings());
    f.ads.LoadRewardedAd(Unit);
    f.world.Tick(Frame);
    ASSERT_EQ(1u, f.notices.size());
    EXPECT_NE(std::string::npos, f.notices[0].find(std::to_string(AdErrorCode::NotInitialized)));
}

// In a window the player closes the video: the reward depends on watching it to the end.
TEST(AdMediation, RewardOnlyWhenTheOverlayIsWatchedToTheEnd) {
    AdMediationSettings s = Settings();
    // Without automatic completion the video stays open until RequestClose is accepted, which lets
    // the tests choose the moment of closing.
    s.autoComplete = false;
    {
        AdsFixture f(s);
        f.Prepare();
        f.ads.ShowRewardedAd(Unit, "early");
        f.Run(0.5);
        RewardedVideoOverlay& overlay = f.ads.Overlay();
        EXPECT_FALSE(overlay.CanClose());
        EXPECT_FALSE(overlay.RequestClose()) << "no close button yet";
        // 1.5 s in total: past the 1 s close delay but well short of the 4 s video, so closing is
        // allowed and earns no reward.
        f.Run(1.0);
        EXPECT_TRUE(overlay.CanClose());
        EXPECT_FALSE(overlay.IsWatchedToEnd());
        EXPECT_TRUE(overlay.RequestClose());
        f.world.Tick(Frame);
        EXPECT_EQ((std::vector<std::string>{"displayed early", "revenue 1", "hidden"}), f.notices);
        EXPECT_FALSE(overlay.IsVisible());
        EXPECT_EQ(0, f.ads.Diagnostics().rewardsGranted);
    }
    {
        AdsFixture f(s);
        f.Prepare();
        f.ads.ShowRewardedAd(Unit, "full");
        // Well past the video's end, yet only displayed and revenue have been reported. The reward
        // is held back until the close rather than given when the video finishes.
        f.Run(10.0);
        EXPECT_TRUE(f.ads.Overlay().IsWatchedToEnd());
        EXPECT_TRUE(f.ads.IsShowing()) << "waits for the player's close";
        EXPECT_EQ(2u, f.notices.size());
        EXPECT_TRUE(f.ads.Overlay().RequestClose());
        f.world.Tick(Frame);
        EXPECT_EQ((std::vector<std::string>{"displayed full", "revenue 1", "reward 1", "hidden"}), f.notices);
        EXPECT_FALSE(f.ads.SimulateClick()) << "nothing is showing";
    }
}

TEST(RewardedVideoOverlay, CountsDownAndOpensTheCloseButtonAfterItsDelay) {
    RewardedVideoOverlay o;
    EXPECT_FALSE(o.IsVisible());
    EXPECT_FALSE(o.RequestClose());
    // A 10 s video whose close button opens after 3 s. The steps 2.5 and 0.5 add up to exactly 3,
    // so the button is available at the delay itself, not only after it.
    o.Begin(10.0, 3.0);
    EXPECT_EQ(10, o.CountdownSeconds());
    EXPECT_DOUBLE_EQ(3.0, o.CloseAvailableIn());
    EXPECT_FALSE(o.Advance(2.5));
    EXPECT_EQ(8, o.CountdownSeconds());  // 7.5 s left shows as 8
    EXPECT_DOUBLE_EQ(7.5, o.Remaining());
    EXPECT_FALSE(o.CanClose());
    EXPECT_FALSE(o.Advance(0.5));
    EXPECT_TRUE(o.CanClose());
    // Overshooting is clamped: 3 + 100 still leaves Elapsed at 10.
    EXPECT_TRUE(o.Advance(100.0)) << "the call that reaches the end says so";
    EXPECT_FALSE(o.Advance(1.0)) << "only once";
    EXPECT_DOUBLE_EQ(10.0, o.Elapsed());
    EXPECT_EQ(0, o.CountdownSeconds());
    EXPECT_FLOAT_EQ(1.0f, o.Progress());
    EXPECT_TRUE(o.IsWatchedToEnd());
    o.Hide();
    EXPECT_FALSE(o.IsVisible());
    EXPECT_DOUBLE_EQ(0.0, o.Remaining());
}
