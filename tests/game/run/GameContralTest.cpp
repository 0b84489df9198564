// The level controller over the shipped maps and interface: map choice, set-up, the offer
// panel from the third level on, the run's start and end with their analytics reports, and
// the level-end hand-over 1.5 seconds after the end.
#include "engine/assets/ObjectPool.h"
#include "engine/input/Input.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/AnalyticsCounters.h"
#include "game/ads/MediationADHandler.h"
#include "game/ads/SDKManager.h"
#include "game/course/DNAMachine.h"
#include "game/course/Door.h"
#include "game/course/Gates.h"
#include "game/course/TriggerItem.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/foundation/ToolManager.h"
#include "game/fx/EffectPools.h"
#include "game/fx/ParticleDestroySelf.h"
#include "engine/physics/Collider.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Image.h"
#include "game/run/AIPlayer.h"
#include "game/run/CameraControl.h"
#include "game/run/GameContral.h"
#include "game/run/MainPlayer.h"
#include "game/run/RunTestScene.h"
#include "game/run/RunVenom.h"
#include "game/ui/labels/Tip.h"
#include "game/ui/panels/FinishPanels.h"
#include "game/ui/panels/MainPanel.h"
#include "game/ui/panels/NewColorPanel.h"
#include "game/ui/panels/SettingPanel.h"
#include "tests/game/ads/AdsFixture.h"
#include "tests/game/ui/UiFixture.h"

#include <string>
#include <vector>

using namespace game;

namespace {

// Stands in for a DNA machine or an item.

class GameContralTest : public testing_ui::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        services = engine::InstallServices(*world, testing_ads::QuickServices());
        engine::GameObject& sdkObject = world->CreateObject("SDKManager");
        sdkObject.AddComponent<MediationADHandler>();
        sdk = &sdkObject.AddComponent<SDKManager>();
        sdkObject.AddComponent<AnalyticsCounters>();
        sdk->Init();
    }
    void TearDown() override {
        BaseVenom::SkinResources = nullptr;
        UiTest::TearDown();
        DataContral::TestLv = -1;
    }

    // The run scene with its controller (on its "GameContral" object) switched on: it starts
    // on the next frame.
    void Open(int savedLevel, int testLv = -1) {
        DataContral::playerData->Level = savedLevel;
        DataContral::TestLv = testLv;
        RunTestSceneOptions options;
        options.init = false;  // the controller initialises the runner and the camera
        options.screenWidth = 540;
        options.screenHeight = 960;
        options.resources = resources.get();
        scene = BuildRunTestScene(*world, options);
        contral = scene.contral;
        contral->SetEnabled(true);
        Frame();
    }
    MainPanel* Panel() const { return root->Get<MainPanel>(); }
    // The live pooled copy of a template, by the component it carries.
    template <typename T>
    T* Spawned(const std::string& name) const {
        std::vector<T*> found;
        world->FindObjectsOfType(found);
        for (T* c : found)
            if (c->GetGameObject().Name() == name) return c;
        return nullptr;
    }
    bool StartShown() const { return Panel() && Panel()->StartBtn->GetGameObject().IsActiveSelf(); }
    bool AnalyticsHas(const std::string& a, const std::string& b) const {
        for (const std::string& l : services.analyticsLog->RecentLines())
            if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) return true;
        return false;
    }

    engine::InstalledServices services;
    SDKManager* sdk = nullptr;
    RunTestScene scene;
    GameContral* contral = nullptr;
};

TEST(GameContralMap, MapNumberFollowsTheSavedLevelThenCyclesTwelveToFortyOne) {
    struct Case {
        int level, testLv, map;
    };
    const Case cases[] = {{0, -1, 1},  {1, -1, 2},   {40, -1, 41}, {41, -1, 12}, {42, -1, 13},
                          {70, -1, 41}, {71, -1, 12}, {100, -1, 41}, {0, 7, 7},   {55, 7, 7}};
    for (const Case& c : cases)
        EXPECT_EQ(c.map, GameContral::MapNumber(c.level, c.testLv)) << "level " << c.level << ", TestLv " << c.testLv;
}

TEST_F(GameContralTest, InitBuildsTheChosenMapOpensTheMainPanelAndSetsUpRunnerAndCamera) {
    // Entry (number - 1) of the name list decides the template.
    struct Case {
        int level, testLv;
        const char* map;
    };
    const Case cases[] = {{0, -1, "Map1"}, {41, -1, "Map2"}, {70, -1, "Map3"}, {41, 3, "Map3"}};
    DataContral::Config.LVMapNameList.assign(41, "Map1");
    DataContral::Config.LVMapNameList[11] = "Map2";  // map 12
    DataContral::Config.LVMapNameList[40] = "Map3";  // map 41
    DataContral::Config.LVMapNameList[2] = "Map3";   // map 3
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("level ") + std::to_string(c.level) + ", TestLv " + std::to_string(c.testLv));
        Open(c.level, c.testLv);
        ASSERT_EQ(contral, GameContral::Inst);
        ASSERT_NE(nullptr, contral->Map);
        EXPECT_EQ(c.map, contral->Map->Name());
        EXPECT_TRUE(contral->IsReady);
        EXPECT_FALSE(contral->IsBossLevel);
        // Every gate under the map is in the level's list, which the gates read.
        std::vector<Door*> doors;
        contral->Map->GetComponentsInChildren(doors, true);
        EXPECT_FALSE(doors.empty());
        EXPECT_EQ(doors, contral->Doors);
        world->Destroy(*contral->Map);
        world->Destroy(*scene.controller);
        Frame();
        EXPECT_EQ(nullptr, GameContral::Inst);
    }
    // The last level's panel and runner.
    Open(0);
    EXPECT_NE(nullptr, Panel());
    EXPECT_EQ(contral->player, scene.player);
    EXPECT_EQ(scene.player, GameContral::RunLevelPlayer());
    EXPECT_EQ(2u, contral->AIs.size());  // the map's rivals
    ASSERT_NE(nullptr, scene.runVenom);
    EXPECT_TRUE(scene.runVenom->IsInit);  // the runner's Init reached its body
    EXPECT_EQ(scene.runVenom->InitNum, contral->player->Level / 5);
    EXPECT_EQ(contral->player->Level, DataContral::CurrentWorld()->GetInitLevel());
    EXPECT_EQ(CameraAnglePreset::Start, scene.camera->m_CameraAnglePreset);
    // The main panel's level tip under the runner reads the run's level.
    engine::GameObject* tip = contral->player->UITip.Get();
    ASSERT_NE(nullptr, tip);
    engine::GameObject* num = tip->Find("Num");
    ASSERT_NE(nullptr, num);
    ASSERT_NE(nullptr, num->GetComponent<engine::ui::Text>());
    EXPECT_EQ(std::to_string(contral->player->Level), num->GetComponent<engine::ui::Text>()->GetText());
}

TEST_F(GameContralTest, AMissingMapIsReportedAndTheLevelStillOpensAndAnEmptyListReadsTheShippedOne) {
    DataContral::Config.LVMapNameList = {"Map1", "NoSuchMap"};
    Open(1);
    EXPECT_EQ(nullptr, contral->Map);
    EXPECT_TRUE(contral->Doors.empty());
    EXPECT_TRUE(contral->IsReady);
    EXPECT_NE(nullptr, Panel());
    Open(5);  // map 6: past the end of the list
    EXPECT_EQ(nullptr, contral->Map);
    EXPECT_TRUE(contral->IsReady);
    // Without any list (the scene started without the boot) the shipped record is read.
    DataContral::Config.LVMapNameList.clear();
    Open(0);
    ASSERT_NE(nullptr, contral->Map);
    EXPECT_EQ(testing_foundation::ShippedResources().LVMapNameList[0], contral->Map->Name());
}

TEST_F(GameContralTest, OfferPanelIsQueuedFromTheThirdLevelOnly) {
    for (int level : {0, 1}) {
        Open(level);
        EXPECT_TRUE(StartShown()) << level;
        Seconds(2.0f);
        EXPECT_EQ(0u, root->BackEvtCount()) << level;
        world->Destroy(*scene.controller);
        root->Close<MainPanel>();
        Frame();
    }
    // Level 2: Start hidden at once, the offer queued 1.5 seconds later while a panel covers
    // the main screen; Start stays hidden for the offer panel to bring back.
    Open(2);
    EXPECT_FALSE(StartShown());
    ASSERT_NE(nullptr, root->Add<SettingPanel>());
    Seconds(1.4f);
    EXPECT_EQ(0u, root->BackEvtCount());
    Seconds(0.2f);
    EXPECT_EQ(1u, root->BackEvtCount());
    EXPECT_FALSE(StartShown());
}

TEST_F(GameContralTest, TheQueuedOfferOpensAndItsClosingGivesTheStartButtonBack) {
    Open(3);  // the main screen shows: the offer opens at once
    EXPECT_FALSE(StartShown());
    Seconds(1.6f);
    EXPECT_EQ(0u, root->BackEvtCount());
    ASSERT_EQ(2u, root->OpenCount());
    EXPECT_FALSE(StartShown());  // hidden while the offer is open
    root->OpenAt(1)->CloseBtnCB();
    Frame();
    EXPECT_TRUE(StartShown());
}

TEST_F(GameContralTest, StartButtonReportsTheShownLevelAndTheRunnerMovesWhileHeld) {
    Open(4);
    contral->PlayTime = 9;
    Panel()->StartBtnCB();  // the main panel's Start
    EXPECT_TRUE(AnalyticsHas("\"event\":\"level_started\"", "\"level\":5"));
    EXPECT_EQ(0, contral->PlayTime);
    EXPECT_EQ(CameraAnglePreset::Tentacles, scene.camera->m_CameraAnglePreset);
    EXPECT_EQ(1, DataContral::Player->GetEventNum("level_start", false));
    const float z0 = scene.player->GetTransform().Position().z;
    scene.input->Push(engine::InputEvent::Pointer(engine::InputEvent::Type::PointerDown, 270, 480));
    Frame(60);
    EXPECT_GT(scene.player->GetTransform().Position().z, z0 + 1.0f);
}

TEST_F(GameContralTest, StartPlayInitialisesTheMapsMachinesAndRecoloursTheMapsRivals) {
    Open(0);
    ASSERT_GE(contral->MachineList.size(), 1u);
    ASSERT_GE(contral->DNAItemList.size(), 1u);
    DNAMachine* first = contral->Machine();
    ASSERT_NE(nullptr, first);
    ASSERT_EQ(3u, first->DoorList.size());
    contral->StartPlay();
    // The gates carry the values of the world's machine stage, closed.
    const auto& stage = DataContral::Config.MachineData.at(0);
    for (size_t i = 0; i < 3; ++i) {
        OnlyNumDoor* gate = first->DoorList[i].Get();
        ASSERT_NE(nullptr, gate);
        EXPECT_EQ(stage[i], gate->Value);
        EXPECT_FALSE(gate->m_Collider.Get()->IsEnabled());
    }
    EXPECT_GT(contral->DNAItemList[0].Get()->Num, 0) << "the cluster took its strand set";
    // The map's rivals: signs red above the number given, green at or below it.
    ASSERT_EQ(2u, contral->AIs.size());
    for (int num : {0, 99}) {
        contral->RefreshAITipState(num);
        for (auto& ref : contral->AIs) {
            AIPlayer* rival = ref.Get();
            ASSERT_NE(nullptr, rival);
            ASSERT_NE(nullptr, rival->Sprite);
            EXPECT_EQ(num < rival->InitNum ? rival->Red : rival->Green, rival->Sprite->color) << num;
        }
    }
    while (contral->Machine()) contral->NextMachine();
    contral->NextMachine();  // nothing left: no effect
    EXPECT_EQ(nullptr, contral->Machine());
}

TEST_F(GameContralTest, FinishReportsTheEndUnlocksTheNextColourAndHandsOverAfterOneAndAHalfSeconds) {
    struct Case {
        bool win;
        int unlockColorIndex;
        bool showNewColor;
        int unlockedSkin;  // -1: none
    };
    const Case cases[] = {{true, 1, true, 1}, {true, 8, false, 8}, {false, 3, false, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.win ? "win" : "lose") + " with UnlockColorIndex " +
                     std::to_string(c.unlockColorIndex));
        NewPlayer();
        Info().UnlockColorIndex = c.unlockColorIndex;
        Open(6);
        contral->StartPlay();
        for (int i = 0; i < 3; ++i) EvtDispatcher::Trigger(Events::OnTimeChange);
        contral->Finish(c.win);
        EXPECT_EQ(3, contral->PlayTime);
        EXPECT_EQ(1, DataContral::Player->GetEventNum("level_finish", false));
        EXPECT_TRUE(AnalyticsHas("\"event\":\"level_completed\"", "\"level\":7"));
        EXPECT_TRUE(AnalyticsHas(c.win ? "\"event\":\"victory:7\"" : "\"event\":\"defeats:7\"", "design"));
        if (c.unlockedSkin >= 0) {
            EXPECT_TRUE(Info().SkinStates[size_t(c.unlockedSkin)]);
            EXPECT_EQ(c.unlockedSkin, Info().CurrentColorIndex);
        } else {
            EXPECT_EQ(c.unlockColorIndex, Info().UnlockColorIndex);
            EXPECT_EQ(0, Info().CurrentColorIndex);
        }
        EXPECT_EQ(6, DataContral::playerData->Level);  // advanced by the finish panel, not here
        Seconds(1.4f);
        EXPECT_EQ(nullptr, root->Get<NewColorPanel>());
        EXPECT_EQ(nullptr, root->Get<FristFinishPanel>());
        Seconds(0.2f);
        NewColorPanel* color = root->Get<NewColorPanel>();
        EXPECT_EQ(c.showNewColor, color != nullptr);
        EXPECT_EQ(c.showNewColor, root->Get<FristFinishPanel>() == nullptr);
        if (color) {  // initialised with the colour just unlocked
            engine::Transform* iconTra = color->GetTransform().Find("Root/Icon");
            auto* icon = iconTra ? iconTra->GetGameObject().GetComponent<engine::ui::Image>() : nullptr;
            ASSERT_NE(nullptr, icon);
            ASSERT_LT(size_t(c.unlockColorIndex), DataContral::Config.ColorIcons.size());
            ASSERT_NE(nullptr, icon->GetSprite());
            EXPECT_EQ(DataContral::Config.ColorIcons[size_t(c.unlockColorIndex)], icon->GetSprite()->name);
        }
        world->Destroy(*scene.controller);
        root->Close<MainPanel>();
        root->Close<NewColorPanel>();
        root->Close<FristFinishPanel>();
        Frame();
        // The clock no longer reaches a controller that is gone.
        EvtDispatcher::Trigger(Events::OnTimeChange);
    }
}

// A level drop shows the red "AttackTip" from the effects pool under the interface root,
// rising 50; the change to the attack form plays "Transform" 2 above the runner.
TEST_F(GameContralTest, TheRunnersTipAndEffectComeFromTheLevelsPools) {
    engine::GameObject& pools = world->CreateObject("VFX");  // as "Pools/VFX" places it
    pools.AddComponent<engine::ObjectPool>(*resources).m_PathPrefix = "Effects/";
    pools.AddComponent<VFX>();
    Open(0);
    MainPlayer& runner = *contral->player;
    runner.Level = 5;
    runner.AdjustNum(BaseDoorType::Level, -10);
    EXPECT_EQ(1, runner.Level);
    Tip* tip = Spawned<Tip>("AttackTip");
    ASSERT_NE(nullptr, tip);
    EXPECT_EQ(&root->Root->GetTransform(), tip->GetTransform().Parent());
    EXPECT_FLOAT_EQ(50.0f, tip->LocalH);
    ASSERT_NE(nullptr, tip->TipTra);
    auto* label = tip->TipTra->Children()[0]->GetGameObject().GetComponent<engine::ui::Text>();
    ASSERT_NE(nullptr, label);
    EXPECT_EQ("-10\nLevel", label->GetText());
    EXPECT_EQ(engine::Color(1, 0, 0, 1), label->color);

    runner.Change();
    auto* effect = Spawned<ParticleDestroySelf>("Transform");
    ASSERT_NE(nullptr, effect);
    EXPECT_NEAR(glm::distance(effect->GetTransform().Position(), runner.GetTransform().Position() + engine::Vec3(0, 2, 0)),
                0.0f, 1e-4f);
}

TEST_F(GameContralTest, TheWinTriggerEndsTheLevelThroughTheController) {
    Open(0);
    contral->StartPlay();
    engine::GameObject& item = world->CreateObject("Win");
    item.AddComponent<engine::BoxCollider>(engine::Vec3(6, 3, 0.5f), true);
    item.AddComponent<TriggerItem>().ItemType = TriggerType::Win;
    item.GetComponent<TriggerItem>()->OnTriggerEnter(*scene.player->GetComponent<engine::CapsuleCollider>());
    EXPECT_TRUE(AnalyticsHas("\"event\":\"victory:1\"", "design"));
    EXPECT_TRUE(scene.player->IsStop);
    Seconds(1.6f);
    EXPECT_NE(nullptr, root->Get<NewColorPanel>());  // a win: the new colour first
}

}  // namespace
