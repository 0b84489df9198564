#include "tests/game/free/FreeFixture.h"
#include "tests/game/ui/UiFixture.h"

#include "engine/core/Layers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialPanel.h"
#include "game/ui/panels/OfflinePanel.h"

using namespace game;

namespace {

engine::Vec2 ScreenCentre(engine::Component& c) {
    auto* rect = c.GetGameObject().GetComponent<engine::ui::RectTransform>();
    const engine::Vec4 b = rect->ScreenBounds();
    return {b.x + b.z * 0.5f, b.y + b.w * 0.5f};
}

// ---- the first-start script, in the whole game ----

class FirstStartTutorialTest : public testing_free::FreeTest {
protected:
    void SetUp() override {
        TutorialManager::hasShow = false;
        TutorialManager::AutoStart = true;  // the run-level bot switches it off
    }
    void TearDown() override {
        TutorialManager::hasShow = false;
        FreeTest::TearDown();
    }
    void Tap(engine::Vec2 p) {
        FingerDown(p.x, p.y);
        Tick(2);
        FingerUp(p.x, p.y);
        Tick(2);
    }
    // Boots into the run level as a player who has reached the third level (the home
    // button shows) and has never been in the free world; waits for the script.
    TutorialPanel* BootAtThirdLevel() {
        Boot();
        if (TickUntil([] { return GameContral::Inst && GameContral::Inst->IsReady; }) < 0) return nullptr;
        DataContral::playerData->Level = MainPanel::FreeWorldOpenLevel;
        DataContral::playerData->ShowUpgradeTutorial = true;  // that script is over
        UIRoot::Inst->Close<MainPanel>();
        UIRoot::Inst->Add<MainPanel>();
        TickUntil([] { return UIRoot::Inst->Get<TutorialPanel>() != nullptr; }, 600);
        return UIRoot::Inst->Get<TutorialPanel>();
    }
};

TEST_F(FirstStartTutorialTest, LeadsFromTheHomeButtonIntoTheFreeWorldUntilFull) {
    TutorialPanel* panel = BootAtThirdLevel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(TutorialManager::IsShowTutorial());
    EXPECT_EQ(panel->index, 0);
    Tick();
    EXPECT_EQ(panel->GetCurrentSortLayer(), TutorialPanel::SortLayer);
    MainPanel* main = UIRoot::Inst->Get<MainPanel>();
    ASSERT_TRUE(main->HomeBtn && main->StartBtn);
    Tick(150);  // the hand closes in on the button

    // The hand points at the home button; a tap on Start is swallowed.
    EXPECT_LT(glm::distance(panel->FocusPosition(), main->HomeBtn->GetGameObject().GetComponent<engine::ui::RectTransform>()->CanvasPosition()), 8.0f);
    Tap(ScreenCentre(*main->StartBtn));
    EXPECT_EQ(SceneName(), "S1");
    EXPECT_TRUE(main->StartBtn->GetGameObject().IsActiveInHierarchy());  // the run did not start
    EXPECT_EQ(panel->index, 0);

    // A tap on the home button goes through: the free world opens and step 2 ends on entry.
    Tap(ScreenCentre(*main->HomeBtn));
    ASSERT_GE(TickUntil([] { return FreeControl::Inst != nullptr; }), 0);
    ASSERT_GE(TickUntil([&] { return panel->index == 2; }), 0);
    EXPECT_TRUE(Control().IsShowAIArrow);
    EXPECT_EQ(UIRoot::Inst->Get<TutorialPanel>(), panel);  // the overlay crossed the scene load

    // Step 3 waits for a full creature; then the script ends for good.
    EvtDispatcher::Trigger(Events::OnVenomFull);
    Tick(2);
    EXPECT_FALSE(Control().IsShowAIArrow);
    EXPECT_EQ(UIRoot::Inst->Get<TutorialPanel>(), nullptr);
    EXPECT_FALSE(TutorialManager::IsShowTutorial());
    EXPECT_TRUE(DataContral::playerData->ShowNewPlayerTutorial);
}

TEST_F(FirstStartTutorialTest, EntryStepEndsWhenTheFreeWorldIsEnteredAnotherWay) {
    TutorialPanel* panel = BootAtThirdLevel();
    ASSERT_NE(panel, nullptr);
    // The first step ended without the home button (as a step list of its own would).
    panel->currentTutorial->isFinish = true;
    Tick();
    ASSERT_EQ(panel->index, 1);
    ASSERT_TRUE(GoHome());  // in through the main panel's call, not the overlay
    Tick(2);
    EXPECT_EQ(panel->index, 2);
}

TEST_F(FirstStartTutorialTest, NotStartedBelowTheThirdLevelOrOnceTheFreeWorldWasEntered) {
    Boot();
    ASSERT_GE(TickUntil([] { return GameContral::Inst && GameContral::Inst->IsReady; }), 0);
    DataContral::playerData->ShowUpgradeTutorial = true;
    Tick(60);
    EXPECT_EQ(UIRoot::Inst->Get<TutorialPanel>(), nullptr);  // level 0: no home button
    EXPECT_FALSE(TutorialManager::ShouldStartFirstTutorial());
    DataContral::playerData->Level = MainPanel::FreeWorldOpenLevel;
    DataContral::CurrentWorld()->FreeModel->CurrentIndex(0);  // a map was entered before
    UIRoot::Inst->Close<MainPanel>();
    UIRoot::Inst->Add<MainPanel>();
    Tick(60);
    EXPECT_FALSE(TutorialManager::ShouldStartFirstTutorial());
}

// ---- the overlay on its own ----

class TutorialPanelTest : public testing_ui::UiTest {
protected:
    void SetUp() override {
        TutorialManager::hasShow = false;
        UiTest::SetUp();
    }
    void TearDown() override {
        TutorialManager::hasShow = false;
        UiTest::TearDown();
    }
};

TEST_F(TutorialPanelTest, HandFollowsAMovingTargetAndOnlyItsTapEndsTheStep) {
    // The main panel's Start button, under the overlay.
    MainPanel* main = root->Add<MainPanel>();
    ASSERT_TRUE(main && main->StartBtn);
    engine::GameObject& target = main->StartBtn->GetGameObject();
    auto& rect = *target.GetComponent<engine::ui::RectTransform>();
    auto& button = *main->StartBtn;
    int clicks = 0;
    button.onClick.AddListener([&clicks] { ++clicks; });
    Frame();

    TutorialPanel* panel = root->Add<TutorialPanel>();
    ASSERT_NE(panel, nullptr);
    std::vector<std::unique_ptr<BaseTutorial>> steps;
    steps.push_back(std::make_unique<ClickTutorial>(panel, true, engine::Vec3(0), [&] { return &target.GetTransform(); }, nullptr, false));
    bool finished = false;
    panel->StartTutorial(std::move(steps), [&] { finished = true; });
    const float first = glm::distance(panel->FocusPosition(), rect.CanvasPosition());
    Frame(60);
    EXPECT_LT(glm::distance(panel->FocusPosition(), rect.CanvasPosition()), 0.05f * first + 1.0f);

    // The target moves every frame (300 units in all); the hand keeps up with it.
    for (int i = 0; i < 60; ++i) {
        rect.SetAnchoredPosition(rect.AnchoredPosition() + engine::Vec2(4, 3));
        Frame();
    }
    Frame(30);
    EXPECT_LT(glm::distance(panel->FocusPosition(), rect.CanvasPosition()), 30.0f);

    auto& ui = engine::ui::UiSystem::Get(*world);
    auto tap = [&](engine::Vec2 p) {
        engine::ui::UiInput in;
        in.position = p;
        in.present = in.down = in.held = true;
        ui.SetInput(in);
        Frame();
        in.down = in.held = false;
        in.up = true;
        ui.SetInput(in);
        Frame();
        ui.SetInput(engine::ui::UiInput{});
        Frame();
    };
    tap(engine::Vec2(30, 30));  // beside the target: swallowed
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(finished);
    tap(ScreenCentre(button));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(panel->ClickRoot->GetGameObject().IsActiveSelf());
}

TEST_F(TutorialPanelTest, UpgradeScriptFinishClosesThePanelAndAllowsANewScript) {
    ASSERT_NE(root->Add<MainPanel>(), nullptr);
    Frame();
    TutorialManager::UpgradeTutorial();
    TutorialPanel* panel = root->Get<TutorialPanel>();
    ASSERT_NE(panel, nullptr);
    TutorialManager::UpgradeTutorial();  // one script at a time
    EXPECT_EQ(root->Get<TutorialPanel>(), panel);
    panel->currentTutorial->isFinish = true;
    Frame(2);
    EXPECT_EQ(root->Get<TutorialPanel>(), nullptr);
    EXPECT_FALSE(TutorialManager::IsShowTutorial());
    EXPECT_TRUE(DataContral::playerData->ShowUpgradeTutorial);
    TutorialManager::UpgradeTutorial();
    EXPECT_NE(root->Get<TutorialPanel>(), nullptr);
}

// ---- the offline panel ----

TEST_F(TutorialPanelTest, OfflinePanelOffersNothingAtTheShippedRateFactor) {
    EXPECT_EQ(DataContral::Config.OfflineRateFactor, 0.0f);
    OfflinePanel* panel = root->Add<OfflinePanel>();
    ASSERT_NE(panel, nullptr);
    for (float seconds : {3.0f, 600.0f}) {
        panel->SetTime(seconds);
        EXPECT_EQ(panel->money, 0.0) << seconds;
        EXPECT_EQ(panel->Money->GetText(), "0") << seconds;
        EXPECT_EQ(panel->CloseTxt->GetText(), "get only $0") << seconds;
    }
    // With a factor the amount counts at most 120 s, and nothing below 5 s.
    EXPECT_EQ(OfflinePanel::OfferFor(3.0f, 1.0f), 0.0);
    EXPECT_NEAR(OfflinePanel::OfferFor(60.0f, 1.0f), 4.8, 1e-5);
    EXPECT_NEAR(OfflinePanel::OfferFor(600.0f, 1.0f), 9.6, 1e-5);
}

}  // namespace
