#include "tests/game/free/FreeFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/free/BuffMgr.h"
#include "game/free/panels/FreePanel.h"
#include "game/ui/labels/UITipFollow.h"

using namespace game;
using testing_free::FreeTest;

namespace {

bool Shown(engine::Component* c) { return c && c->GetGameObject().IsActiveSelf(); }
bool Shown(engine::Transform* t) { return t && t->GetGameObject().IsActiveSelf(); }

TEST(FreePanelGauge, CapacityMarkerSpansTheGaugeScaledToTheFinalCapacity) {
    struct Case {
        float value, finalValue, y;
    };
    const Case cases[] = {
        {40, 40, 133.5f},   // at the final capacity: the top end
        {0, 40, -133.5f},   // none: the bottom end
        {20, 40, 0.0f},
        {60, 40, 133.5f},   // a buffed value beyond the final one stays at the top
        {5, 0, -133.5f},    // no final value (a broken table): the bottom, not a division by 0
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(FreePanel::CapacityTipY(c.value, c.finalValue), c.y) << c.value << "/" << c.finalValue;
}

class FreePanelTest : public FreeTest {
protected:
    FreePanel* Panel() { return UIRoot::Inst ? UIRoot::Inst->Get<FreePanel>() : nullptr; }
};

TEST_F(FreePanelTest, OpensWithTheMapAndFollowsLoadProgressAndBuff) {
    ASSERT_TRUE(EnterFreeWorld());
    FreePanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(Shown(panel->Back));
    EXPECT_FALSE(Shown(panel->FullTra));
    EXPECT_TRUE(Shown(panel->Leave));

    // The marker shows the current capacity on the gauge of the final one.
    WorldModel& world = *DataContral::CurrentWorld();
    const float y = panel->CapacityTipImg->GetTransform().LocalPosition().y;
    EXPECT_FLOAT_EQ(y, FreePanel::CapacityTipY(world.Capacity.Value(), world.Capacity.FinalValue()));

    // Level progress: "LevelFinish" exactly at the target.
    const int target = Control().TargetNum();
    ASSERT_GT(target, 1);
    Free().EatAICount(target - 1);
    Tick();
    EXPECT_FALSE(Shown(panel->LevelFinishImg));
    EXPECT_NEAR(panel->LevelProgressImg->FillAmount(), float(target - 1) / float(target), 1e-5);
    Free().EatAICount(target);
    Tick();
    EXPECT_TRUE(Shown(panel->LevelFinishImg));
    EXPECT_EQ(panel->LevelScaleTxt->GetText(), std::to_string(target) + "/" + std::to_string(target));
    EXPECT_FLOAT_EQ(panel->LevelProgressImg->FillAmount(), 1.0f);

    // The capacity buff's badge shows while it runs, with its clock.
    auto buff = std::make_unique<BaseBuff>();
    buff->Name = "CapacityBuff";
    buff->duration = 60.0f;
    BuffMgr::Inst().AddBuff(std::move(buff));
    Tick();
    EXPECT_TRUE(Shown(panel->CapacityBuffImg));
    EXPECT_EQ(panel->BuffTimeTxt->GetText(), UIRoot::GetTimeStr(BuffMgr::Inst().GetBuff("CapacityBuff")->startTime));
    BuffMgr::Inst().StopAllBuff();
    Tick();
    EXPECT_FALSE(Shown(panel->CapacityBuffImg));
}

TEST_F(FreePanelTest, AnyTapHidesTheHintAndTheListSlidesInAndOut) {
    ASSERT_TRUE(EnterFreeWorld());
    ASSERT_TRUE(WaitLoadScreenGone());
    FreePanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(Shown(panel->ShowTutorial));
    Steer(1, 0, 0.1f);  // a finger on the joystick, not on the hint
    EXPECT_FALSE(Shown(panel->ShowTutorial));
    Stand(0.1f);

    EvtDispatcher::Trigger(Events::OnShowFreeItemList);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(panel->ItemsTra->GetTransform().LocalPosition().y, FreePanel::ListShownY);
    EXPECT_TRUE(Shown(panel->Back));
    EXPECT_FALSE(Shown(panel->Leave));
    EXPECT_FALSE(Shown(panel->LevelRootTra));
    panel->Back->Click();
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(panel->ItemsTra->GetTransform().LocalPosition().y, FreePanel::ListHiddenY);
    EXPECT_FALSE(Shown(panel->Back));
    EXPECT_TRUE(Shown(panel->Leave));
}

// Over a map the main panel keeps only its top bar (the counters): the run's bottom area,
// level title and arm-model bar go, whether the map came from the home button or was opened
// on its own.
TEST_F(FreePanelTest, TheMainPanelShowsOnlyItsCountersOverAMap) {
    for (const bool onItsOwn : {false, true}) {
        SCOPED_TRACE(onItsOwn ? "opened on its own" : "from the home button");
        if (onItsOwn) {
            host.reset();
            testing_boot::ClearHubs();
            game::GameHostOptions options;
            options.contentDir = testing_boot::ContentDir();
            options.shippedDir = testing_boot::ShippedDir();
            host = std::make_unique<game::GameHost>(options);
            std::string error;
            ASSERT_TRUE(host->Build(error)) << error;
            ASSERT_TRUE(host->Start("Play1"));
            ASSERT_GE(TickUntil([] { return FreeVenom::Inst && FreeVenom::Inst->IsInit && !FreeVenom::Inst->IsPause; }), 0);
        } else {
            ASSERT_TRUE(EnterFreeWorld());
        }
        MainPanel* main = UIRoot::Inst->Get<MainPanel>();
        ASSERT_NE(main, nullptr);
        EXPECT_TRUE(main->Top && main->Top->GetGameObject().IsActiveInHierarchy());
        EXPECT_FALSE(Shown(main->WeaponPro));
        EXPECT_FALSE(Shown(main->ButtomTra));
        EXPECT_FALSE(Shown(main->Level));
        EXPECT_FALSE(Shown(main->LVTip));
    }
}

TEST_F(FreePanelTest, LeavingTheFreeWorldClosesIt) {
    ASSERT_TRUE(EnterFreeWorld());
    ASSERT_NE(Panel(), nullptr);
    Panel()->LeaveCB();
    ASSERT_GE(TickUntil([] { return GameContral::Inst && GameContral::Inst->IsReady; }), 0);
    EXPECT_EQ(Panel(), nullptr);
}

}  // namespace
