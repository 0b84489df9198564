// The main panel and the upgrade cards built from their shipped templates, with the
// shipped effect pool for the flying icons.
#include "UiFixture.h"

#include "engine/assets/Localization.h"
#include "engine/assets/ObjectPool.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/services/Services.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/course/TriggerItem.h"
#include "game/foundation/BaseItemModel.h"
#include "game/foundation/Const.h"
#include "game/foundation/FreeItemModel.h"
#include "game/ads/MediationADHandler.h"
#include "game/ads/SDKManager.h"
#include "game/fx/EffectPools.h"
#include "game/run/CameraControl.h"
#include "game/run/InputManager.h"
#include "game/run/MainPlayer.h"
#include "game/run/RunTestScene.h"
#include "game/run/RunVenom.h"
#include "game/tentacles/AttackPlayer.h"
#include "game/ui/labels/Tip.h"
#include "game/ui/labels/UITipFollow.h"
#include "game/ui/panels/MainPanel.h"
#include "game/ui/panels/SettingPanel.h"
#include "game/ui/panels/SkinPanel.h"
#include "game/ui/widgets/BaseItemCom.h"
#include "game/ui/widgets/FreeItemCom.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <string>
#include <vector>

using namespace game;

namespace {

class MainPanelTest : public testing_ui::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        EvtDispatcher::AddListener(Events::OnMoneyChange, EvtHandler::Bind(this, &moneyEvents, [this](EvtParams) { ++moneyEvents; }));
        EvtDispatcher::AddListener(Events::OnCurrencyChange,
                                   EvtHandler::Bind(this, &currencyEvents, [this](EvtParams) { ++currencyEvents; }));
    }
    void TearDown() override {
        IFreeUpgrades::Inst = nullptr;
        BaseVenom::SkinResources = nullptr;
        UiTest::TearDown();
    }
    // Runs frames until the facade has a video ready (at most 5 s).
    bool VideoReady() {
        for (int i = 0; i < 300 && !SDKManager::Inst()->IsRewardADReady(); ++i) Frame();
        return SDKManager::Inst()->IsRewardADReady();
    }
    // The run scene with the runner's real bodies.
    RunTestScene BuildRun() {
        RunTestSceneOptions options;
        options.resources = resources.get();
        return BuildRunTestScene(*world, options);
    }
    // Whether an attack form (0 main, 1 double, 2 triple) is shown and punching.
    static bool Punching(const RunTestScene& run, size_t form) {
        const AttackPlayer* a = run.attackPlayers.at(form);
        return a && a->GetGameObject().IsActiveSelf() && a->IsPlay;
    }
    MainPanel* Open() {
        MainPanel* panel = root->Add<MainPanel>();
        EXPECT_NE(nullptr, panel);
        Frame();
        return panel;
    }
    static bool Shown(engine::Component* c) { return c && c->GetGameObject().IsActiveSelf(); }
    static bool Shown(engine::Transform* t) { return t && t->GetGameObject().IsActiveSelf(); }
    static std::string TextOf(engine::Transform* t, std::string_view path) {
        engine::Transform* c = t->Find(path);
        return c ? c->GetGameObject().GetComponent<engine::ui::Text>()->GetText() : "<missing>";
    }
    static engine::Vec2 CanvasPos(engine::Transform* t) {
        return t->GetGameObject().GetComponent<engine::ui::RectTransform>()->CanvasPosition();
    }
    // The flying icons of a template currently out of the pool under the top bar.
    static std::vector<engine::Transform*> Flying(MainPanel& panel, std::string_view name) {
        std::vector<engine::Transform*> out;
        for (engine::Transform* c : panel.Top->Children())
            if (c->GetGameObject().IsActiveSelf() && c->GetGameObject().Name().starts_with(name)) out.push_back(c);
        return out;
    }

    int moneyEvents = 0;
    int currencyEvents = 0;
};

TEST_F(MainPanelTest, SetMoneyAndSetCurrencyChangeTheWorldRaiseTheirEventAndShowTheShortFormat) {
    World().Money(100);
    World().Currency(0);
    MainPanel* panel = Open();
    EXPECT_EQ("100", panel->MoneyTxt->GetText());
    EXPECT_EQ("0", panel->CurrencyTxt->GetText());

    panel->SetMoney(1400);
    EXPECT_FLOAT_EQ(1500, World().Money());
    EXPECT_EQ("1.50K", panel->MoneyTxt->GetText());
    EXPECT_EQ(1, moneyEvents);
    EXPECT_EQ(0, currencyEvents);

    panel->SetMoney(-1250);  // paying lowers the counter and still raises the event
    EXPECT_FLOAT_EQ(250, World().Money());
    EXPECT_EQ("250", panel->MoneyTxt->GetText());
    EXPECT_EQ(2, moneyEvents);

    panel->SetCurrency(2'000'000);
    EXPECT_FLOAT_EQ(2'000'000, World().Currency());
    EXPECT_EQ("2.00m", panel->CurrencyTxt->GetText());
    EXPECT_EQ(1, currencyEvents);
    EXPECT_EQ(2, moneyEvents);

    // Without an open panel the change still reaches the world and the bus.
    root->Close<MainPanel>();
    Frame();
    MainPanel::ChangeMoney(-50);
    EXPECT_FLOAT_EQ(200, World().Money());
    EXPECT_EQ(3, moneyEvents);
}

TEST_F(MainPanelTest, InitShowsTheLevelTitleTheCardsTheLevelDotsAndHomeAndHidesTheClones) {
    DataContral::playerData->Level = 7;  // shown as 8; dot 2 of 5 is the current one
    MainPanel* panel = Open();
    const std::string level = engine::Localization::Global().Get("General/Level");
    EXPECT_EQ(level + " 8", TextOf(panel->Level, "Title"));
    ASSERT_TRUE(panel->Num && panel->Speed);
    EXPECT_EQ(&World().Level, panel->Num->ItemModel);
    EXPECT_EQ(&World().Speed, panel->Speed->ItemModel);
    EXPECT_EQ(level + " " + std::to_string(World().Level.LV() + 1), panel->Num->LvTxt->GetText());
    EXPECT_TRUE(Shown(panel->HomeBtn)) << "the free world is open from the third level on";
    EXPECT_FALSE(Shown(panel->DoubleButton));
    EXPECT_FALSE(Shown(panel->TripleButton));

    engine::Transform* list = panel->GetGameObject().GetTransform().Find("Buttom/Levels/List");
    ASSERT_EQ(5, list->ChildCount());
    const int expected[5] = {1, 1, 2, 0, 0};  // passed, passed, current, to come, to come
    for (int k = 0; k < 5; ++k) {
        const auto& faces = list->Children()[size_t(k)]->Children();
        for (int f = 0; f < 3; ++f) EXPECT_EQ(f == expected[k], faces[size_t(f)]->GetGameObject().IsActiveSelf()) << k << "/" << f;
    }
}

TEST_F(MainPanelTest, WithATestLevelTheTitleNamesTheLevelPlayedNotTheSavedOne) {
    DataContral::playerData->Level = 7;
    DataContral::TestLv = 3;  // --level 3
    MainPanel* panel = Open();
    DataContral::TestLv = -1;
    EXPECT_EQ(engine::Localization::Global().Get("General/Level") + " 3", TextOf(panel->Level, "Title"));
}

TEST_F(MainPanelTest, ArmModelBarFillsTowardTheNextModelAndStopsAtTheLastOne) {
    struct Case {
        int level;
        int maxHand;
        float fill;
        const char* start;
        const char* end;
    };
    const Case cases[] = {{250, 5, 0.5f, "200", "300"}, {700, 5, 1.0f, "500", "600"}, {0, 5, 0.0f, "0", "100"}};
    MainPanel* panel = Open();
    RunTestScene run = BuildRun();
    for (const Case& c : cases) {
        run.player->Level = c.level;
        World().MaxHandIndex(c.maxHand);
        panel->RefreshWeaponPro();
        auto* fill = panel->WeaponPro->Find("WeaponValue")->GetGameObject().GetComponent<engine::ui::Image>();
        EXPECT_FLOAT_EQ(c.fill, fill->FillAmount()) << c.level;
        EXPECT_EQ(c.start, TextOf(panel->WeaponPro, "Start/Value")) << c.level;
        EXPECT_EQ(c.end, TextOf(panel->WeaponPro, "End/Value")) << c.level;
    }
}

TEST_F(MainPanelTest, TopBarOrderFollowsThePanelLayerAndShowTopLiftsItAboveEverything) {
    MainPanel* panel = Open();
    auto* canvas = panel->Top->GetGameObject().GetComponent<engine::ui::Canvas>();
    Seconds(0.15f);  // InitTop runs 0.1 s after Init
    const int layer = panel->GetCurrentSortLayer();
    EXPECT_EQ(layer + 1, canvas->sortingOrder);
    panel->ShowTop();
    panel->ShowTop();
    EXPECT_EQ(MainPanel::TopOrder, canvas->sortingOrder);
    EXPECT_FALSE(Shown(panel->SettingBtn));
    panel->HideTop();
    EXPECT_EQ(layer, canvas->sortingOrder);  // the panel's own layer, not layer + 1
    EXPECT_TRUE(Shown(panel->SettingBtn));
}

TEST_F(MainPanelTest, ButtonsStartTheRunOpenSettingsAndShowComingSoonForScreensNotInTheGame) {
    DataContral::playerData->Level = MainPanel::FreeWorldOpenLevel - 1;
    MainPanel* panel = Open();
    EXPECT_FALSE(Shown(panel->HomeBtn)) << "no way into the free world before the third level";
    EXPECT_FALSE(Shown(panel->ComingSoon));
    panel->SkinBtn->Click();
    EXPECT_NE(nullptr, root->Get<SkinPanel>());
    EXPECT_FALSE(Shown(panel->ComingSoon));
    root->Close<SkinPanel>();
    Frame();

    // Home with no free world to go to: the flag clears, the note shows
    // for a while.
    DataContral::playerData->ShowBoss = true;
    panel->HomeBtnCB();
    EXPECT_FALSE(DataContral::playerData->ShowBoss);
    EXPECT_TRUE(Shown(panel->ComingSoon));
    Seconds(MainPanel::ComingSoonSeconds + 0.1f);
    EXPECT_FALSE(Shown(panel->ComingSoon));
    EXPECT_TRUE(Shown(panel->ButtomTra));

    RunTestScene run = BuildRun();
    run.inputManager->SetReady(false);
    panel->StartBtn->Click();
    EXPECT_EQ(game::CameraAnglePreset::Tentacles, run.camera->m_CameraAnglePreset);  // the level has started
    EXPECT_TRUE(run.inputManager->IsReady);
    EXPECT_FALSE(Shown(panel->ButtomTra));

    panel->SettingBtn->Click();
    EXPECT_NE(nullptr, root->Get<SettingPanel>());
}

// Device play on the main screen: the hold button is the finger on Play, a controller's
// start button is the settings button; each works only while the player could tap it.
TEST_F(MainPanelTest, HoldTapsPlayAndControllerStartOpensTheSettingsWhileTheyShow) {
    MainPanel* panel = Open();
    RunTestScene run = BuildRun();
    run.inputManager->SetReady(false);
    engine::Input* input = run.input;
    Seconds(0.15f);
    root->Add<SettingPanel>();  // over the main screen: Play is covered
    input->ScriptKeyPress(world->GetTime().frameCount + 1, "space");
    Frame(3);
    EXPECT_FALSE(run.inputManager->IsReady);
    root->Close<SettingPanel>();
    Frame(2);
    input->ScriptPadPress(world->GetTime().frameCount + 1, "a", 10);
    Frame(3);
    EXPECT_TRUE(run.inputManager->IsReady) << "the level has started";
    EXPECT_FALSE(Shown(panel->ButtomTra));

    panel->ShowTop();  // the top bar over a screen that hides the settings button
    input->ScriptPadPress(world->GetTime().frameCount + 1, "start");
    Frame(3);
    EXPECT_EQ(nullptr, root->Get<SettingPanel>());
    panel->HideTop();
    input->ScriptPadPress(world->GetTime().frameCount + 1, "start");
    Frame(3);
    EXPECT_NE(nullptr, root->Get<SettingPanel>());
}

TEST_F(MainPanelTest, CloneButtonsGrantTheirCloneOnlyForAWatchedVideo) {
    MainPanel* panel = Open();
    RunTestScene run = BuildRun();
    ASSERT_TRUE(VideoReady());
    ASSERT_FALSE(Punching(run, 1));
    panel->ShowDoubleButton();  // as the runner does at the attack switch
    Frame();
    ASSERT_TRUE(Shown(panel->DoubleButton));
    ASSERT_TRUE(panel->DoubleButton->IsInteractableSelf());  // a video is ready

    panel->DoubleButton->Click();
    EXPECT_FALSE(Punching(run, 1));  // nothing before the video has been watched
    Seconds(2.0f);
    EXPECT_TRUE(Punching(run, 1));
    EXPECT_FALSE(Shown(panel->DoubleButton));
    EXPECT_TRUE(Shown(panel->TripleButton));

    ASSERT_TRUE(VideoReady());
    EXPECT_FALSE(Punching(run, 2));
    panel->TripleButton->Click();
    Seconds(2.0f);
    EXPECT_TRUE(Punching(run, 2));
    EXPECT_FALSE(Shown(panel->TripleButton));
}

// Once the run has ended a clone would punch nothing: its offer goes with the run.
TEST_F(MainPanelTest, TheCloneOffersGoWhenTheRunEnds) {
    MainPanel* panel = Open();
    RunTestScene run = BuildRun();
    panel->ChangeToDouble();  // the attack switch grants the double; the triple is offered
    Frame();
    ASSERT_TRUE(Shown(panel->TripleButton));
    run.player->Finish(true);
    Frame();
    EXPECT_FALSE(Shown(panel->TripleButton));
    EXPECT_FALSE(Shown(panel->DoubleButton));
}

TEST_F(MainPanelTest, TheRunnerAndTheCourseReachTheOpenPanel) {
    World().Money(0);
    MainPanel* panel = Open();
    RunTestScene run = BuildRun();  // its Init takes the level tip
    EXPECT_EQ(&panel->LVTip->GetGameObject(), run.player->UITip.Get());
    EXPECT_TRUE(Shown(panel->LVTip));
    run.player->AdjustNum(BaseDoorType::Diamond, 35);  // a diamond gate
    EXPECT_FLOAT_EQ(35, World().Money());
    EXPECT_EQ("35", panel->MoneyTxt->GetText());
    EXPECT_EQ(1, moneyEvents);
    run.player->Level = 150;
    run.player->RefreshValue(false);
    EXPECT_EQ("100", TextOf(panel->WeaponPro, "Start/Value"));
    // The tip under the runner follows its level, as a gate changes it.
    run.player->AdjustNum(BaseDoorType::Level, 7);
    EXPECT_EQ("157", TextOf(&panel->LVTip->GetGameObject().GetTransform(), "Num"));

    // A double pickup on the course switches the panel to its triple offer.
    panel->ShowDoubleButton();
    engine::GameObject& pickup = world->CreateObject("Double");
    pickup.AddComponent<engine::BoxCollider>(engine::Vec3(1), true);
    pickup.AddComponent<TriggerItem>().ItemType = TriggerType::Double;
    pickup.GetComponent<TriggerItem>()->OnTriggerEnter(*run.player->GetComponent<engine::CapsuleCollider>());
    EXPECT_FALSE(Shown(panel->DoubleButton));
    EXPECT_TRUE(Shown(panel->TripleButton));
}

// The runner's Init takes the level tip (following the runner, offset downward) and shows its
// level there; the attack switch and a boss level's start offer the double clone.
TEST_F(MainPanelTest, TheRunnerTakesTheLevelTipAndShowsTheCloneOffers) {
    MainPanel* panel = Open();
    RunTestScene run = BuildRun();
    ASSERT_EQ(&panel->LVTip->GetGameObject(), run.player->UITip.Get());
    EXPECT_EQ(&run.player->GetGameObject(), panel->LVTip->Target.Get());
    EXPECT_EQ(engine::Vec3(0, -1, 0), panel->LVTip->Offset);
    EXPECT_EQ(std::to_string(run.player->Level), TextOf(&panel->LVTip->GetTransform(), "Num"));

    // The attack switch shows the double offer and at once turns it into the triple one,
    // with the double clone running.
    ASSERT_FALSE(Punching(run, 1));
    run.StartPlay();
    run.player->Change();
    EXPECT_FALSE(Shown(panel->DoubleButton));
    EXPECT_TRUE(Shown(panel->TripleButton));
    EXPECT_TRUE(Punching(run, 1));

    // A boss level's start shows the double offer.
    panel->TripleButton->GetGameObject().SetActive(false);
    run.player->Init(true);
    run.player->GameStart();
    EXPECT_TRUE(Shown(panel->DoubleButton));
}

// A level drop shows a red "AttackTip" reading the drop over "Level" and punches the level
// tip, which settles back to its scale; a gain shows no tip.
TEST_F(MainPanelTest, LevelDropShowsARedTipAndPunchesTheLevelTip) {
    MainPanel* panel = Open();
    RunTestScene run = BuildRun();  // its Init takes the level tip
    MainPlayer* player = run.player;
    engine::Transform& tip = panel->LVTip->GetTransform();
    engine::ObjectPool* effects = VFX::pool.Get();
    ASSERT_NE(nullptr, effects);
    player->Level = 5;
    player->AdjustNum(BaseDoorType::Level, -10);
    EXPECT_EQ(effects->SpawnCount("AttackTip"), 1);
    std::vector<Tip*> shown;
    world->FindObjectsOfType(shown);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(&root->Root->GetTransform(), shown[0]->GetTransform().Parent());
    EXPECT_EQ(shown[0]->LocalH, 50.0f);
    ASSERT_NE(nullptr, shown[0]->TipTra);
    auto* label = shown[0]->TipTra->Children()[0]->GetGameObject().GetComponent<engine::ui::Text>();
    ASSERT_NE(nullptr, label);
    EXPECT_EQ(label->GetText(), "-10\nLevel");
    EXPECT_EQ(label->color, engine::Color(1, 0, 0, 1));
    EXPECT_EQ(TextOf(&tip, "Num"), "1");
    const engine::Vec3 scale = tip.LocalScale();
    Frame(6);
    EXPECT_NE(tip.LocalScale(), scale);
    player->AdjustNum(BaseDoorType::Level, 4);  // mid-punch: the new punch starts from its own scale
    EXPECT_EQ(effects->SpawnCount("AttackTip"), 1);
    Frame(20);
    EXPECT_EQ(tip.LocalScale(), scale);
    EXPECT_EQ(TextOf(&tip, "Num"), "5");
}

// ---- fly animations ----

TEST_F(MainPanelTest, ShowMoneyShowsTheTipFliesFifteenCoinsAndAddsTheAmountOnceAfterTheyArrive) {
    World().Money(0);
    MainPanel* panel = Open();
    const engine::Vec3 from(540, 960, 0);
    panel->ShowMoney(from, 250, true);
    auto tips = Flying(*panel, "UITip");
    ASSERT_EQ(1u, tips.size());
    EXPECT_EQ("$ 250", TextOf(tips[0], "Tip/Text"));

    size_t most = 0;
    bool punched = false;
    for (int f = 0; f < 64; ++f) {  // 1.07 s: every coin has taken off, the first has landed, none is paid
        Frame();
        most = std::max(most, Flying(*panel, "MoneyIcon").size());
        punched = punched || std::fabs(panel->CoinIconTra->LocalScale().x - 1.0f) > 1e-3f;
    }
    EXPECT_EQ(size_t(MainPanel::BurstCount), most);
    EXPECT_TRUE(punched);  // the first coin to land punches the counter
    EXPECT_FLOAT_EQ(0, World().Money());
    EXPECT_EQ(0, moneyEvents);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(250, World().Money());
    EXPECT_EQ("250", panel->MoneyTxt->GetText());
    EXPECT_EQ(1, moneyEvents);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(250, World().Money());  // once
    EXPECT_TRUE(Flying(*panel, "MoneyIcon").empty());  // all back in the pool
    EXPECT_FLOAT_EQ(1.0f, panel->CoinIconTra->LocalScale().x);
}

TEST_F(MainPanelTest, ASingleCoinFliesIntoTheCounterAndAddsNothing) {
    World().Money(10);
    MainPanel* panel = Open();
    const engine::Vec2 target = CanvasPos(panel->CoinIconTra);
    const engine::Vec3 from(300, 800, 0);
    panel->ShowMoneyTra(from);
    ASSERT_EQ(1u, Flying(*panel, "MoneyIcon").size());
    float closest = 1e9f;
    float start = -1;
    for (int f = 0; f < 40; ++f) {
        Frame();
        auto icons = Flying(*panel, "MoneyIcon");
        if (icons.empty()) break;
        const float d = glm::length(CanvasPos(icons[0]) - target);
        if (start < 0) start = d;
        closest = std::min(closest, d);
    }
    EXPECT_GT(start, 200.0f);
    EXPECT_LT(closest, 20.0f);  // it ends at the counter
    EXPECT_TRUE(Flying(*panel, "MoneyIcon").empty());
    EXPECT_FLOAT_EQ(10, World().Money());
    EXPECT_EQ(0, moneyEvents);
}

TEST_F(MainPanelTest, ABurstPaysDiamondsWithOnlyBlowAndNothingOnceThePanelIsClosed) {
    World().Currency(0);
    MainPanel* panel = Open();
    panel->CreateCurrencyEffect(engine::Vec3(500, 900, 0), 30, panel->CurrencyIconTra, true);
    Frame(3);
    EXPECT_TRUE(Flying(*panel, "CurrencyIcon").empty());  // only the payout, no icons
    Seconds(1.2f);
    EXPECT_FLOAT_EQ(30, World().Currency());
    EXPECT_EQ(1, currencyEvents);

    panel->ShowCurrency(engine::Vec3(500, 900, 0), 40);
    Seconds(0.2f);
    root->Close<MainPanel>();
    Seconds(1.5f);
    EXPECT_FLOAT_EQ(30, World().Currency());
    EXPECT_EQ(1, currencyEvents);
}

// ---- upgrade cards ----

class ItemCardTest : public MainPanelTest {
protected:
    // The level card of the main panel, with money `offset` away from the price.
    BaseItemCom& LevelCard(float offset) {
        panel = Open();
        price = World().Level.Consume();
        World().Money(price + offset);
        panel->SetMoney(0);  // redraw through the bus, as any money change does
        return *panel->Num;
    }
    MainPanel* panel = nullptr;
    float price = 0;
};

TEST_F(ItemCardTest, MoneyEqualToThePriceBuysOneLevelAndRedrawsPriceAndLevel) {
    BaseItemCom& card = LevelCard(0);
    const int lv = World().Level.LV();
    EXPECT_TRUE(card.Btn->IsInteractableSelf());
    EXPECT_TRUE(card.Show->IsInteractableSelf());
    EXPECT_FALSE(Shown(card.ADButton));
    EXPECT_EQ(UIRoot::GetNumStr(price, 0), card.ConsumeTxt->GetText());

    card.Btn->Click();
    EXPECT_EQ(lv + 1, World().Level.LV());
    EXPECT_FLOAT_EQ(0, World().Money());
    EXPECT_EQ("0", panel->MoneyTxt->GetText());
    EXPECT_EQ(UIRoot::GetNumStr(World().Level.Consume(), 0), card.ConsumeTxt->GetText());
    EXPECT_EQ(engine::Localization::Global().Get("General/Level") + " " + std::to_string(lv + 2), card.LvTxt->GetText());
    EXPECT_FALSE(card.Btn->IsInteractableSelf());  // the next level costs more than nothing
    EXPECT_TRUE(Shown(card.ADButton));
}

TEST_F(ItemCardTest, OneUnitShortOffersTheVideoWhichGrantsALevelAndSuppressesTheOfferFor30Seconds) {
    BaseItemCom& card = LevelCard(-1);
    RunTestScene run = BuildRun();
    ASSERT_TRUE(VideoReady());
    const int lv = World().Level.LV();
    const float money = World().Money();
    EXPECT_FALSE(card.Btn->IsInteractableSelf());
    card.Btn->Click();  // not interactable: nothing bought
    EXPECT_EQ(lv, World().Level.LV());
    ASSERT_TRUE(Shown(card.ADButton));

    const int runnerLevel = run.player->Level;
    card.ADButton->Click();
    EXPECT_EQ(lv, World().Level.LV());  // granted only once the video has been watched
    for (int f = 0; f < 300 && World().Level.LV() == lv; ++f) Frame();
    ASSERT_EQ(lv + 1, World().Level.LV());
    EXPECT_FLOAT_EQ(money, World().Money());  // free
    EXPECT_NE(runnerLevel, run.player->Level);  // the runner took the new level
    EXPECT_FALSE(Shown(card.ADButton));
    EXPECT_FALSE(card.ShowAD);

    Seconds(29.5f);
    panel->SetMoney(0);  // still unaffordable, still suppressed
    EXPECT_FALSE(Shown(card.ADButton));
    Seconds(0.6f);
    EXPECT_TRUE(card.ShowAD);
    Frame();
    EXPECT_TRUE(Shown(card.ADButton));
    panel->SetMoney(World().Level.Consume());  // affordable again: the offer goes
    EXPECT_FALSE(Shown(card.ADButton));
    EXPECT_TRUE(card.Btn->IsInteractableSelf());
}

// The pause after an ad upgrade is a deadline: a card hidden through it (the bottom bar
// goes away when the run starts) gets its offer back when shown again, not never.
TEST_F(ItemCardTest, AnOfferPausedWhileTheCardWasHiddenReturnsOnTime) {
    BaseItemCom& card = LevelCard(-1);
    ASSERT_TRUE(VideoReady());
    const int lv = World().Level.LV();
    card.ADButton->Click();
    for (int f = 0; f < 300 && World().Level.LV() == lv; ++f) Frame();
    ASSERT_EQ(lv + 1, World().Level.LV());
    ASSERT_FALSE(card.ShowAD);

    panel->HideButtom();
    Seconds(10.0f);
    panel->ShowButtom();  // shown again inside the pause: still suppressed
    Frame();
    EXPECT_FALSE(card.ShowAD);
    EXPECT_FALSE(Shown(card.ADButton));
    panel->HideButtom();
    Seconds(25.0f);  // the pause ends while hidden
    panel->ShowButtom();
    Frame(2);
    EXPECT_TRUE(card.ShowAD);
    EXPECT_TRUE(Shown(card.ADButton));
}

TEST_F(ItemCardTest, AtTheMaximumLevelTheCardShowsMaxAndOffersNothing) {
    World().Speed.LV(World().Speed.MaxLv());
    panel = Open();
    World().Money(1e9f);
    panel->SetMoney(0);
    BaseItemCom& card = *panel->Speed;
    EXPECT_EQ("MAX", card.ConsumeTxt->GetText());
    EXPECT_FALSE(card.Btn->IsInteractableSelf());
    EXPECT_FALSE(Shown(card.ADButton));
    card.AddLV(true);
    EXPECT_EQ(World().Speed.MaxLv(), World().Speed.LV());
    EXPECT_FLOAT_EQ(1e9f, World().Money());
}

TEST_F(ItemCardTest, AFreeWorldCardPaysDiamondsShowsItsLevelAsSavedAndAdjustsTheCreature) {
    panel = Open();
    engine::InstantiateOptions options;
    options.parent = &panel->GetGameObject().GetTransform();
    engine::ContentErrors errors;
    engine::GameObject* object = resources->Instantiate("UI/Widgets/FreeItemCom", options, errors);
    ASSERT_NE(nullptr, object);
    auto* card = object->GetComponent<FreeItemCom>();
    struct Upgrades : IFreeUpgrades {
        std::vector<int> adjusts;
        void RefreshCapacity() override {}
        void PlayUpgradeEffect() override {}
        void AdjustNum(int num) override { adjusts.push_back(num); }
    } upgrades;
    IFreeUpgrades::Inst = &upgrades;
    std::vector<int>& adjusts = upgrades.adjusts;

    FreeItemModel& attack = World().Attack;
    World().Currency(attack.Consume());
    card->Init(&attack);
    const int lv = attack.LV();
    EXPECT_EQ("<size=20><color=white>lv </color></size>" + std::to_string(lv), card->LvTxt->GetText());
    EXPECT_EQ(attack.ValueStr(), card->InfoTxt->GetText());
    EXPECT_TRUE(card->Btn->IsInteractableSelf());
    card->Btn->Click();
    EXPECT_EQ(lv + 1, attack.LV());
    EXPECT_FLOAT_EQ(0, World().Currency());
    EXPECT_EQ(1, currencyEvents);
    EXPECT_EQ(std::vector<int>{Const::OnceUpNum}, adjusts);  // two tentacles per level
    EXPECT_EQ("<size=20><color=white>lv </color></size>" + std::to_string(lv + 1), card->LvTxt->GetText());
}

}  // namespace

namespace {

class NoVideoTest : public ItemCardTest {
protected:
    void SetUp() override {
        adMode = engine::AdMode::Never;
        ItemCardTest::SetUp();
    }
};

TEST_F(NoVideoTest, WithoutAVideoTheOfferShowsButGrantsNothing) {
    BaseItemCom& card = LevelCard(-1);
    const int lv = World().Level.LV();
    Seconds(1.0f);
    ASSERT_TRUE(Shown(card.ADButton));
    EXPECT_FALSE(card.ADButton->IsInteractableSelf());
    card.ADButtonCB();  // pressed anyway
    Seconds(2.0f);
    EXPECT_EQ(lv, World().Level.LV());
    EXPECT_TRUE(card.ShowAD);
    EXPECT_TRUE(Shown(card.ADButton));
}

}  // namespace
