// The free world's ad pickups, stands and capacity buff in Play1, with rewarded videos that
// complete on their own after their 15 s (headless), and the next-map sign.
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/ads/SDKManager.h"
#include "game/free/AdObjects.h"
#include "game/ui/panels/CapacityPanel.h"
#include "tests/game/free/FreeFixture.h"

using namespace game;
using engine::Vec3;

namespace {

// Shared steps for the ad cases. TickUntil gives a negative number when its condition does not
// come true in time, which is why its results are compared with 0.
class FreeAds : public testing_free::FreeTest {
protected:
    bool Enter() {
        if (!EnterFreeWorld() || !WaitLoadScreenGone()) return false;
        // Waiting for a ready video matters because pickups ignore the creature without one.
        return TickUntil([] { return SDKManager::Inst() && SDKManager::Inst()->IsRewardADReady(); }) >= 0;
    }
    ADOBJ& Pickup(const char* name) {
        engine::Transform* t = Control().GetTransform().Find(name);
        EXPECT_NE(nullptr, t);
        return *t->GetGameObject().GetComponent<ADOBJ>();
    }
    float Money() { return DataContral::CurrentWorld()->Money(); }
    // Reads the world's own capacity rather than the creature's, so it stays the base value while
    // a buff lifts Venom().Capacity() to 20.
    int DefaultCapacity() { return int(DataContral::CurrentWorld()->Capacity.Value()); }
    // Walks into the capacity pickup and watches the offer's video.
    void TakeCapacity() {
        // Stepping on the pickup only opens the panel; the video starts with the press of the
        // panel's button. A failed ASSERT here leaves this helper alone, and the calling case
        // carries on.
        PlaceVenom(Pickup("AD_Capacity").GetTransform().Position());
        ASSERT_GE(TickUntil([] { return UIRoot::Inst->Get<CapacityPanel>() != nullptr; }, 60), 0);
        UIRoot::Inst->Get<CapacityPanel>()->ADButtonBtnCB();
        // The tick limit has to outlast the 15 s video, as the buff is granted only when it
        // completes.
        ASSERT_GE(TickUntil([] { return BuffMgr::Inst().HasBuff("CapacityBuff"); }, 1500), 0);
        PlaceVenom(Vec3(0, 0, 1));
    }
};

TEST_F(FreeAds, TheCapacityOfferRaisesCapacityToTwentyForSixtySeconds) {
    ASSERT_TRUE(Enter());
    // Guards the case itself: with a base capacity of 20 or more, the later comparisons could not
    // tell the buff from the default.
    ASSERT_LT(DefaultCapacity(), 20);
    EXPECT_TRUE(Pickup("AD_Capacity").State);
    TakeCapacity();
    EXPECT_EQ(20, Venom().Capacity());
    EXPECT_FALSE(Pickup("AD_Capacity").State) << "the pickup is put away while the buff runs";
    // 58 s lies just inside the sixty seconds and the further 3 s bring the total to 61, so the
    // two checks bracket the moment the buff ends.
    Seconds(58);
    EXPECT_EQ(20, Venom().Capacity());
    Seconds(3);
    EXPECT_FALSE(BuffMgr::Inst().HasBuff("CapacityBuff"));
    EXPECT_EQ(DefaultCapacity(), Venom().Capacity());
}

TEST_F(FreeAds, LeavingTheFreeWorldEndsTheCapacityBuff) {
    ASSERT_TRUE(Enter());
    TakeCapacity();
    Control().Level();
    // Checked with no tick after Level(), so the buff has to end in the call itself and not when
    // the next scene is ready. HasBuff without a name asks about buffs of any kind.
    EXPECT_FALSE(BuffMgr::Inst().HasBuff());
    ASSERT_GE(TickUntil([] { return GameContral::Inst && GameContral::Inst->IsReady; }), 0);
    ASSERT_TRUE(GoHome());
    EXPECT_EQ(DefaultCapacity(), Venom().Capacity());
}

TEST_F(FreeAds, TheMoneyPickupPaysOneHundredFiftyAndComesBackTwoMinutesLater) {
    ASSERT_TRUE(Enter());
    ADOBJ& pickup = Pickup("AD_Money");
    const float before = Money();
    PlaceVenom(pickup.GetTransform().Position());
    // The creature stays on the pickup through the whole video, and State turns false once the
    // offer is used up. Moving it away afterwards keeps it from taking the pickup again when that
    // returns.
    ASSERT_GE(TickUntil([&] { return !pickup.State; }, 1500), 0);
    PlaceVenom(Vec3(0, 0, 1));
    Seconds(3);
    EXPECT_FLOAT_EQ(before + ADOBJ::ADResourcesNum, Money());
    EXPECT_FALSE(pickup.ADModel->GetGameObject().IsActiveSelf()) << "its plate sank and it hid";
    // The 3 s already waited come on top of ResourcesBack, which leaves a small margin past the
    // moment of return.
    Seconds(ADOBJ::ResourcesBack);
    EXPECT_TRUE(pickup.State);
    EXPECT_TRUE(pickup.Model->GetGameObject().IsActiveSelf());
}

TEST_F(FreeAds, WithoutAVideoReadyThePickupShowsItsMarkAndIgnoresTheCreature) {
    game::GameHostOptions options;
    options.ads = engine::AdMode::Never;
    // Enter() cannot be used here: it waits for a ready video, and with AdMode::Never none comes.
    ASSERT_TRUE(EnterFreeWorld(options));
    ADOBJ& pickup = Pickup("AD_Money");
    EXPECT_TRUE(pickup.Btn_No->GetGameObject().IsActiveSelf());
    const float before = Money();
    PlaceVenom(pickup.GetTransform().Position());
    Seconds(2);
    EXPECT_TRUE(pickup.State);
    EXPECT_FLOAT_EQ(before, Money());
}

TEST_F(FreeAds, TheAdStandsButtonCanBePressedOnlyWhileAVideoIsReady) {
    GameHostOptions options;
    options.ads = engine::AdMode::Never;
    ASSERT_TRUE(EnterFreeWorld(options) && WaitLoadScreenGone());
    engine::Transform* stand = Control().GetTransform().Find("ADStand");
    ASSERT_NE(nullptr, stand);
    ADTip* tip = stand->GetGameObject().GetComponent<ADTip>();
    ASSERT_NE(nullptr, tip);
    ASSERT_NE(nullptr, tip->ADButton);
    // Gives the stand time to notice that no video is ready and switch its button off.
    Seconds(2);
    EXPECT_FALSE(tip->ADButton->interactable) << "no video is ready";
    // Capturing starts after the map has loaded, so only messages from the approach and the press
    // are counted.
    engine::LogCapture log;
    PlaceVenom(stand->Position() + Vec3(0, 0, -1));
    Seconds(1);
    tip->ADButton->Click();
    Tick();
    EXPECT_EQ(0, log.Count("SendEvent:RewardAD:Adclick:diamonds")) << "a press without a video does nothing, not even ask";
}

TEST_F(FreeAds, TheNextMapSignWrapsFromTheLastMapToTheFirst) {
    ASSERT_TRUE(Enter());
    engine::Transform* sign = Control().NextLevel;
    ASSERT_NE(nullptr, sign);
    UI_3D* stand = sign->GetGameObject().GetComponent<UI_3D>();
    ASSERT_NE(nullptr, stand);
    Free().CurrentIndex(6);  // as if this were the seventh map
    // Read after the index was set by hand, so the difference of one below comes from the sign's
    // own change of map.
    const int count = Free().LevelCount();
    stand->ButtonCB();
    ASSERT_GE(TickUntil([] { return FreeVenom::Inst && FreeVenom::Inst->IsInit && !FreeVenom::Inst->IsPause; }), 0);
    EXPECT_EQ("Play1", SceneName());
    // From index 6 the next map is 0 and not 7, which is why the scene is Play1 again.
    EXPECT_EQ(0, Free().CurrentIndex());
    EXPECT_EQ(count + 1, Free().LevelCount()) << "another map than last time: the houses start afresh";
}

TEST_F(FreeAds, ATapOnTheRisenSignButtonOpensTheNextMap) {
    ASSERT_TRUE(Enter());
    Free().EatAICount(DataContral::Config.LevelTargetNum.at(0));
    // The sign depends on the progress being worked out anew, so the refresh has to follow the
    // change of the eaten count. Its being active is checked straight away, with no tick between.
    Control().RefreshLevelPro();
    engine::Transform* sign = Control().NextLevel;
    ASSERT_TRUE(sign->GetGameObject().IsActiveInHierarchy()) << "the map is done: the sign shows";
    engine::Transform* button = sign->Find("UI/Root/ADButton");
    ASSERT_NE(nullptr, button);
    engine::Transform* ui = sign->Find("UI");
    EXPECT_LT(ui->LocalScale().x, 0.01f) << "hidden until the creature comes near";
    PlaceVenom(sign->Position() + Vec3(0, 0, -1));
    // The button has to be fully risen before its screen position is taken, or the tap would aim
    // at a spot it has since left.
    Seconds(1.0f);
    EXPECT_GT(ui->LocalScale().x, 0.99f) << "risen";
    engine::Camera* cam = engine::Camera::Main(World());
    ASSERT_NE(nullptr, cam);
    const Vec3 p = cam->WorldToScreenPoint(button->Position());
    // Screen points count y from the bottom and finger positions from the top, so y is flipped: in
    // a view 1000 pixels high, a point at 300 is touched at 700.
    const float x = p.x, y = float(cam->PixelHeight()) - p.y;
    // A drag is not a tap: nothing happens.
    FingerDown(x, y);
    Tick();
    // Sixty pixels sideways between press and release is enough for the gesture to count as a
    // drag, though it began on the button.
    FingerMove(x + 60, y);
    Tick();
    FingerUp(x + 60, y);
    Seconds(0.5f);
    EXPECT_EQ("Play1", SceneName());
    FingerDown(x, y);
    Tick();
    FingerUp(x, y);
    // Waits for the creature of the new map as well as the scene name, so the index is read when
    // the switch is complete.
    ASSERT_GE(TickUntil([this] { return SceneName() == "Play2" && FreeVenom::Inst && FreeVenom::Inst->IsInit; }), 0);
    EXPECT_EQ(1, Free().CurrentIndex());
}

}  // namespace
