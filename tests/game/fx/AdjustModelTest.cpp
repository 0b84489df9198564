// The model adjuster: thresholds to scale and position, hats, renderers for skins.
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/fx/AdjustModel.h"

#include <gtest/gtest.h>

using engine::Vec3;

namespace {

// Builds a small model tree and drives the adjuster on its root: number thresholds pick the root's
// scale and position, a hat choice switches the hats on and off, and the renderer query walks the
// body. Each test, and each threshold case, makes its own Model, so nothing carries over. The
// adjuster goes on last, when the tree and the hats node's scale of 2 are in place.
struct Model {
    engine::World world{3};
    engine::GameObject& root = world.CreateObject("Model");
    engine::GameObject& body = world.CreateObject("Body", &root.GetTransform());
    engine::GameObject& hats = world.CreateObject("Hats", &root.GetTransform());
    game::AdjustModel* adjust = nullptr;

    Model() {
        body.AddComponent<engine::MeshRenderer>();
        world.CreateObject("Arm", &body.GetTransform()).AddComponent<engine::MeshRenderer>();
        hats.GetTransform().SetLocalScale(Vec3(2));
        for (const char* name : {"Cap", "Crown", "Horns"})
            world.CreateObject(name, &hats.GetTransform()).AddComponent<engine::MeshRenderer>();
        adjust = &root.AddComponent<game::AdjustModel>();
        adjust->NumList = {10, 20, 30};
        adjust->ScaleList = {1.0f, 1.5f, 2.0f};
        adjust->PosList = {Vec3(0, 0, 0), Vec3(0, 1, 0), Vec3(0, 2, 0)};
    }
};

TEST(AdjustModel, ThresholdsPickTheEntryOfTheFirstThresholdAbove) {
    // A number equal to a threshold belongs to the next entry: for 10 the first threshold above is
    // 20, so entry 1. For 30 and 1000 none is above, and the last entry stays in force.
    struct Case {
        int num;
        int entry;
    } cases[] = {{5, 0}, {10, 1}, {29, 2}, {30, 2}, {1000, 2}, {-3, 0}};
    for (const Case& c : cases) {
        Model m;
        m.adjust->RefreshModel(c.num);
        EXPECT_EQ(Vec3(m.adjust->ScaleList[size_t(c.entry)]), m.root.GetTransform().LocalScale()) << c.num;
        EXPECT_EQ(m.adjust->PosList[size_t(c.entry)], m.root.GetTransform().LocalPosition()) << c.num;
    }
}

TEST(AdjustModel, NoThresholdsChangeNothing) {
    Model m;
    // Neither value occurs in the lists, so a write from any entry would show.
    m.root.GetTransform().SetLocalScale(Vec3(3));
    m.root.GetTransform().SetLocalPosition(Vec3(1, 2, 3));
    m.adjust->NumList.clear();
    m.adjust->RefreshModel(15);
    EXPECT_EQ(Vec3(3), m.root.GetTransform().LocalScale());
    EXPECT_EQ(Vec3(1, 2, 3), m.root.GetTransform().LocalPosition());
}

TEST(AdjustModel, SelectHatShowsOnlyThatHatAndPopsTheHatsNodeBackToItsScale) {
    Model m;
    EXPECT_EQ(Vec3(2), m.adjust->InitHatScale);
    m.adjust->SelectHat(1);
    const auto& hats = m.hats.GetTransform();
    EXPECT_FALSE(hats.GetChild(0)->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(hats.GetChild(1)->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(hats.GetChild(2)->GetGameObject().IsActiveSelf());
    // The pop starts from zero at once; ten ticks of 0.05 s bring it back to 2.
    EXPECT_EQ(Vec3(0), hats.LocalScale());
    for (int i = 0; i < 10; ++i) m.world.Tick(0.05f);
    EXPECT_NEAR(2.0f, hats.LocalScale().x, 1e-4f);

    // Off screen: the choice is made without the pop.
    m.root.SetActive(false);
    m.adjust->SelectHat(2);
    // No tick has passed since the choice, so a pop would still leave the scale at zero below.
    EXPECT_TRUE(hats.GetChild(2)->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(hats.GetChild(1)->GetGameObject().IsActiveSelf());
    EXPECT_NEAR(2.0f, hats.LocalScale().x, 1e-4f);
}

TEST(AdjustModel, RenderersForSkinsLeaveTheHatsOut) {
    Model m;
    // Five renderers exist, three of them on hats. The two left come parent first.
    auto renderers = m.adjust->GetAllRenderer();
    ASSERT_EQ(2u, renderers.size());
    EXPECT_EQ("Body", renderers[0]->Name());
    EXPECT_EQ("Arm", renderers[1]->Name());
}

}  // namespace
