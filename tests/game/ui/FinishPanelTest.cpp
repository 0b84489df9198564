// The level-end panels and the pre-level offers built from their shipped templates, with the ads facade over the
// service stand-ins, a run scene and a stand-in transit scene that counts its loads.
#include "UiFixture.h"

#include "engine/assets/ObjectPool.h"
#include "engine/services/Services.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/MediationADHandler.h"
#include "game/ads/SDKManager.h"
#include "game/fx/EffectPools.h"
#include "game/run/GameContral.h"
#include "game/run/RunTestScene.h"
#include "game/ui/panels/CapacityPanel.h"
#include "game/ui/panels/FinishPanels.h"
#include "game/ui/panels/LoadPanel.h"
#include "game/ui/panels/MainPanel.h"
#include "game/ui/panels/NewColorPanel.h"
#include "game/ui/panels/NewLevelPanel.h"
#include "game/ui/panels/NewSkinPanel.h"
#include "game/ui/panels/OfferPanels.h"
#include "game/ui/widgets/BaseItemCom.h"

#include <vector>

using namespace game;

namespace {

class FinishPanelTest : public testing_ui::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        run = BuildRunTestScene(*world);
        // Creating one object and returning true is enough for the scene change to succeed, and
        // the counter lets a test prove that a payout left the level exactly once.
        world->RegisterScene("LoadScene", [this](engine::World& w, const std::string&) {
            ++transitLoads;
            w.CreateObject("Transit");
            return true;
        });
        // Stays open under the panels tested here. Later checks look at its start button and level
        // title, and expect it to be gone after a scene change.
        main = root->Add<MainPanel>();
        ASSERT_NE(nullptr, main);
        Frame();
    }
    void TearDown() override {
        // The capacity test points this at an object on its own stack. Clearing it here also
        // covers a test that stopped early on a failed ASSERT, so no later test sees a dangling
        // pointer.
        ICapacityReward::Inst = nullptr;
        UiTest::TearDown();
    }
    // Readiness comes only as frames pass, so this steps up to 300 of them (5 s at 60 frames a
    // second) and then reports the final state. Callers wrap it in ASSERT_TRUE, since a click
    // without a video takes the failure path instead.
    bool VideoReady() {
        for (int i = 0; i < 300 && !SDKManager::Inst()->IsRewardADReady(); ++i) Frame();
        return SDKManager::Inst()->IsRewardADReady();
    }
    // Opens the payout panel with the pointer held still (the swing stopped).
    NextFinishPanel* OpenNext() {
        // EXPECT is used because ASSERT can't be used in a function that returns a value. The null
        // check keeps the kill from crashing, and callers get the pointer either way.
        NextFinishPanel* panel = root->Add<NextFinishPanel>();
        EXPECT_NE(nullptr, panel);
        // A running swing would turn the pointer again on the next frame and undo any angle set
        // through PointAt.
        if (panel) panel->Swing.Kill();
        Frame();
        return panel;
    }
    // The payout part on show, as it is once the progress card has done its part.
    NextFinishPanel* OpenPayout() {
        // From 0 the card advances a quarter to 0.25, which is short of full, so no unlock screen
        // comes between it and the payout. The two seconds cover the whole card animation.
        World().Info->UnlockProgress = 0;
        NextFinishPanel* panel = OpenNext();
        Seconds(2.0f);
        EXPECT_TRUE(Shown(panel->OtherTra));
        return panel;
    }
    // The frame after the turn lets the panel read the new angle. MultipleMoney and the enlarged
    // label are stale until then.
    void PointAt(NextFinishPanel* panel, float degrees) {
        panel->PointTra->SetLocalEulerAngles(engine::Vec3(0, 0, degrees));
        Frame();
    }
    // Looks at the object's own active flag, so an object under a hidden parent still counts as
    // shown. A null pointer counts as hidden.
    static bool Shown(engine::Transform* t) { return t && t->GetGameObject().IsActiveSelf(); }
    static bool Shown(engine::Component* c) { return c && c->GetGameObject().IsActiveSelf(); }
    // The path must exist in the template and carry a Text, because nothing is checked on the way.
    // A renamed node shows up as a crash here, not as a failed comparison.
    static std::string TextOf(engine::Component* panel, const char* path) {
        return panel->GetTransform().Find(path)->GetGameObject().GetComponent<engine::ui::Text>()->GetText();
    }

    RunTestScene run;
    MainPanel* main = nullptr;
    int transitLoads = 0;
};

class FinishPanelNoVideoTest : public FinishPanelTest {
protected:
    void SetUp() override {
        // Set ahead of the base set-up so that the mode is already in place when everything else
        // is built.
        adMode = engine::AdMode::Never;
        FinishPanelTest::SetUp();
    }
};

TEST_F(FinishPanelTest, TheLevelPartOfThePayoutGrowsByTenAndStopsAtThreeHundred) {
    struct Case { int level; float levelPart; };
    // The expected part is 50 + 10 x level, capped at 300. Level 24 gives 290 and level 25 reaches
    // 300 exactly, while level 30 would give 350 and is cut to 300.
    for (const Case& c : {Case{1, 60}, Case{3, 80}, Case{24, 290}, Case{25, 300}, Case{30, 300}})
        EXPECT_FLOAT_EQ(40 + c.levelPart, NextFinishPanel::PlainMoney(40, c.level)) << "level " << c.level;
}

TEST_F(FinishPanelTest, TheFirstPanelAdvancesAndSavesTheLevelOnceAndLeadsToThePayout) {
    // Opening the first panel turns 2 into 3, and the payout is then worked out from 3. Its level
    // part is 50 + 30 = 80, which is the 80 expected below.
    DataContral::playerData->Level = 2;
    FristFinishPanel* first = root->Add<FristFinishPanel>();
    ASSERT_NE(nullptr, first);
    Frame();
    EXPECT_EQ(3, DataContral::playerData->Level);
    EXPECT_EQ(3, DataContral::Load<PlayerInfo>().Level);  // already in the store
    // Comparing addresses shows that the card works on the world's own model, so an upgrade bought
    // here changes the real value.
    EXPECT_EQ(&World().Income, first->Profit->ItemModel);
    EXPECT_EQ(&World().Range, first->Range->ItemModel);

    first->NextBtn->Click();
    Frame();
    EXPECT_EQ(nullptr, root->Get<FristFinishPanel>());
    NextFinishPanel* next = root->Get<NextFinishPanel>();
    ASSERT_NE(nullptr, next);
    EXPECT_FLOAT_EQ(World().Income.Value() + 80, next->Money);
    EXPECT_EQ(3, DataContral::playerData->Level);  // the payout panel does not count again
}

// A lost run opens the same first panel (the level still counts), titled as lost.
TEST_F(FinishPanelTest, TheFirstPanelSaysWhetherTheRunWasWonOrLost) {
    ASSERT_NE(nullptr, run.contral);
    // The flag is set by hand instead of playing a run to its end. Each turn closes its panel and
    // runs a frame, so the next one is built afresh and reads the flag again.
    for (bool won : {false, true}) {
        run.contral->LastRunWon = won;
        FristFinishPanel* first = root->Add<FristFinishPanel>();
        ASSERT_NE(nullptr, first);
        Frame();
        SCOPED_TRACE(won);
        EXPECT_EQ(won ? "Level complete" : "Level failed", TextOf(first, "Root/Title"));
        EXPECT_EQ(won ? "Upgrade before the next run" : "Upgrade and try again", TextOf(first, "Root/Info"));
        root->Close<FristFinishPanel>();
        Frame();
    }
}

TEST_F(FinishPanelTest, TheLevelEndOpensTheColourAnnouncementFirstWhenAsked) {
    // With the flag true the colour panel comes up alone, and closing it is what opens the first
    // finish panel. With false the first finish panel opens directly.
    GameContral::OpenLevelEndPanels(true, 1);
    Frame();
    NewColorPanel* color = root->Get<NewColorPanel>();
    ASSERT_NE(nullptr, color);
    EXPECT_EQ(nullptr, root->Get<FristFinishPanel>());
    color->CloseBtnCB();
    Frame();
    EXPECT_NE(nullptr, root->Get<FristFinishPanel>());

    // The panel from the first half has to go, or the last check would pass on the old one.
    root->Close<FristFinishPanel>();
    Frame();
    GameContral::OpenLevelEndPanels(false, 0);
    Frame();
    EXPECT_EQ(nullptr, root->Get<NewColorPanel>());
    EXPECT_NE(nullptr, root->Get<FristFinishPanel>());
}

TEST_F(FinishPanelTest, TheDialPaysTheZoneUnderThePointerAndKeepsItBetweenZones) {
    NextFinishPanel* panel = OpenPayout();
    // Replaces the amount worked out from income and level with a round number, so the expected
    // values are plain multiples: 360 is three times, 240 twice and 180 one and a half times.
    panel->Money = 120;
    // The pointer starts at the end of its swing, already inside the outer zone.
    EXPECT_EQ(panel->NumListTra->GetChild(0), panel->ShowNumTra);
    struct Case { float z; float amount; int label; float folded; };
    // The folded angle is the distance from upright: 350 becomes 10 and -15 becomes 15. The amount
    // depends on that distance, the label on the side as well, so 10 picks label 1 and 350 picks
    // label 3, both for 240. Order matters: 40 follows 20 and must still show label 0 and 180.
    const Case cases[] = {{3, 360, 2, 3}, {350, 240, 3, 10}, {20, 180, 0, 20}, {40, 180, 0, 40},
                          {-15, 180, 4, 15}, {10, 240, 1, 10}};
    for (const Case& c : cases) {
        PointAt(panel, c.z);
        SCOPED_TRACE(c.z);
        EXPECT_NEAR(c.folded, panel->EulerAngles, 0.01f);
        EXPECT_FLOAT_EQ(c.amount, panel->MultipleMoney);
        ASSERT_EQ(panel->NumListTra->GetChild(c.label), panel->ShowNumTra);
        EXPECT_EQ(UIRoot::GetNumStr(c.amount, 0), panel->MultipleNum->GetText());
        // Checks all five labels, because the one enlarged by the previous case must have gone
        // back to 1.0 when the new one grew.
        for (int i = 0; i < 5; ++i)
            EXPECT_FLOAT_EQ(i == c.label ? 1.5f : 1.0f, panel->NumListTra->GetChild(i)->LocalScale().x) << "label " << i;
    }
}

// Over a whole swing the pointer stays over the coloured bar, and the enlarged label is the
// one of the segment the pointer crosses (the template's segments match the dial's zones).
TEST_F(FinishPanelTest, ThePointerStaysOnTheBarAndTheEnlargedLabelIsTheSegmentUnderIt) {
    // Sets up the payout as OpenPayout does, but without going through OpenNext, which would stop
    // the swing that this test watches.
    World().Info->UnlockProgress = 0;
    NextFinishPanel* panel = root->Add<NextFinishPanel>();
    ASSERT_NE(nullptr, panel);
    Seconds(2.0f);
    auto rect = [&](const char* path) { return panel->GetTransform().Find(path)->GetGameObject().GetComponent<engine::ui::RectTransform>(); };
    const float pivotY = rect("Root/Other/Multiple/Point")->AnchoredPosition().y;
    const float bandY = rect("Root/Other/Multiple/Band")->AnchoredPosition().y;
    const char* segments[5] = {"Left", "MidLeft", "Center", "MidRight", "Right"};  // label 0 to 4
    // Both start at 0, so a pointer that never moved, or leaned to one side only, fails the strict
    // comparisons after the loop.
    float lowest = 0, highest = 0;
    for (int frame = 0; frame < 90; ++frame) {
        Frame();
        float z = panel->PointTra->LocalEulerAngles().z;
        // Brings the angle into -180 to 180, so 350 reads as -10 in the failure messages. The
        // tangent is the same for both.
        if (z > 180) z -= 360;
        // Where the pointer crosses the bar's middle line (a turn to positive z leans left).
        const float x = -(bandY - pivotY) * std::tan(glm::radians(z));
        // With the bar 200 units above the pivot, for example, a turn of 10 degrees crosses it at
        // x of about -35, left of the centre.
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
        // Remains -1 when no segment contains the crossing point, which is how leaving the bar is
        // detected. Segment edges are inclusive, so on a shared edge the later segment is taken.
        int under = -1;
        for (int i = 0; i < 5; ++i) {
            engine::ui::RectTransform* seg = rect((std::string("Root/Other/Multiple/Band/") + segments[i]).c_str());
            const float c = seg->AnchoredPosition().x, half = seg->sizeDelta.x * 0.5f;
            if (x >= c - half && x <= c + half) under = i;
        }
        ASSERT_GE(under, 0) << "the pointer left the bar at " << z << " degrees";
        EXPECT_EQ(panel->NumListTra->GetChild(under), panel->ShowNumTra) << "at " << z << " degrees";
    }
    EXPECT_LT(lowest, 0.0f);  // it did swing both ways
    EXPECT_GT(highest, 0.0f);
}

TEST_F(FinishPanelTest, TheProgressCardFillsToFullStoresItAndOpensTheUnlockBeforeThePayout) {
    // One quarter step away from full: 0.75 + 0.25 = 1, so this level end completes the card.
    World().Info->UnlockProgress = 0.75f;
    NextFinishPanel* panel = OpenNext();
    // The card's resting place, kept to check at the end that it came back to it.
    const engine::Vec3 home = panel->ProgressPos;
    EXPECT_EQ("75%", TextOf(panel, "Root/Progress/ProgressValue"));
    EXPECT_FALSE(Shown(panel->OtherTra));
    Seconds(0.8f);  // grown, then filled
    EXPECT_FLOAT_EQ(1, World().Info->UnlockProgress);
    EXPECT_EQ("100%", TextOf(panel, "Root/Progress/ProgressValue"));
    EXPECT_FLOAT_EQ(1, panel->ProgressIconImg->FillAmount());
    EXPECT_NEAR(1.5f, panel->ProgressImg->GetTransform().LocalScale().x, 1e-3f);
    // Full progress is already stored at this point, but the unlock screen follows a moment later,
    // while the card is still at 1.5 times its size.
    EXPECT_EQ(nullptr, root->Get<NewSkinPanel>());
    Seconds(0.5f);
    NewSkinPanel* skin = root->Get<NewSkinPanel>();
    ASSERT_NE(nullptr, skin);
    // True because the card is still enlarged and has to shrink back before the payout may show.
    // When the unlock opens without a card animation the flag is false.
    EXPECT_TRUE(skin->NeedHideProgress);
    EXPECT_FALSE(Shown(panel->OtherTra));

    skin->NoBtnCB();
    Seconds(0.6f);
    EXPECT_TRUE(Shown(panel->OtherTra));
    EXPECT_NEAR(1.0f, panel->ProgressImg->GetTransform().LocalScale().x, 1e-3f);
    EXPECT_NEAR(home.y, panel->ProgressImg->GetTransform().LocalPosition().y, 1e-2f);
}

TEST_F(FinishPanelTest, AProgressShortOfFullGoesBackAndShowsThePayoutWithoutTheUnlock) {
    // Ends at 0.5, so the card fills by a quarter, returns and gives way to the payout with no
    // unlock screen between them.
    World().Info->UnlockProgress = 0.25f;
    NextFinishPanel* panel = OpenNext();
    Seconds(1.4f);
    EXPECT_FLOAT_EQ(0.5f, World().Info->UnlockProgress);
    EXPECT_EQ("50%", TextOf(panel, "Root/Progress/ProgressValue"));
    Seconds(0.6f);
    EXPECT_EQ(nullptr, root->Get<NewSkinPanel>());
    EXPECT_TRUE(Shown(panel->OtherTra));
}

TEST_F(FinishPanelTest, ADeclinedLimbOfferReturnsAtOnceAtTheNextLevelEnd) {
    World().Info->UnlockProgress = 0.75f;
    OpenNext();
    Seconds(1.4f);  // filled, stored, unlock screen up
    NewSkinPanel* skin = root->Get<NewSkinPanel>();
    ASSERT_NE(nullptr, skin);
    skin->NoBtnCB();
    // Declining does not reset the progress, so the stored 1 carries over to the next payout
    // panel.
    root->Close<NextFinishPanel>();
    Frame();
    // Makes sure the first offer is gone, so the one found below must have been opened by the new
    // payout panel.
    ASSERT_EQ(nullptr, root->Get<NewSkinPanel>());

    // OpenNext runs a single frame, so finding the unlock screen right after it proves that no
    // card animation came first.
    NextFinishPanel* next = OpenNext();  // the following level's payout
    skin = root->Get<NewSkinPanel>();
    ASSERT_NE(nullptr, skin);
    EXPECT_FALSE(skin->NeedHideProgress);
    EXPECT_FALSE(Shown(next->OtherTra));
    EXPECT_FLOAT_EQ(1, World().Info->UnlockProgress);
}

TEST_F(FinishPanelTest, AProgressOffTheQuarterStepsStopsAtFullAndStillUnlocks) {
    // A plain quarter step would give 1.15. The stored value has to be cut to 1, and the unlock
    // must still be recognised as due.
    World().Info->UnlockProgress = 0.9f;
    OpenNext();
    Seconds(1.4f);
    EXPECT_FLOAT_EQ(1, World().Info->UnlockProgress);
    EXPECT_NE(nullptr, root->Get<NewSkinPanel>());
}

TEST_F(FinishPanelTest, AFullProgressOpensTheUnlockAtOnceAndDoesNotAdvance) {
    World().Info->UnlockProgress = 1;
    NextFinishPanel* panel = OpenNext();
    NewSkinPanel* skin = root->Get<NewSkinPanel>();
    ASSERT_NE(nullptr, skin);
    EXPECT_FALSE(skin->NeedHideProgress);
    EXPECT_EQ("100%", TextOf(panel, "Root/Progress/ProgressValue"));
    EXPECT_FALSE(Shown(panel->OtherTra));
    // Taken before declining and compared a second later. An unchanged scale shows that the card
    // was left alone.
    const engine::Vec3 scale = panel->ProgressImg->GetTransform().LocalScale();

    skin->NoBtnCB();
    Frame();
    EXPECT_TRUE(Shown(panel->OtherTra));  // at once, no card animation
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(1, World().Info->UnlockProgress);
    EXPECT_FLOAT_EQ(scale.x, panel->ProgressImg->GetTransform().LocalScale().x);
}

TEST_F(FinishPanelTest, TheVideoPaysTheDialAmountThenTheNextLevelLoadsThroughTheTransitScene) {
    World().Money(100);
    NextFinishPanel* panel = OpenPayout();
    PointAt(panel, 3);
    // Three degrees lies in the middle zone, which pays three times. The amount is worked out
    // before the click because the panel is destroyed once the next level loads.
    const float paid = panel->Money * 3;
    // May take many frames. The pointer keeps its angle meanwhile because the swing was stopped
    // when the panel opened.
    ASSERT_TRUE(VideoReady());
    panel->ADButtonBtn->Click();
    Seconds(2.5f);  // the video, its reward delay and the coin burst
    EXPECT_FLOAT_EQ(100 + paid, World().Money());
    // Both buttons are gone once the payout is taken, so the player can't collect a second time
    // before the scene changes.
    EXPECT_FALSE(Shown(panel->ADButtonBtn));
    EXPECT_FALSE(Shown(panel->NoBtn));
    Seconds(1.0f);
    EXPECT_EQ(1, transitLoads);
    EXPECT_EQ("LoadScene", world->ActiveScene().Name());
    EXPECT_NE(nullptr, root->Get<LoadPanel>());
    EXPECT_EQ(nullptr, root->Get<MainPanel>());
    EXPECT_EQ(nullptr, root->Get<NextFinishPanel>());
}

TEST_F(FinishPanelTest, NoThanksPaysThePlainAmountOnce) {
    World().Money(100);
    NextFinishPanel* panel = OpenPayout();
    // Puts the pointer on the triple zone so that a wrongly multiplied payout would differ from
    // the plain amount.
    PointAt(panel, 3);
    const float plain = panel->Money;
    panel->NoBtn->Click();
    // No frame has run since the click, so the button must be hidden by the click handler itself.
    EXPECT_FALSE(Shown(panel->NoBtn));
    Seconds(3.0f);
    EXPECT_FLOAT_EQ(100 + plain, World().Money());
    EXPECT_EQ(1, transitLoads);
}

TEST_F(FinishPanelTest, ThePayoutIsTakenOnceWhenBothButtonsAnswer) {
    World().Money(100);
    NextFinishPanel* panel = OpenPayout();
    PointAt(panel, 3);
    const float plain = panel->Money;
    ASSERT_TRUE(VideoReady());
    // The callbacks are called directly, which gets past the hiding of the buttons. The first
    // answer to arrive takes the payout, and the video's later reward must add nothing and start
    // no second load.
    panel->ADButtonBtnCB();  // the video starts...
    panel->NoBtnCB();        // ...and the plain amount is taken meanwhile
    Seconds(3.0f);
    EXPECT_FLOAT_EQ(100 + plain, World().Money());
    EXPECT_EQ(1, transitLoads);
}

TEST_F(FinishPanelNoVideoTest, AFailedVideoStillPaysThePlainAmount) {
    World().Money(100);
    NextFinishPanel* panel = OpenPayout();
    // The dial stands at three times the amount, yet a failed video must pay the amount without
    // the multiplier.
    PointAt(panel, 3);
    const float plain = panel->Money;
    panel->ADButtonBtnCB();  // no video to show: the facade answers false at once
    Seconds(3.0f);
    EXPECT_FLOAT_EQ(100 + plain, World().Money());
    EXPECT_EQ(1, transitLoads);
}

TEST_F(FinishPanelTest, TheNewWorldAnnouncementSavesAndLeavesForThePlayScene) {
    int plays = 0;
    world->RegisterScene("Play", [&plays](engine::World&, const std::string&) {
        ++plays;
        return true;
    });
    // Changed in memory only. Reading 7 back from the store further down proves that the button
    // saved before leaving.
    DataContral::playerData->Level = 7;
    ASSERT_TRUE(root->OpenByName("NewLevelPanel"));
    NewLevelPanel* panel = root->Get<NewLevelPanel>();
    ASSERT_NE(nullptr, panel);
    panel->GetTransform().Find("Root/Get")->GetGameObject().GetComponent<engine::ui::Button>()->Click();
    Frame();
    EXPECT_EQ(1, plays);
    EXPECT_EQ(7, DataContral::Load<PlayerInfo>().Level);
    EXPECT_EQ(nullptr, root->Get<NewLevelPanel>());
    EXPECT_NE(nullptr, root->Get<LoadPanel>());
    EXPECT_FALSE(Shown(main->Level));
}

// Has no behaviour. The test needs just its address, to see that the panel hands back the same
// pickup it was given.
struct AdPickupStandIn : engine::Component {};

// Records what the panel asks for: the number of grants, and the pickups to refresh in the order
// they came.
struct CapacityRewardStandIn : ICapacityReward {
    int grants = 0;
    std::vector<engine::Component*> refreshed;
    void GrantCapacity() override { ++grants; }
    void RefreshAD(engine::Component& ad) override { refreshed.push_back(&ad); }
};

TEST_F(FinishPanelTest, TheCapacityOfferGrantsOnlyForAWatchedVideoAndRefreshesItsPickupAfterAVideo) {
    CapacityRewardStandIn reward;
    ICapacityReward::Inst = &reward;
    int& grants = reward.grants;
    std::vector<engine::Component*>& refreshed = reward.refreshed;
    auto& pickup = world->CreateObject("AdPickup").AddComponent<AdPickupStandIn>();
    // Each step closes the panel, so each one opens a new panel bound to the same pickup.
    auto open = [&] {
        CapacityPanel* panel = root->Add<CapacityPanel>();
        EXPECT_NE(nullptr, panel);
        panel->Init(&pickup);
        Frame();
        return panel;
    };

    open()->GetTransform().Find("Root/Lose")->GetGameObject().GetComponent<engine::ui::Button>()->Click();
    Frame();
    EXPECT_EQ(nullptr, root->Get<CapacityPanel>());
    EXPECT_TRUE(refreshed.empty());

    // This step has to come before VideoReady, since it needs the facade to have nothing to show.
    // The pickup is refreshed all the same, which separates a failed video from the plain refusal
    // above.
    open()->ADButtonBtnCB();  // no video ready yet: nothing granted
    Frame();
    EXPECT_EQ(nullptr, root->Get<CapacityPanel>());
    EXPECT_EQ(0, grants);
    EXPECT_EQ(std::vector<engine::Component*>{&pickup}, refreshed);

    CapacityPanel* panel = open();
    ASSERT_TRUE(VideoReady());
    panel->GetTransform().Find("Root/ADButton")->GetGameObject().GetComponent<engine::ui::Button>()->Click();
    Seconds(2.0f);
    EXPECT_EQ(1, grants);
    // One refresh from the failed attempt and one from the watched video, while the grant counter
    // stands at one.
    EXPECT_EQ(2u, refreshed.size());
    EXPECT_EQ(nullptr, root->Get<CapacityPanel>());
}

// ---- the offers before a run level ----

class OfferPanelTest : public FinishPanelTest {
protected:
    void SetUp() override {
        FinishPanelTest::SetUp();
        AddIdleLevelController(*world);  // a run level is loaded
        // With the button hidden beforehand, seeing it later proves that closing the offer brought
        // it back.
        main->StartBtn->GetGameObject().SetActive(false);  // hidden while an offer is pending
    }
    template <typename T>
    T* Open() {
        T* panel = root->Add<T>();
        EXPECT_NE(nullptr, panel);
        Frame();
        return panel;
    }
    // Lets a test click through the template's own wiring, which calling the callback directly
    // would leave untested. The path must exist, as nothing is checked.
    engine::ui::Button* ButtonOf(engine::Component* panel, const char* path) {
        return panel->GetTransform().Find(path)->GetGameObject().template GetComponent<engine::ui::Button>();
    }
};

TEST_F(OfferPanelTest, TheStrandOfferAtStageTwoShowsTwelveToSixteenAndAWatchedVideoRaisesTheStage) {
    // The labels show the value of stage 2 beside that of stage 3, and the watched video then
    // moves the stored stage from 2 to 3.
    World().DNAItemIndex(2);
    UpDoorPanel* panel = Open<UpDoorPanel>();
    EXPECT_EQ("x12", TextOf(panel, "Root/CurrentValue"));
    EXPECT_EQ("x16", TextOf(panel, "Root/NextValue"));
    ASSERT_TRUE(VideoReady());
    ButtonOf(panel, "Root/ADButton")->Click();
    Seconds(2.0f);
    EXPECT_EQ(3, World().DNAItemIndex());
    EXPECT_EQ(nullptr, root->Get<UpDoorPanel>());
    EXPECT_TRUE(Shown(main->StartBtn));
}

TEST_F(OfferPanelTest, TheMachineOfferComparesTheDoorNumbersOfThisStageAndTheNext) {
    World().DNAMachineIndex(1);
    UpChangePanel* panel = Open<UpChangePanel>();
    const auto& stages = DataContral::Config.MachineData;
    // The loop reads stages 1 and 2, so the table must hold at least three entries.
    ASSERT_GT(stages.size(), 2u);
    for (int k = 0; k < 3; ++k) {
        // Each of the three doors is a child whose own first child carries the number, so the k-th
        // door is compared with the k-th value of the stage.
        engine::Transform* cur = panel->GetTransform().Find("Root/Current")->GetChild(k)->GetChild(0);
        engine::Transform* next = panel->GetTransform().Find("Root/Next")->GetChild(k)->GetChild(0);
        EXPECT_EQ(std::to_string(stages[1][size_t(k)]), cur->GetGameObject().GetComponent<engine::ui::Text>()->GetText());
        EXPECT_EQ(std::to_string(stages[2][size_t(k)]), next->GetGameObject().GetComponent<engine::ui::Text>()->GetText());
    }
    ASSERT_TRUE(VideoReady());
    ButtonOf(panel, "Root/ADButton")->Click();
    Seconds(2.0f);
    EXPECT_EQ(2, World().DNAMachineIndex());
}

TEST_F(OfferPanelTest, DecliningOrAFailedVideoGrantsNothingAndBringsTheStartButtonBack) {
    // The baseline for all three attempts. Declining and failing must leave it as it is, and the
    // final check of exactly 100 more shows that neither added anything late.
    const int before = World().LevelAddition();
    AddYearPanel* panel = Open<AddYearPanel>();
    const int L = World().GetInitLevel();
    EXPECT_EQ(std::to_string(L), TextOf(panel, "Root/Info2/Current"));
    EXPECT_EQ(std::to_string(L + 100), TextOf(panel, "Root/Info2/Next"));
    ButtonOf(panel, "Root/No")->Click();
    Frame();
    EXPECT_EQ(nullptr, root->Get<AddYearPanel>());
    EXPECT_TRUE(Shown(main->StartBtn));
    EXPECT_EQ(before, World().LevelAddition());

    // The refusal above has just shown the button again, so it is hidden once more to make the
    // next check meaningful.
    main->StartBtn->GetGameObject().SetActive(false);
    panel = Open<AddYearPanel>();
    panel->ADButtonBtnCB();  // no video ready yet: the facade answers false at once
    Frame();
    EXPECT_EQ(nullptr, root->Get<AddYearPanel>());
    EXPECT_EQ(before, World().LevelAddition());
    EXPECT_TRUE(Shown(main->StartBtn));

    panel = Open<AddYearPanel>();
    ASSERT_TRUE(VideoReady());
    ButtonOf(panel, "Root/ADButton")->Click();
    Seconds(2.0f);
    EXPECT_EQ(before + 100, World().LevelAddition());
}

TEST_F(OfferPanelTest, TheRotationSkipsExhaustedOffersAndOpensTheOneItPicks) {
    // The last machine stage has no next one to offer, so that index marks the machine offer as
    // exhausted.
    const int machineStages = int(DataContral::Config.MachineData.size());
    struct Case { int machine, item, lastShown; const char* opened; };
    // The order is machine, strand, year, starting after the last one shown. After 2 it wraps
    // round to the machine, then to the strand if the machine is at its last stage, then to the
    // year if the strand is at stage 3 too. After 0 the strand is next, but stage 3 skips it and
    // the year offer opens.
    for (const Case& c : {Case{0, 0, 2, "UpChangePanel"}, Case{machineStages - 1, 0, 2, "UpDoorPanel"},
                          Case{machineStages - 1, 3, 2, "AddYearPanel"}, Case{0, 3, 0, "AddYearPanel"}}) {
        SCOPED_TRACE(c.opened);
        World().DNAMachineIndex(c.machine);
        World().DNAItemIndex(c.item);
        World().Info->ShowPanelIndex = c.lastShown;
        World().GetShowPanel();
        Frame();
        // The main panel and the one offer. A higher count would mean that a skipped offer was
        // opened as well.
        ASSERT_EQ(2u, root->OpenCount());
        EXPECT_NE(nullptr, root->GetByName(c.opened));
        root->CloseByName(c.opened);
        // Lets the closed offer go before the next case counts the open panels.
        Frame(2);
    }
}

}  // namespace
