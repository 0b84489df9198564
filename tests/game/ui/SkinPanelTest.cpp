// The skin screen, the main panel's colour strip, the cards and the unlock panels, built
// from their shipped templates, with the ads facade over the service stand-ins and a run
// scene whose runner carries its real bodies.
#include "UiFixture.h"

#include "engine/assets/Image.h"
#include "engine/assets/ObjectPool.h"
#include "engine/services/Services.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/MediationADHandler.h"
#include "game/ads/SDKManager.h"
#include "game/foundation/Const.h"
#include "game/foundation/NumberFormat.h"
#include "game/fx/AdjustModel.h"
#include "engine/assets/Material.h"
#include "game/fx/EffectPools.h"
#include "game/tentacles/BaseVenom.h"
#include "game/run/RunVenom.h"
#include "game/run/RunTestScene.h"
#include "game/tentacles/AttackPlayer.h"
#include "game/ui/panels/FinishPanels.h"
#include "game/ui/panels/MainPanel.h"
#include "game/ui/panels/NewColorPanel.h"
#include "game/ui/panels/NewHandPanel.h"
#include "game/ui/panels/NewHatPanel.h"
#include "game/ui/panels/NewSkinPanel.h"
#include "game/ui/panels/SkinPanel.h"
#include "game/ui/panels/SkinRoot.h"
#include "game/ui/widgets/SkinItemCom.h"

#include <algorithm>
#include <vector>

using namespace game;

namespace {

// Puts the run scene and the main panel in one world, so that a choice made on a skin screen can
// be followed into the saved data, the cards and the runner's body.
class SkinPanelTest : public testing_ui::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        RunTestSceneOptions options;
        options.resources = resources.get();
        run = BuildRunTestScene(*world, options);
        // A failed ASSERT in SetUp makes GoogleTest skip the test body, so the tests may use
        // run.runVenom and main without checking them again.
        ASSERT_NE(nullptr, run.runVenom);
        main = root->Add<MainPanel>();
        ASSERT_NE(nullptr, main);
        Frame();
    }
    void TearDown() override {
        // SkinResources is static and outlives the fixture. It is cleared before the base
        // teardown, so that a pointer set during one test does not reach the next.
        BaseVenom::SkinResources = nullptr;
        UiTest::TearDown();
    }
    // Waits at most 300 frames for a video and stops as soon as one is ready. The state is asked
    // for again at the end, so a timeout returns false and the caller's ASSERT reports it.
    bool VideoReady() {
        for (int i = 0; i < 300 && !SDKManager::Inst()->IsRewardADReady(); ++i) Frame();
        return SDKManager::Inst()->IsRewardADReady();
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. The frame
    // gives the new panel its first update before a test looks at the cards.
    SkinPanel* OpenSkins() {
        SkinPanel* panel = root->Add<SkinPanel>();
        EXPECT_NE(nullptr, panel);
        Frame();
        return panel;
    }
    // A null pointer counts as hidden. Only the object's own flag is read, so a card's badge
    // counts as shown even if a parent of it is switched off.
    static bool Shown(engine::Transform* t) { return t && t->GetGameObject().IsActiveSelf(); }
    static bool Shown(engine::Component* c) { return c && c->GetGameObject().IsActiveSelf(); }
    static bool Tappable(const SkinItemCom* item) { return item->Btn && item->Btn->IsInteractableSelf(); }
    // The index of the one selected card, -1 when none or several are.
    static int Selected(const std::vector<SkinItemCom*>& items) {
        // Because several selected cards also give -1, comparing the result with an index proves
        // both that this card is marked and that no other is.
        int found = -1;
        for (size_t i = 0; i < items.size(); ++i)
            if (Shown(items[i]->Select)) {
                if (found >= 0) return -1;
                found = int(i);
            }
        return found;
    }
    // Whether the runner's body (or its main attack form) wears the colour. MarkWorn puts a
    // marker on both, so a later refresh shows (it replaces the marker) and its absence too.
    bool Wears(int colour) const {
        // Materials are compared by pointer, so SkinMaterial has to return the same object for the
        // same colour. The null check comes first so that a missing material on both sides does
        // not pass as a match.
        return run.runVenom->SkinMat && run.runVenom->SkinMat == BaseVenom::SkinMaterial(colour);
    }
    bool FormWears(int colour) const {
        // The attack form holds its skin as a name and not as a material, so it is compared with
        // the configured name. The at call throws for an index outside the list.
        return run.attackPlayers[0]->SkinMat == DataContral::Config.PersonSkins.at(size_t(colour));
    }
    void MarkWorn() {
        // Neither marker belongs to a colour. If Wears succeeds afterwards, the body was refreshed
        // since this call; if StillMarked succeeds, neither body nor form was touched.
        run.runVenom->SkinMat = marker;
        run.attackPlayers[0]->SkinMat = "marker";
    }
    bool StillMarked() const { return run.runVenom->SkinMat == marker && run.attackPlayers[0]->SkinMat == "marker"; }
    // The one hat shown on the body's head, -1 when none or several are.
    int WornHat() const {
        engine::Transform* hats = Hats();
        // Follows the same rule as Selected: a second visible hat gives -1, so a swap that forgets
        // to hide the old hat fails. Missing hats also give -1.
        int found = -1;
        for (int i = 0; hats && i < hats->ChildCount(); ++i)
            if (hats->GetChild(i)->GetGameObject().IsActiveSelf()) {
                if (found >= 0) return -1;
                found = i;
            }
        return found;
    }
    engine::Transform* Hats() const {
        // Looks the hats up by their full path under the runner, so renaming or moving one of
        // these objects in the template makes the hat tests fail.
        return run.runVenom ? run.runVenom->GetTransform().Find("HeadObj/Head/Model/Hats") : nullptr;
    }

    engine::MaterialPtr marker = std::make_shared<engine::Material>("Marker");
    RunTestScene run;
    MainPanel* main = nullptr;
};

// The skin screen against the runner's body: the hats on its head.
using SkinPanelBodyTest = SkinPanelTest;

TEST_F(SkinPanelTest, RandomUnlockNeedsTheFullPriceAndPaysIt) {
    // One coin short of the price of 600, so that the single coin added below is what makes the
    // button tappable.
    World().Money(599);
    SkinPanel* panel = OpenSkins();
    ASSERT_EQ(SkinType::Color, panel->CurrentSkinType);
    EXPECT_EQ("600", panel->MoneyTxt->GetText());
    EXPECT_TRUE(Shown(panel->OpenBtn));
    EXPECT_FALSE(panel->OpenBtn->IsInteractableSelf());
    // The callback has to check the price itself; relying on the greyed-out button is not enough.
    // The single unlocked state is the colour the player starts with.
    panel->OpenBtnCB();  // even called directly, 599 buys nothing
    EXPECT_FLOAT_EQ(599, World().Money());
    EXPECT_EQ(1, std::count(World().Info->SkinStates.begin(), World().Info->SkinStates.end(), true));

    MainPanel::ChangeMoney(1);  // OnMoneyChange re-checks the price
    ASSERT_TRUE(panel->OpenBtn->IsInteractableSelf());
    panel->OpenBtn->Click();
    EXPECT_FLOAT_EQ(0, World().Money());
    EXPECT_FALSE(panel->OpenBtn->IsInteractableSelf());
    EXPECT_EQ(2, std::count(World().Info->SkinStates.begin(), World().Info->SkinStates.end(), true));
    // The colour is drawn at random, so its index is read from the saved data. It cannot be 0,
    // which was unlocked already, and the new colour must be worn at once.
    const int worn = World().Info->CurrentColorIndex;
    EXPECT_NE(0, worn);
    EXPECT_TRUE(World().Info->SkinStates[size_t(worn)]);
    EXPECT_EQ(worn, Selected(panel->SkinItems));
    EXPECT_TRUE(Tappable(panel->SkinItems[size_t(worn)]));
    EXPECT_TRUE(Wears(worn));  // the new colour reached the body
}

TEST_F(SkinPanelTest, TheLastUnlockOfATabHidesTheOpenButtonForThatTabOnly) {
    // Enough for two unlocks: 1200 - 600 leaves 600, so the button cannot be hidden for lack of
    // money once the last hat is bought.
    World().Money(1200);
    auto& hats = World().Info->HatStates;
    std::fill(hats.begin(), hats.end(), true);
    // With one hat locked, the random draw has a single possible result. The variable is a
    // reference into the saved data, so the unlock shows up in it directly.
    hats[5] = false;
    SkinPanel* panel = OpenSkins();
    panel->HatBtn->Click();
    ASSERT_TRUE(Shown(panel->OpenBtn));
    panel->OpenBtn->Click();
    EXPECT_TRUE(hats[5]);
    EXPECT_EQ(5, World().HatIndex());
    EXPECT_FALSE(Shown(panel->OpenBtn));
    EXPECT_FLOAT_EQ(600, World().Money());
    panel->ColorBtn->Click();
    EXPECT_TRUE(Shown(panel->OpenBtn));  // colours are still locked
}

TEST_F(SkinPanelTest, TheVideoPaysThreeHundredThroughTheCounter) {
    World().Money(10);
    SkinPanel* panel = OpenSkins();
    EXPECT_EQ("+300", panel->ADButton->GetTransform().Find("Text")->GetGameObject().GetComponent<engine::ui::Text>()->GetText());
    ASSERT_TRUE(VideoReady());
    panel->ADButton->Click();
    // The reward is checked in the saved money and on the main panel's counter: 10 + 300 = 310 in
    // both places.
    Seconds(3.0f);  // the video, then the coin burst
    EXPECT_FLOAT_EQ(310, World().Money());
    EXPECT_EQ("310", main->MoneyTxt->GetText());
}

TEST_F(SkinPanelTest, CardsShowLockedOfferedAndUnlockedStates) {
    auto& info = *World().Info;
    // These states must be saved before the screen opens, because the cards are checked as they
    // were set up then.
    info.SkinStates[4] = true;
    info.SkinADStates[2] = true;  // offered by video, still locked
    info.CurrentColorIndex = 4;
    SkinPanel* panel = OpenSkins();
    ASSERT_EQ(9u, panel->SkinItems.size());
    struct Case { int index; bool lock, tappable, selected; };
    // Four situations in turn: unlocked but not worn, offered by video, plainly locked, and worn.
    // Card 2 shows that the lock badge and tappability are separate: it has no badge and still
    // cannot be tapped.
    for (const Case& c : {Case{0, false, true, false}, Case{2, false, false, false}, Case{3, true, false, false},
                          Case{4, false, true, true}}) {
        SCOPED_TRACE(c.index);
        SkinItemCom* item = panel->SkinItems[size_t(c.index)];
        EXPECT_EQ(c.index, item->Index);
        EXPECT_EQ(c.lock, Shown(item->Lock));
        EXPECT_EQ(c.tappable, Tappable(item));
        EXPECT_EQ(c.selected, Shown(item->Select));
    }
    panel->SkinItems[2]->Btn->Click();  // not tappable: nothing changes
    panel->SkinItems[3]->Btn->Click();
    EXPECT_EQ(4, info.CurrentColorIndex);
}

TEST_F(SkinPanelTest, TappingAColourSavesItAndReachesTheBodyOnce) {
    World().Info->SkinStates[3] = true;
    SkinPanel* panel = OpenSkins();
    // Marked after the screen has opened, so that a refresh caused by opening it is not taken for
    // the effect of the tap.
    MarkWorn();
    panel->SkinItems[3]->Btn->Click();
    EXPECT_EQ(3, World().Info->CurrentColorIndex);
    EXPECT_EQ(3, Selected(panel->SkinItems));
    EXPECT_TRUE(Wears(3));
    MarkWorn();
    panel->SkinItems[3]->Btn->Click();  // the worn colour again: nothing
    EXPECT_TRUE(StillMarked());
}

TEST_F(SkinPanelTest, SwitchingTabsKeepsTheOtherTabsSelection) {
    World().Info->HatStates[2] = true;
    World().Info->SkinStates[1] = true;
    World().Info->CurrentColorIndex = 1;
    // Counts the change events, so the test can tell that one pick sends exactly one.
    int hatEvents = 0;
    EvtDispatcher::AddListener(Events::OnHatChange, EvtHandler::Bind(this, &hatEvents, [&](EvtParams) { ++hatEvents; }));
    SkinPanel* panel = OpenSkins();
    EXPECT_TRUE(Shown(panel->ColorListTra));
    EXPECT_FALSE(Shown(panel->HatListTra));
    EXPECT_FALSE(panel->ColorBtn->IsInteractableSelf());

    panel->HatBtn->Click();
    EXPECT_EQ(SkinType::Hat, panel->CurrentSkinType);
    EXPECT_FALSE(Shown(panel->ColorListTra));
    EXPECT_TRUE(Shown(panel->HatListTra));
    EXPECT_FALSE(panel->HatBtn->IsInteractableSelf());
    EXPECT_TRUE(panel->ColorBtn->IsInteractableSelf());
    // Hat 0 is selected while colour 1 is worn. The different indexes reveal a tab that shows the
    // other tab's choice.
    EXPECT_EQ(0, Selected(panel->SkinItems));
    // The hat pick must refresh the body. Finding colour 1 in place of the marker afterwards
    // proves both the refresh and that the colour was kept.
    MarkWorn();
    panel->SkinItems[2]->Btn->Click();
    EXPECT_EQ(2, World().HatIndex());
    EXPECT_EQ(1, hatEvents);
    EXPECT_EQ(1, World().Info->CurrentColorIndex);
    EXPECT_EQ(2, WornHat());  // the body puts the hat on
    EXPECT_TRUE(Wears(1));    // and keeps its colour

    panel->ColorBtn->Click();
    EXPECT_EQ(1, Selected(panel->SkinItems));
    panel->HatBtn->Click();
    EXPECT_EQ(2, Selected(panel->SkinItems));
    // The lambda passed here is a different one, so the listener has to be matched by the two
    // pointers. It must be removed before hatEvents goes out of scope, because the handler
    // captures that by reference.
    EvtDispatcher::RemoveListener(Events::OnHatChange, EvtHandler::Bind(this, &hatEvents, [](EvtParams) {}));
}

// SkinPanelBodyTest is an alias of the same fixture class, so GoogleTest lists this test under a
// second suite name with the same setup.
TEST_F(SkinPanelBodyTest, TheWornHatSitsOnTheHeadAndAPickOnTheSkinScreenSwapsIt) {
    ASSERT_NE(nullptr, run.runVenom);
    engine::Transform* hats = Hats();
    ASSERT_NE(nullptr, hats);
    ASSERT_EQ(int(World().Info->HatStates.size()), hats->ChildCount());  // one model per hat card
    EXPECT_EQ(0, WornHat());  // the saved hat, put on when the body was set up
    auto* model = run.runVenom->GetTransform().Find("HeadObj/Head/Model")->GetGameObject().GetComponent<AdjustModel>();
    ASSERT_NE(nullptr, model);
    Seconds(0.6f);  // the first hat has popped in
    // The size of a hat at rest, taken as the reference: a hat that has just been put on is
    // smaller and reaches this size within 0.6 s.
    const engine::Vec3 size = model->InitHatScale;
    EXPECT_NEAR(size.x, hats->LocalScale().x, 1e-4f);

    World().Info->HatStates[6] = true;
    World().Info->SkinStates[2] = true;
    SkinPanel* panel = OpenSkins();
    panel->HatBtn->Click();
    panel->SkinItems[6]->Btn->Click();
    EXPECT_EQ(6, WornHat());
    EXPECT_LT(hats->LocalScale().x, size.x);  // popping in
    Seconds(0.6f);
    EXPECT_NEAR(size.x, hats->LocalScale().x, 1e-4f);

    panel->ColorBtn->Click();
    panel->SkinItems[2]->Btn->Click();  // a new colour leaves the hat as it is
    // One frame after the colour change the hat is at full size. Had the change put the hat on
    // again, it would be popping in and still be smaller.
    Frame();
    EXPECT_EQ(6, WornHat());
    EXPECT_NEAR(size.x, hats->LocalScale().x, 1e-4f);

    // Written straight into the saved data, past the screen and its event, so SelectSkin has to
    // read the saved index itself.
    World().Info->CurrentHatIndex = 3;  // a body set up later wears the saved hat at once
    run.runVenom->SelectSkin();
    EXPECT_EQ(3, WornHat());
}

TEST_F(SkinPanelBodyTest, AHatWonByVideoGoesOnTheHeadAtOnce) {
    NewHatPanel* offer = root->Add<NewHatPanel>();
    ASSERT_NE(nullptr, offer);
    // No close action is passed; the offer must work without one.
    offer->Init(4, nullptr);
    ASSERT_TRUE(VideoReady());
    offer->GetTransform().Find("Root/ADButton")->GetGameObject().GetComponent<engine::ui::Button>()->Click();
    Seconds(2.5f);
    EXPECT_TRUE(World().Info->HatStates[4]);
    EXPECT_EQ(4, World().HatIndex());
    EXPECT_EQ(4, WornHat());
}

TEST_F(SkinPanelTest, EveryConfiguredIconIsAPictureTheInterfaceCanDraw) {
    const auto& config = DataContral::Config;
    std::vector<std::string> names;
    for (const auto* list : {&config.ColorIcons, &config.HandIcons, &config.LimbIcons, &config.DNAItemIcons,
                             &config.DNAMachineIcons})
        names.insert(names.end(), list->begin(), list->end());
    // Hat icons are found by a numbered name, Icons/Hat0 onwards, one for each saved hat state,
    // while the other icons come from lists in the config. A hat added to the saved data therefore
    // needs a picture with the next number.
    for (size_t i = 0; i < World().Info->HatStates.size(); ++i) names.push_back("Icons/Hat" + std::to_string(i));
    // Guards against empty lists, with which the loop below would pass without checking anything.
    ASSERT_GE(names.size(), 50u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        engine::ContentErrors errors;
        engine::SpritePtr sprite = resources->Load<engine::Sprite>(name, errors);
        ASSERT_NE(nullptr, sprite);
        engine::ImagePtr image = resources->Load<engine::Image>(sprite->texture, errors);
        ASSERT_NE(nullptr, image);
        int opaque = 0;
        // Pixels take four bytes with alpha last, so the loop starts at byte 3 and moves on by 4.
        // A picture of 100 x 100 needs more than 1000 nearly opaque pixels to pass.
        for (size_t p = 3; p < image->pixels.size(); p += 4) opaque += image->pixels[p] > 200;
        EXPECT_GT(opaque, image->width * image->height / 10);  // a drawing, not a blank
    }
}

TEST_F(SkinPanelTest, SavedIndexesPastTheListsAreClamped) {
    // Too high an index falls back to the last of the nine cards (42 becomes 8), and a negative
    // one to the first (-3 becomes 0).
    World().Info->CurrentColorIndex = 42;
    World().Info->CurrentHatIndex = -3;
    SkinPanel* panel = OpenSkins();
    EXPECT_EQ(8, Selected(panel->SkinItems));
    panel->HatBtn->Click();
    EXPECT_EQ(0, Selected(panel->SkinItems));
}

TEST_F(SkinPanelTest, TheSkinButtonOpensTheScreenWithTheCountersOnTop) {
    Seconds(0.2f);  // the main panel's top bar gets its canvas
    auto* canvas = main->Top->GetGameObject().GetComponent<engine::ui::Canvas>();
    ASSERT_NE(nullptr, canvas);
    main->SkinBtn->Click();
    ASSERT_NE(nullptr, root->Get<SkinPanel>());
    EXPECT_FALSE(Shown(main->ComingSoon));
    // While the skin screen is open the top bar draws at TopOrder, which keeps the money visible,
    // and the settings button is hidden. Closing must undo both, as checked below.
    EXPECT_EQ(MainPanel::TopOrder, canvas->sortingOrder);
    EXPECT_FALSE(Shown(main->SettingBtn));
    root->Close<SkinPanel>();
    Frame();
    EXPECT_EQ(main->GetCurrentSortLayer(), canvas->sortingOrder);
    EXPECT_TRUE(Shown(main->SettingBtn));
    // There is no expectation after this; the test passes if the money event and the next frame
    // run without touching the closed screen.
    MainPanel::ChangeMoney(700);  // the closed screen no longer listens
    Frame();
}

TEST_F(SkinPanelTest, TheColourStripSelectsThroughTheRunner) {
    World().Info->SkinStates[5] = true;
    auto* skinRoot = main->GetGameObject().GetComponentInChildren<SkinRoot>();  // the main screen's own strip
    ASSERT_NE(nullptr, skinRoot);
    ASSERT_EQ(9u, skinRoot->SkinItems.size());  // set up on its first frame
    // The strip read the unlocked colours in the frame run by SetUp, before colour 5 was unlocked,
    // so its cards have to be set up again.
    skinRoot->Init();  // again, now that colour 5 is unlocked
    EXPECT_EQ(0, Selected(skinRoot->SkinItems));
    MarkWorn();
    skinRoot->SkinItems[5]->Btn->Click();
    EXPECT_EQ(5, World().Info->CurrentColorIndex);
    EXPECT_EQ(5, Selected(skinRoot->SkinItems));
    EXPECT_TRUE(Wears(5));
    EXPECT_TRUE(FormWears(5));
    MarkWorn();
    skinRoot->SelectItem(5, false);  // the worn colour: no refresh
    EXPECT_TRUE(StillMarked());
}

TEST_F(SkinPanelTest, ADeclinedLimbOfferKeepsItsProgressAndAWatchedOneUnlocks) {
    // Full progress has to be saved before the payout panel is added, because the panel opens the
    // limb offer itself on finding it.
    World().Info->UnlockProgress = 1;
    World().Info->UnlockSkinIndex = 0;

    // The payout panel at full progress puts the offer over itself, its payout part hidden;
    // it carries on when the offer closes.
    NextFinishPanel* next = root->Add<NextFinishPanel>();
    ASSERT_NE(nullptr, next);
    next->Swing.Kill();
    ASSERT_NE(nullptr, next->ProgressImg);
    engine::Transform& card = next->ProgressImg->GetTransform();
    NewSkinPanel* offer = root->Get<NewSkinPanel>();
    ASSERT_NE(nullptr, offer);
    offer->Init(true);
    Frame();
    offer->GetTransform().Find("Root/No")->GetGameObject().GetComponent<engine::ui::Button>()->Click();
    Frame();
    EXPECT_EQ(nullptr, root->Get<NewSkinPanel>());
    EXPECT_FLOAT_EQ(1, World().Info->UnlockProgress);  // the offer comes back next level
    EXPECT_EQ(0, World().Info->UnlockSkinIndex);
    // Declined: the progress card goes to its place first, then the payout part shows.
    EXPECT_FALSE(Shown(next->OtherTra));
    // The payout part is still hidden right after the offer closes; the 0.6 s cover the card's
    // move that comes before it.
    Seconds(0.6f);
    EXPECT_TRUE(Shown(next->OtherTra));
    EXPECT_EQ(next->ProgressPos, card.LocalPosition());

    // Puts the payout panel back to waiting, with the card at a place of its own. If the card is
    // still at (7, 7, 0) after the video, the watched path did not move it.
    next->OtherTra->GetGameObject().SetActive(false);
    const engine::Vec3 marked(7, 7, 0);
    card.SetLocalPosition(marked);

    offer = root->Add<NewSkinPanel>();
    offer->Init(false);
    ASSERT_TRUE(VideoReady());
    offer->GetTransform().Find("Root/ADButton")->GetGameObject().GetComponent<engine::ui::Button>()->Click();
    Seconds(2.0f);
    EXPECT_EQ(nullptr, root->Get<NewSkinPanel>());
    // Taking the limb uses up the progress and moves the saved index from 0 to 1, whereas
    // declining left both as they were.
    EXPECT_FLOAT_EQ(0, World().Info->UnlockProgress);
    EXPECT_EQ(1, World().Info->UnlockSkinIndex);
    // Watched: the payout part shows with the card left where it was.
    EXPECT_TRUE(Shown(next->OtherTra));
    EXPECT_EQ(marked, card.LocalPosition());
}

TEST_F(SkinPanelTest, TheLimbOfferComparesCurrentAndNextNumbers) {
    NewSkinPanel* offer = root->Add<NewSkinPanel>();
    ASSERT_NE(nullptr, offer);
    auto text = [&](const char* path) {
        return offer->GetTransform().Find(path)->GetGameObject().GetComponent<engine::ui::Text>()->GetText();
    };
    // The offer shows totals, not bonuses: the player's own level plus what the current or the
    // next limb adds. The expected text goes through PlainNumber, so number formatting is part of
    // the check.
    const float level = World().Level.Value();
    EXPECT_EQ(PlainNumber(level + float(World().CurrentSkinData().Level)), text("Root/Info1/Current"));
    EXPECT_EQ(PlainNumber(level + float(World().NextSkinData().Level)), text("Root/Info1/Next"));
    EXPECT_EQ(PlainNumber(World().Range.Value() + World().NextSkinData().Range), text("Root/Info3/Next"));
}

TEST_F(SkinPanelTest, AHatOfferMarksTheHatAndRunsItsCloseActionOnce) {
    int closed = 0;
    NewHatPanel* offer = root->Add<NewHatPanel>();
    ASSERT_NE(nullptr, offer);
    // The hat counts as offered as soon as Init runs, before the player decides, and declining
    // leaves that mark in place while the hat stays locked.
    offer->Init(3, [&] { ++closed; });
    EXPECT_TRUE(World().Info->HatADStates[3]);
    engine::Transform* icons = offer->GetTransform().Find("Root/Icons");
    // The comparison works in both directions: the icon at place 3 must be shown and the others
    // hidden.
    for (engine::Transform* child : icons->Children()) EXPECT_EQ(child->SiblingIndex() == 3, Shown(child));
    offer->GetTransform().Find("Root/Lose")->GetGameObject().GetComponent<engine::ui::Button>()->Click();
    // The second frame gives a repeated close action the chance to show up; the count must still
    // be 1.
    Frame(2);
    EXPECT_EQ(1, closed);
    EXPECT_FALSE(World().Info->HatStates[3]);

    // The offered hat's card has no lock badge but cannot be worn.
    SkinPanel* panel = OpenSkins();
    panel->HatBtn->Click();
    EXPECT_FALSE(Shown(panel->SkinItems[3]->Lock));
    EXPECT_FALSE(Tappable(panel->SkinItems[3]));
}

}  // namespace

namespace {

// Kept outside the fixture because the opener is registered through a static function and can be
// called without a fixture object; a lambda with no captures can still reach this counter.
int s_FirstFinishOpens = 0;

TEST_F(SkinPanelTest, ColourAndHandAnnouncementsLeadOnToTheFirstLevelEndPanel) {
    s_FirstFinishOpens = 0;
    // Takes the place of the real panel, so the test can count openings without building it. The
    // name is a lookup key and must match the spelling used by the panels that open it.
    UIRoot::RegisterOpener("FristFinishPanel", [](UIRoot&) { ++s_FirstFinishOpens; });

    NewColorPanel* color = root->Add<NewColorPanel>();
    ASSERT_NE(nullptr, color);
    color->Init(2);
    auto* icon = color->GetTransform().Find("Root/Icon")->GetGameObject().GetComponent<engine::ui::Image>();
    ASSERT_NE(nullptr, icon->GetSprite());
    EXPECT_EQ(DataContral::Config.ColorIcons[2], icon->GetSprite()->name);
    EXPECT_EQ(engine::Color::White(), icon->color);  // the icon carries its own colours
    color->GetTransform().Find("Root/No")->GetGameObject().GetComponent<engine::ui::Button>()->Click();
    Frame();
    EXPECT_EQ(nullptr, root->Get<NewColorPanel>());
    EXPECT_EQ(1, s_FirstFinishOpens);

    NewHandPanel* hand = root->Add<NewHandPanel>();
    ASSERT_NE(nullptr, hand);
    auto text = [&](const char* path) {
        return hand->GetTransform().Find(path)->GetGameObject().GetComponent<engine::ui::Text>()->GetText();
    };
    const int maxHand = World().MaxHandIndex();
    EXPECT_EQ(std::to_string(DataContral::Config.PowerList[size_t(maxHand)]), text("Root/PowerValue"));
    const std::string info = text("Root/Info");
    // The text must contain the hand index times 100, so an index of 3 would need "300". No
    // asterisk may be left in it either.
    EXPECT_NE(std::string::npos, info.find(std::to_string(maxHand * 100))) << info;
    EXPECT_EQ(std::string::npos, info.find('*')) << info;
    hand->GetTransform().Find("Root/No")->GetGameObject().GetComponent<engine::ui::Button>()->Click();
    Frame();
    EXPECT_EQ(nullptr, root->Get<NewHandPanel>());
    // One opening from the colour panel and one from the hand panel make two, so neither of them
    // opens the next panel twice.
    EXPECT_EQ(2, s_FirstFinishOpens);
    // Takes the counting opener out again, so that later tests do not run into it.
    UIRoot::RegisterOpener("FristFinishPanel", nullptr);
}

}  // namespace
