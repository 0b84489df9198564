// The settings, loading, debug and rewarded-video panels built from their shipped templates.
#include "UiFixture.h"

#include "engine/core/Log.h"
#include "engine/services/AdMediation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/foundation/GameVersion.h"
#include "game/ads/MediationADHandler.h"
#include "game/ui/panels/AdDebugPanel.h"
#include "game/ui/panels/DebugPanel.h"
#include "game/ui/panels/LoadPanel.h"
#include "game/ui/panels/MainPanel.h"
#include "game/ui/panels/RewardedVideoPanel.h"
#include "game/ui/panels/SettingPanel.h"
#include "engine/render/RenderSystem.h"
#include "game/fx/GraphicsQuality.h"

#include <cmath>

using namespace game;
using engine::Color;

namespace {

// GoogleTest builds a new fixture object for every TEST_F, so this empty subclass serves to give
// the tests below a suite name of their own on top of what UiTest sets up.
class PanelsTest : public testing_ui::UiTest {
protected:
};

// The tolerance is about two and a half steps of an 8-bit channel: a difference of 2/255 (0.0078)
// passes and 3/255 (0.0118) fails. Exact equality would be too strict for colours that come out of
// a division or an animation.
bool Near(const Color& a, const Color& b) {
    return std::fabs(a.r - b.r) < 0.01f && std::fabs(a.g - b.g) < 0.01f && std::fabs(a.b - b.b) < 0.01f &&
           std::fabs(a.a - b.a) < 0.01f;
}

// Channels run from 0 to 1, hence the division by 255. The red channels of On and Off lie 110/255
// (0.43) apart, far beyond Near's tolerance, so the two states cannot be mistaken for each other.
const Color On{34 / 255.0f, 212 / 255.0f, 95 / 255.0f, 1};
const Color Off{144 / 255.0f, 148 / 255.0f, 160 / 255.0f, 1};

// Holds borrowed pointers into the button's own objects, so it must not be used once the button is
// destroyed.
struct Switch {
    engine::ui::Image* track;
    engine::Transform* knob;
    engine::ui::Image* off;
    engine::ui::Image* on;
};
// Finds the parts by child order, not by name: the button carries the track image, its first child
// is the knob, and the knob's children are the off picture and then the on picture. Swapping
// children in the template breaks this lookup.
Switch PartsOf(engine::ui::Button* button) {
    engine::Transform& t = button->GetGameObject().GetTransform();
    engine::Transform* knob = t.Children()[0];
    return {button->GetGameObject().GetComponent<engine::ui::Image>(), knob,
            knob->Children()[0]->GetGameObject().GetComponent<engine::ui::Image>(),
            knob->Children()[1]->GetGameObject().GetComponent<engine::ui::Image>()};
}
// Describes a switch at rest: the knob at one of its two end positions and exactly one picture
// opaque. A call in the middle of the animation fails, so callers let it finish first. The checks
// are EXPECTs, so one wrong part does not hide the others.
void ExpectSwitch(engine::ui::Button* button, bool isOn) {
    Switch s = PartsOf(button);
    EXPECT_TRUE(Near(isOn ? On : Off, s.track->color)) << button->GetGameObject().Name();
    EXPECT_FLOAT_EQ(isOn ? 30.0f : -30.0f, s.knob->LocalPosition().x);
    EXPECT_FLOAT_EQ(isOn ? 0.0f : 1.0f, s.off->color.a);
    EXPECT_FLOAT_EQ(isOn ? 1.0f : 0.0f, s.on->color.a);
}

TEST_F(PanelsTest, SettingSwitchesShowTheSavedStateAtOnceAndAnimateATap) {
    // The two saved flags differ, so a switch that reads the other one's flag fails. They must be
    // set before the panel is added, because the switches are checked right after that.
    DataContral::playerData->HasMusic = false;
    DataContral::playerData->HasVibrations = true;
    auto* panel = root->Add<SettingPanel>();
    ASSERT_NE(nullptr, panel);
    ASSERT_TRUE(panel->MusicBtn && panel->VibrationtBtn && panel->LVTxt && panel->CloseBtn);
    ExpectSwitch(panel->MusicBtn, false);  // without a frame: no animation
    ExpectSwitch(panel->VibrationtBtn, true);
    EXPECT_EQ(std::string("V ") + GameVersion(), panel->LVTxt->GetText());

    Frame();
    panel->MusicBtn->Click();
    EXPECT_TRUE(DataContral::playerData->HasMusic);
    // The knob must still be moving 0.25 s after the tap and be at rest after 0.55 s (0.25 + 0.3).
    // The vibration switch below gets the same 0.55 s in one go.
    Seconds(0.25f);
    Switch music = PartsOf(panel->MusicBtn);
    EXPECT_GT(music.knob->LocalPosition().x, -30.0f);  // on its way
    EXPECT_LT(music.knob->LocalPosition().x, 30.0f);
    Seconds(0.3f);
    ExpectSwitch(panel->MusicBtn, true);

    panel->VibrationtBtn->Click();
    EXPECT_FALSE(DataContral::playerData->HasVibrations);
    Seconds(0.55f);
    ExpectSwitch(panel->VibrationtBtn, false);
}

TEST_F(PanelsTest, SettingQualityButtonStepsThroughTheQualitiesAndTheRendererFollows) {
    auto& render = world->AddSystem<engine::RenderSystem>();
    auto& quality = world->AddSystem<GraphicsQuality>();
    DataContral::playerData->Quality = "high";
    auto* panel = root->Add<SettingPanel>();
    ASSERT_TRUE(panel && panel->QualityBtn && panel->QualityTxt);
    EXPECT_EQ("High", panel->QualityTxt->GetText());
    Frame();
    EXPECT_EQ(engine::RenderQuality::High, render.Quality());

    // Starting from high, four taps go once round the three qualities and one step further, which
    // also covers the wrap from high back to auto. The label is checked right after the tap, the
    // renderer after a frame, when the new value has been picked up.
    const char* const steps[][2] = {{"auto", "Auto"}, {"low", "Low"}, {"high", "High"}, {"auto", "Auto"}};
    for (const auto& [saved, shown] : steps) {
        panel->QualityBtn->Click();
        EXPECT_EQ(saved, DataContral::playerData->Quality);
        EXPECT_EQ(shown, panel->QualityTxt->GetText());
        Frame();
        EXPECT_EQ(GraphicsQuality::FromSaved(saved), render.Quality()) << saved;
    }

    // A saved value that is none of the three shows and draws as auto; the command line's
    // quality wins over the saved one.
    DataContral::playerData->Quality = "ultra";
    // The renderer stands at Auto when the loop ends. The detour through Low shows that the final
    // Auto is set again from the unknown saved text and is not merely left over.
    quality.SetOverride(engine::RenderQuality::Low);
    Frame();
    EXPECT_EQ(engine::RenderQuality::Low, render.Quality());
    quality.SetOverride(std::nullopt);
    Frame();
    EXPECT_EQ(engine::RenderQuality::Auto, render.Quality());
}

TEST_F(PanelsTest, SettingCloseButtonClosesAndRemovesItsListeners) {
    auto* panel = root->Add<SettingPanel>();
    Frame();
    // Fetched before the close, so that the panel need not be asked for it afterwards. No frame
    // may run between the close and the tap below, or the button would be gone.
    engine::ui::Button* music = panel->MusicBtn;
    panel->CloseBtn->Click();
    EXPECT_EQ(nullptr, root->Get<SettingPanel>());
    bool before = DataContral::playerData->HasMusic;
    music->Click();  // the object lives until the end of the frame
    EXPECT_EQ(before, DataContral::playerData->HasMusic);
}

TEST_F(PanelsTest, TheEleventhDebugTapOpensTheDebuggerAndRestartsTheCount) {
    // The rewarded-video handler shows the debugger; without an ad service it only says so.
    engine::GameObject& ads = world->CreateObject("MediationADHandler");
    ads.AddComponent<MediationADHandler>();
    engine::LogCapture log;
    // Counts openings by their log line, since the debugger itself cannot appear without an ad
    // service.
    auto opened = [&] { return log.Count("no ad-mediation service to show diagnostics of"); };
    auto* panel = root->Add<SettingPanel>();
    Frame();
    for (int round = 1; round <= 2; ++round) {
        // Ten taps must leave the count at round - 1 and the next one raises it. The second round
        // works only because the eleventh tap set time back to 0: 22 taps give two openings.
        for (int i = 0; i < 10; ++i) panel->Debug->Click();
        EXPECT_EQ(round - 1, opened());
        panel->Debug->Click();
        EXPECT_EQ(round, opened());
        EXPECT_EQ(0, panel->time);
    }
    EXPECT_EQ(nullptr, root->Get<AdDebugPanel>());
    // Without the handler the diagnostics panel opens directly.
    world->DestroyImmediate(ads);
    // The tap count starts from 0 here, as the second round ended with a reset, so eleven taps are
    // again exactly enough.
    for (int i = 0; i < 11; ++i) panel->Debug->Click();
    auto* diagnostics = root->Get<AdDebugPanel>();
    ASSERT_NE(nullptr, diagnostics);
    EXPECT_EQ("No ad service", diagnostics->Info->GetText());
}

TEST_F(PanelsTest, LoadingPanelDrawsAboveEverythingAndCyclesItsDots) {
    auto* panel = root->Add<LoadPanel>();
    ASSERT_NE(nullptr, panel);
    EXPECT_EQ(1000, panel->GetCurrentSortLayer());
    EXPECT_EQ(1000, panel->GetComponent<engine::ui::Canvas>()->sortingOrder);
    std::vector<std::string> shown;
    std::vector<int> frames;
    // Records a text only when it differs from the last one, together with its frame number. Five
    // texts have four gaps of at most 19.5 frames, 78 in total, so 80 frames are enough.
    for (int f = 0; f < 80; ++f) {
        Frame();
        if (shown.empty() || shown.back() != panel->text->GetText()) {
            shown.push_back(panel->text->GetText());
            frames.push_back(f);
        }
    }
    EXPECT_EQ(std::string("V ") + GameVersion(), panel->VTxt->GetText());
    ASSERT_GE(shown.size(), 5u);
    // The start step and the first frame's step happen in the same frame.
    EXPECT_EQ((std::vector<std::string>{"Loading.", "Loading..", "Loading...", "Loading", "Loading."}),
              std::vector<std::string>(shown.begin(), shown.begin() + 5));
    // A tolerance of 1 around 18.5 accepts gaps of 18 or 19 whole frames, since a step need not
    // end exactly on a frame.
    for (size_t i = 1; i < 5; ++i) EXPECT_NEAR(18.5, frames[i] - frames[i - 1], 1.0);
}

TEST_F(PanelsTest, LoadingPanelShowClosesAfterItsTimeThenRunsTheCallback) {
    auto* panel = root->Add<LoadPanel>();
    int called = 0;
    panel->Show(1.0f, [&] {
        EXPECT_EQ(nullptr, root->Get<LoadPanel>());  // closed first
        ++called;
    });
    // At 0.9 s the panel must still be open, and at 1.05 s it must be closed with the callback run
    // once. The lambda captures called by reference, which works because it runs inside Seconds,
    // while the local is alive.
    Seconds(0.9f);
    EXPECT_NE(nullptr, root->Get<LoadPanel>());
    EXPECT_EQ(0, called);
    Seconds(0.15f);
    EXPECT_EQ(nullptr, root->Get<LoadPanel>());
    EXPECT_EQ(1, called);

    root->Add<LoadPanel>()->Show(0.5f);  // no callback
    Seconds(0.6f);
    EXPECT_EQ(nullptr, root->Get<LoadPanel>());
}

TEST_F(PanelsTest, DebugPanelAddsTheTypedMoney) {
    struct Case {
        const char* text;
        // A minus sign does not make the amount negative: "-3" reads as 3. Empty text and text
        // that is no number read as 0.
        float value;
    } cases[] = {{"", 0}, {"12.5", 12.5f}, {"-3", 3}, {"+7", 7}, {"abc", 0}, {"0.5", 0.5f}};
    auto* panel = root->Add<DebugPanel>();
    ASSERT_TRUE(panel && panel->Money && panel->AddBtn && panel->CloseBtn);
    for (const Case& c : cases) {
        panel->Money->SetText(c.text);
        EXPECT_FLOAT_EQ(c.value, DebugPanel::GetNum(panel->Money)) << c.text;
    }
    Frame();
    float before = DataContral::CurrentWorld()->Money();
    panel->Money->SetText("250");
    panel->AddBtn->Click();
    EXPECT_FLOAT_EQ(before + 250, DataContral::CurrentWorld()->Money());
    // With the main panel open the money goes through it and shows there.
    MainPanel* main = root->Add<MainPanel>();
    ASSERT_NE(nullptr, main);
    Frame();
    const std::string shown = main->MoneyTxt->GetText();
    // The field still holds 250 from the first tap, so a second tap brings the total to before +
    // 500. The label is only required to change, which leaves its number format open.
    panel->AddBtn->Click();
    EXPECT_FLOAT_EQ(before + 500, DataContral::CurrentWorld()->Money());
    EXPECT_NE(shown, main->MoneyTxt->GetText());
    panel->CloseBtn->Click();
    EXPECT_EQ(nullptr, root->Get<DebugPanel>());
}

TEST_F(PanelsTest, VideoOverlayShowsItsCloseButtonOnlyWhenAllowed) {
    auto* panel = root->AddOverlay<RewardedVideoPanel>(RewardedVideoPanel::SortLayer);
    ASSERT_TRUE(panel && panel->CloseBtn && panel->Countdown && panel->Progress);
    EXPECT_EQ(0u, root->OpenCount());  // outside the open list
    EXPECT_EQ(2000, panel->GetCurrentSortLayer());
    engine::RewardedVideoOverlay overlay;
    // The panel reads the overlay through a plain pointer, so the overlay has to stay alive while
    // Refresh or a frame may use it.
    panel->overlay = &overlay;
    // A video of 15 s that may be closed after 5 s. At 4.9 s there are 10.1 s left, which the
    // countdown rounds up to 11; at 5.1 s the button appears and the bar stands at 5.1 / 15 =
    // 0.34.
    overlay.Begin(15.0, 5.0);
    panel->Refresh();
    EXPECT_FALSE(panel->CloseBtn->GetGameObject().IsActiveSelf());
    EXPECT_EQ("15", panel->Countdown->GetText());
    overlay.Advance(4.9);
    panel->Refresh();
    EXPECT_FALSE(panel->CloseBtn->GetGameObject().IsActiveSelf());
    EXPECT_EQ("11", panel->Countdown->GetText());
    overlay.Advance(0.2);
    panel->Refresh();
    EXPECT_TRUE(panel->CloseBtn->GetGameObject().IsActiveSelf());
    EXPECT_NEAR(5.1 / 15.0, panel->Progress->FillAmount(), 1e-4);
    Frame();
    panel->CloseBtn->Click();
    EXPECT_TRUE(overlay.IsCloseRequested());
    EXPECT_FALSE(overlay.IsWatchedToEnd());  // closed early: no reward
    // Once the close has been requested the button hides again, although the 5 s have passed, so
    // it cannot be tapped twice.
    panel->Refresh();
    EXPECT_FALSE(panel->CloseBtn->GetGameObject().IsActiveSelf());
}

TEST_F(PanelsTest, VideoOverlayOpensWhileTheStandInShowsAVideo) {
    engine::AdMediationSettings settings;
    // Start-up and loading take 0.1 s together, well within the 0.2 s waited below. The video
    // lasts 1 s and may be closed after 0.5 s, so the 0.6 s waits land first between those two
    // times and then past the end.
    settings.initSeconds = 0.05;
    settings.loadSeconds = 0.05;
    settings.videoSeconds = 1.0;
    settings.closeDelaySeconds = 0.5;
    auto& ads = world->AddSystem<engine::AdMediation>(settings);
    ads.InitializeSdk();
    ads.LoadRewardedAd("unit");
    Seconds(0.2f);
    ASSERT_TRUE(ads.IsRewardedAdReady("unit"));
    ads.ShowRewardedAd("unit", "double");
    // The overlay belongs to the watcher component on the root, which gets two frames to notice
    // the running video before its panel is asked for.
    Frame(2);
    auto* watcher = root->GetComponent<RewardedVideoWatcher>();
    ASSERT_NE(nullptr, watcher);
    auto* panel = watcher->Panel();
    ASSERT_NE(nullptr, panel);
    EXPECT_TRUE(panel->GetGameObject().IsActiveInHierarchy());
    EXPECT_EQ(2000, panel->GetComponent<engine::ui::Canvas>()->sortingOrder);
    Seconds(0.6f);
    EXPECT_TRUE(panel->CloseBtn->GetGameObject().IsActiveSelf());
    Seconds(0.6f);  // plays to the end and closes itself (headless)
    EXPECT_EQ(nullptr, watcher->Panel());
    // The placement name given to ShowRewardedAd is still reported after the video has closed.
    EXPECT_NE(std::string::npos, AdDebugPanel::Describe(&ads).find("Placement: double"));
}

}  // namespace
