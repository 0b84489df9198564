#include "tests/game/ads/AdsFixture.h"

#include "engine/ui/Button.h"
#include "game/ads/ADButton.h"

using namespace game;
using testing_ads::AdsTest;

namespace {

TEST_F(AdsTest, AdButtonFollowsVideoAvailabilityWhileOpen) {
    engine::GameObject& object = world->CreateObject("ADButton");
    engine::GameObject& active = world->CreateObject("Active", &object.GetTransform());
    engine::GameObject& unActive = world->CreateObject("UnActive", &object.GetTransform());
    auto& button = object.AddComponent<engine::ui::Button>();
    auto& adButton = object.AddComponent<ADButton>();
    world->Tick(testing_ads::Frame);  // started before any video has loaded
    EXPECT_FALSE(button.IsInteractableSelf());
    EXPECT_FALSE(active.IsActiveSelf());
    EXPECT_TRUE(unActive.IsActiveSelf());

    Run(0.5);  // the load finishes: the state change notice switches it on
    EXPECT_TRUE(button.IsInteractableSelf());
    EXPECT_TRUE(active.IsActiveSelf());
    EXPECT_FALSE(unActive.IsActiveSelf());

    // A press plays the video through the facade; the outcome comes back unchanged.
    std::vector<bool> got;
    adButton.ShowRewardAD("skin", [&](bool ok) { got.push_back(ok); });
    Run(2.0);
    EXPECT_EQ(got, std::vector<bool>{true});
    EXPECT_TRUE(button.IsInteractableSelf());  // the next one loaded after the close

    // Destroyed, it stops listening.
    world->Destroy(object);
    world->Tick(testing_ads::Frame);
    EXPECT_EQ(EvtDispatcher::ListenerCount(Events::OnRewardADStateChange), 0);
}

}  // namespace
