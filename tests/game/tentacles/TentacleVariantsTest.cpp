// The three small tentacles: a severed one lying on the ground, a free-standing one that
// grows out once, and the whip that lashes out and back.
#include "TentacleFixture.h"

#include "engine/physics/Collider.h"
#include "engine/render/TubeRenderer.h"
#include "game/tentacles/AloneTentacle.h"
#include "game/tentacles/FreeTentacle.h"
#include "game/tentacles/WhipTentacle.h"

#include <string>

using engine::GameObject;
using engine::Transform;
using engine::Vec3;
using testing_tentacles::Frame;

namespace {

// Builds small node hierarchies by hand, attaches one tentacle component to each and checks where
// its bones land as time passes. Each test keeps the root inactive until the named children and
// the component are in place, then activates it and checks the bone list before the first tick.
// Bone positions are compared in world space with the ends of the curve, so the node offsets
// chosen in the set-up supply the expected values.
class TentacleVariantsTest : public testing_tentacles::TentacleTest {
protected:
    GameObject& Node(const std::string& name, GameObject* parent, const Vec3& at = Vec3(0)) {
        GameObject& o = world->CreateObject(name, parent ? &parent->GetTransform() : nullptr);
        o.GetTransform().SetLocalPosition(at);
        return o;
    }
    // Five profile points along +z, each with one child raised by lift.
    void AddPoints(GameObject& root, float lift) {
        GameObject& points = Node("Points", &root);
        // i % 4 is zero for 0 and 4, so only the three middle points are raised: with lift 0.5 the
        // curve bows upwards while its ends stay on the axis at z 0 and z 4.
        for (int i = 0; i < 5; ++i) Node("C", &Node("P" + std::to_string(i), &points, Vec3(0, 0, float(i))), Vec3(0, i % 4 ? lift : 0, 0));
    }
    // The bones all start at the parent's origin, so any spread seen later comes from the
    // component.
    void AddBones(GameObject& parent, int count) {
        GameObject& bones = Node("Bones", &parent);
        for (int i = 0; i < count; ++i) Node("B" + std::to_string(i), &bones);
    }
};

}  // namespace

TEST_F(TentacleVariantsTest, SeveredTentacleSpreadsItsBonesOverTheWholeCurveAndSizesItsCollider) {
    GameObject& root = Node("Alone", nullptr, Vec3(2, 0, 0));
    root.SetActive(false);
    AddPoints(root, 0.5f);
    AddBones(Node("Tentacle", &root), 6);  // every child is a driven bone here
    root.AddComponent<engine::BoxCollider>(Vec3(1));
    auto& alone = root.AddComponent<game::AloneTentacle>();
    root.SetActive(true);
    ASSERT_EQ(6u, alone.Bones.size());
    world->Tick(Frame);
    EXPECT_LT(glm::length(alone.Bones.front()->Position() - Vec3(2, 0, 0)), 1e-4f);
    EXPECT_LT(glm::length(alone.Bones.back()->Position() - Vec3(2, 0, 4)), 1e-4f) << "the whole curve";
    EXPECT_GT(alone.Bones[3]->Position().y, 0.1f) << "bent by the control points";

    alone.SetWide(1.2f);
    EXPECT_LT(glm::length(alone.Collider->Size() - Vec3(1.4f, 1.4f, 2.5f)), 1e-5f);
    EXPECT_EQ(Vec3(1.2f), root.Find("Tentacle")->GetTransform().LocalScale());
}

TEST_F(TentacleVariantsTest, FreeTentacleGrowsOutOnceTowardsItsLastBoneAndHolds) {
    GameObject& root = Node("Free", nullptr, Vec3(0, 1, 0));
    root.SetActive(false);
    AddPoints(root, 0.0f);
    GameObject& bones = Node("Bones", &root);
    for (int i = 0; i < 5; ++i) Node("B" + std::to_string(i), &bones, Vec3(0, -1, float(i)));  // ends at (0, 0, 4)
    auto& free = root.AddComponent<game::FreeTentacle>();
    root.SetActive(true);
    // Five nodes give four driven bones. The root at y 1 plus the last node's offset (0, -1, 4)
    // gives the target (0, 0, 4) expected below.
    ASSERT_EQ(4u, free.Bones.size());
    world->Tick(Frame);  // starts: grows from its own node
    EXPECT_EQ(Vec3(0, 0, 4), free.CurrentPoint);
    EXPECT_LT(free.Scale, 0.5f);
    EXPECT_LT(glm::length(free.Bones.front()->Position() - Vec3(0, 1, 0)), 1e-4f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(1.0f, free.Scale);
    EXPECT_LT(glm::length(free.Bones.back()->Position() - Vec3(0, 0, 4)), 1e-4f);
    EXPECT_TRUE(free.IsConnect);
}

TEST_F(TentacleVariantsTest, WhipGrowsLashesAndPullsBackAfterItsHoldTime) {
    GameObject& root = Node("Whip", nullptr);
    root.SetActive(false);
    GameObject* link = &Node("Tentacl_Bone", &root);
    // Each link becomes the parent of the next, so the 0.25 offsets add up along z and the tip
    // lies at ChainLength * 0.25.
    for (int i = 0; i < game::WhipTentacle::ChainLength; ++i) link = &Node("L" + std::to_string(i), link, Vec3(0, 0, 0.25f));
    GameObject& uv = Node("Tentacl_UV", &root);
    AddBones(uv, 9);
    Node("Model", &uv).AddComponent<engine::TubeRenderer>();
    auto& whip = root.AddComponent<game::WhipTentacle>();
    root.SetActive(true);
    ASSERT_EQ(size_t(game::WhipTentacle::ChainLength), whip.Points.size());
    ASSERT_EQ(8u, whip.Bones.size());
    EXPECT_EQ(16, whip.bezier.Degree());

    auto material = std::make_shared<engine::Material>("Skin");
    whip.Creat(0.8f, material);
    EXPECT_TRUE(whip.IsReadey);
    EXPECT_EQ(Vec3(0.8f), uv.GetTransform().LocalScale());
    EXPECT_EQ(material, root.Find("Tentacl_UV/Model")->GetComponent<engine::TubeRenderer>()->SharedMaterial());
    Run(0.55f);
    EXPECT_FLOAT_EQ(1.0f, whip.Scale);
    // The last bone lies on the chain tip.
    EXPECT_LT(glm::length(whip.Bones.back()->Position() - whip.Points.back()->Position()), 1e-4f);
    // About 2.55 s have now passed since Creat. The hold counts from the end of the growth, so the
    // whip is still fully out here; another 1.1 s covers the rest of the hold and the pull back.
    Run(2.0f);
    EXPECT_FLOAT_EQ(1.0f, whip.Scale) << "held for 2.5 s";
    Run(1.1f);
    EXPECT_FLOAT_EQ(0.0f, whip.Scale) << "pulled back";
    // At scale 0 the curve has shrunk to its start, so even the last bone sits on the first chain
    // point.
    EXPECT_LT(glm::length(whip.Bones.back()->Position() - whip.Points.front()->Position()), 1e-4f);
}
