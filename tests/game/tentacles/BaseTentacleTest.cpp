// Walking tentacles: planting, layout along the curve, stepping past the slot's reach, the
// width pop, pausing, and the return to the pool.
#include "TentacleFixture.h"
#include "tests/support/StateHash.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/TubeRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/foundation/Const.h"
#include "game/tentacles/FootPoint.h"
#include "game/tentacles/TentacleLayout.h"

#include <functional>

using engine::Vec3;
using game::BaseTentacle;
using game::FootPoint;
using testing_tentacles::Frame;

namespace {

class BaseTentacleTest : public testing_tentacles::TentacleTest {
protected:
    // Raises the ground so that its top is at height.
    void SetGroundTop(const game::TentacleScene& s, float height) {
        s.ground->GetTransform().SetPosition(Vec3(0, height - 0.5f, 0));
        engine::PhysicsWorld::Of(*world).SyncTransforms();
    }
    // Re-arms tentacle 0 planted under its slot, with the slot's reach set exactly.
    BaseTentacle& PlantUnderSlot(const game::TentacleScene& s, float maxDistance = 4.5f) {
        FootPoint* slot = s.venom->Points[0];
        slot->MaxDistance = maxDistance;
        BaseTentacle& t = Tentacle(s, 0);
        t.Init(&s.venom->Head->GetGameObject(), s.body, 0, slot, Vec3(0));
        return t;
    }
    void MoveBody(const game::TentacleScene& s, const Vec3& delta) {
        engine::Transform& t = s.body->GetTransform();
        t.SetPosition(t.Position() + delta);
    }
};

float DistanceXZ(const Vec3& a, const Vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

}  // namespace

TEST_F(BaseTentacleTest, InitPlantsAtTheOwnersGroundPointOrExactlyWhereTold) {
    auto s = BuildStill(1);
    SetGroundTop(s, 0.3f);
    FootPoint* slot = s.venom->Points[0];
    BaseTentacle& t = Tentacle(s, 0);

    t.Init(&s.venom->Head->GetGameObject(), s.body, 0, slot, Vec3(0));
    const Vec3 slotPos = slot->Pos();
    EXPECT_NEAR(0.3f, t.CurrentPoint.y, 1e-3f) << "dropped onto the ground by the owner, not the slot's own height";
    EXPECT_NEAR(slotPos.x, t.CurrentPoint.x, 1e-4f);
    EXPECT_NEAR(slotPos.z, t.CurrentPoint.z, 1e-4f);

    const Vec3 given = slotPos + Vec3(-0.7f, 2.0f, 0.4f);  // within reach, so it stays
    t.Init(&s.venom->Head->GetGameObject(), s.body, 0, slot, given);
    EXPECT_EQ(given, t.CurrentPoint);
    EXPECT_TRUE(t.IsConnect);
    EXPECT_FALSE(t.IsStop);
    EXPECT_EQ(0, t.CurrentIndex);
}

TEST_F(BaseTentacleTest, ZeroScaleDrawsEveryBoneAtTheHeadAndFullScaleReachesThePlantPoint) {
    auto s = BuildStill(1);
    BaseTentacle& t = PlantUnderSlot(s);
    const Vec3 head = s.venom->Head->Position();
    ASSERT_EQ(10u, t.Bones.size());
    t.PoseBones();
    for (engine::Transform* bone : t.Bones) EXPECT_LT(glm::length(bone->Position() - head), 1e-4f);

    Run(0.5f);
    EXPECT_FLOAT_EQ(1.0f, t.Scale);
    t.PoseBones();
    EXPECT_LT(glm::length(t.Bones.back()->Position() - t.CurrentPoint), 1e-4f) << "the tip sits on the plant point";
    // The profile: point 1 and 2 arch above the head when the end lies below it.
    const Vec3 end = t.CurrentPoint;
    for (int i = 0; i < 5; ++i) {
        const auto w = game::tentacle::WalkProfile[size_t(i)];
        EXPECT_LT(glm::length(t.Points[size_t(i)]->Position() - game::tentacle::Weighted(head, end, w.xz, w.y)), 1e-4f)
            << "point " << i;
    }
    EXPECT_GT(t.Points[2]->Position().y, head.y);
    // Bones lie on the curve in order from head to tip, over the part of it Scale covers.
    for (float scale : {1.0f, 0.5f}) {
        t.Scale = scale;
        t.UpdatePos();
        t.PoseBones();
        for (size_t i = 0; i < t.Bones.size(); ++i)
            EXPECT_LT(glm::length(t.Bones[i]->Position() - t.bezier.GetPoint(scale * float(i) / 9.0f)), 1e-4f)
                << "Scale " << scale << ", bone " << i;
    }
    EXPECT_GT(glm::length(t.Bones.back()->Position() - t.CurrentPoint), 0.5f) << "half grown: short of the plant point";
    EXPECT_EQ(t.Bones.size(), size_t(t.MeshRenderer->BoneCount())) << "the tube follows the driven bones";
}

// The profile points, the curve and the bones are worked out when read, as the step that
// decided them left them: the body moving in between carries the points and the bones along
// exactly as if they had been laid at the step, and the curve is where the control points
// stood then.
TEST_F(BaseTentacleTest, BonesLaidOnReadMatchTheStepThatDecidedThem) {
    auto s = BuildStill(1);
    BaseTentacle& t = PlantUnderSlot(s);
    Run(0.5f);
    const Vec3 jump(0.5f, 0.0f, 3.0f);
    MoveBody(s, jump);
    t.MeshRenderer->UpdateMesh();  // the tube reads the bones: they are laid first
    for (int i = 0; i < 5; ++i)
        EXPECT_LT(glm::length(t.bezier.Point(i) + jump - t.PointChilds[size_t(i)]->Position()), 1e-4f) << "control " << i;
    for (size_t i = 0; i < t.Bones.size(); ++i) {
        const Vec3 onCurve = t.bezier.GetPoint(float(i) / 9.0f);
        EXPECT_LT(glm::length(t.Bones[i]->Position() - (onCurve + jump)), 1e-4f) << "bone " << i;
        EXPECT_LT(glm::length(t.MeshRenderer->BonePosition(int(i)) - t.Bones[i]->Position()), 1e-6f) << "bone " << i;
    }
}

TEST_F(BaseTentacleTest, StepsOnlyWhenTheSlotIsFartherThanItsReachHorizontally) {
    const float reach = 4.5f * game::Const::PlayerScale;  // 2.925
    struct Case {
        Vec3 move;
        bool steps;
    };
    for (Case c : {Case{{0, 0, reach - 0.02f}, false}, Case{{0, 0, reach + 0.02f}, true},
                   Case{{-(reach + 0.02f), 0, 0}, true}, Case{{0, 10, 0}, false}}) {
        SetUp();
        auto s = BuildStill(1);
        BaseTentacle& old = PlantUnderSlot(s);
        Run(0.3f);
        MoveBody(s, c.move);
        world->Tick(Frame);
        EXPECT_EQ(c.steps ? 1 : 0, s.venom->StepCount) << c.move.x << ", " << c.move.y << ", " << c.move.z;
        if (c.steps) {
            BaseTentacle& fresh = Tentacle(s, 0);
            EXPECT_NE(&old, &fresh) << "a new tentacle in the same slot";
            EXPECT_FALSE(old.IsConnect);
            EXPECT_TRUE(fresh.IsConnect);
            EXPECT_EQ(0, fresh.CurrentIndex);
            EXPECT_LT(DistanceXZ(fresh.CurrentPoint, s.venom->Points[0]->Pos()), 1e-4f) << "planted under the slot";
        }
        TearDown();
    }
}

TEST_F(BaseTentacleTest, AStepShrinksTheOldTentacleBackIntoThePoolWithItsOwnMaterial) {
    auto s = BuildStill(1);
    s.venom->SkinMat = std::make_shared<engine::Material>("Skin");
    BaseTentacle& old = PlantUnderSlot(s);
    old.MeshRenderer->SetSharedMaterial(s.venom->SkinMat);
    const int parkedBefore = s.pool->ParkedCount(game::VFX::TentacleName);
    Run(0.3f);
    MoveBody(s, Vec3(0, 0, 3.5f));
    world->Tick(Frame);
    ASSERT_EQ(1, s.venom->StepCount);
    EXPECT_NE(&old, &Tentacle(s, 0));

    Run(0.1f);
    EXPECT_GT(old.Scale, 0.0f) << "still pulling back";
    EXPECT_TRUE(old.GetGameObject().IsActiveSelf());
    EXPECT_EQ(1u, s.venom->Tentacles.size()) << "one live tentacle per slot throughout";
    Run(0.2f);
    EXPECT_FLOAT_EQ(0.0f, old.Scale);
    EXPECT_FALSE(old.CurrentHead) << "released";
    EXPECT_FALSE(old.GetGameObject().IsActiveSelf());
    EXPECT_EQ(old.InitMat, old.MeshRenderer->SharedMaterial()) << "the template's material is back";
    EXPECT_EQ(parkedBefore, s.pool->ParkedCount(game::VFX::TentacleName)) << "one out, one back";
    EXPECT_FLOAT_EQ(1.0f, Tentacle(s, 0).Scale) << "the new one has grown";
}

TEST_F(BaseTentacleTest, WidthPopPlaysThreeStepsComparedWithTheCreationWidth) {
    struct Case {
        float created;
        std::vector<float> calls;  // earlier calls, each played to its end
        float value;
        float first, second;  // factors of the first two steps
    };
    const std::vector<Case> cases{
        {1.0f, {}, 1.2f, game::Const::WideAdd, game::Const::WideAdd2},
        {1.0f, {}, 1.0f, game::Const::WideAdd, game::Const::WideAdd2},  // equal counts as wider
        {1.0f, {}, 0.8f, game::Const::WideLess, game::Const::WideLess2},
        // Below the previous call but above the creation width: still the upward pop.
        {1.0f, {1.4f}, 1.1f, game::Const::WideAdd, game::Const::WideAdd2},
        // Above the previous call but below the creation width: the downward pop.
        {1.0f, {0.5f}, 0.7f, game::Const::WideLess, game::Const::WideLess2},
    };
    for (const Case& c : cases) {
        SetUp();
        auto s = BuildStill(1);
        BaseTentacle& t = Tentacle(s, 0);
        engine::Transform& root = t.GetTransform();
        t.SetWide(c.created, true);
        EXPECT_FLOAT_EQ(c.created, root.LocalScale().x);
        for (float earlier : c.calls) {
            t.SetWide(earlier, false);
            Run(1.0f);
        }
        t.SetWide(c.value, false);
        // Each completion by target lands on one step and leaves the chained next one running.
        const float expected[3] = {c.value * c.first, c.value * c.second, c.value};
        for (int step = 0; step < 3; ++step) {
            EXPECT_EQ(1, engine::Tweens::Complete(&root)) << "step " << step;
            EXPECT_NEAR(expected[step], root.LocalScale().x, 1e-5f) << "value " << c.value << ", step " << step;
            EXPECT_NEAR(expected[step], root.LocalScale().z, 1e-5f) << "uniform";
        }
        EXPECT_FALSE(engine::Tweens::IsTweening(&root)) << "three steps only";
        EXPECT_FLOAT_EQ(c.created, t.OldWide) << "the creation width is kept";
        TearDown();
    }
}

TEST_F(BaseTentacleTest, WidthPopStepsTakeAThirdOfTheChangeTimeEach) {
    auto s = BuildStill(1);
    BaseTentacle& t = Tentacle(s, 0);
    engine::Transform& root = t.GetTransform();
    t.SetWide(1.0f, true);
    t.SetWide(1.0f, false);
    const float step = game::Const::ChangeWideTime * 0.33f;  // 0.198 s
    Run(step - 2 * Frame);
    EXPECT_LT(root.LocalScale().x, 1.4f);
    EXPECT_GT(root.LocalScale().x, 1.3f);
    Run(4 * Frame);
    EXPECT_LT(root.LocalScale().x, 1.4f) << "on the way down to 0.9";
    Run(2 * step);
    EXPECT_FLOAT_EQ(1.0f, root.LocalScale().x);

    // A new pop while one is running completes the running step first, then ends at its own value.
    t.SetWide(1.2f, false);
    Run(Frame * 3);
    t.SetWide(0.6f, false);
    Run(1.0f);
    EXPECT_NEAR(0.6f, root.LocalScale().x, 1e-5f);
}

TEST_F(BaseTentacleTest, SetWideFastMapsOntoTheWidthRange) {
    auto s = BuildStill(1);
    BaseTentacle& t = Tentacle(s, 0);
    for (auto [value, wide] : {std::pair{0.0f, 0.25f}, {1.0f, 1.5f}, {0.5f, 0.875f}, {-2.0f, 0.25f}, {3.0f, 1.5f}}) {
        t.SetWideFast(value);
        Run(0.15f);
        EXPECT_NEAR(wide, t.GetTransform().LocalScale().x, 1e-5f) << value;
    }
}

TEST_F(BaseTentacleTest, PausedTentacleKeepsItsDrawnEndAndRestorePlantsItAtHeightZero) {
    auto s = BuildStill(1);
    SetGroundTop(s, 0.4f);
    BaseTentacle& t = PlantUnderSlot(s);
    Run(0.5f);
    t.Stop();
    t.PoseBones();  // the points are placed when read
    const Vec3 drawnEnd = t.Points[4]->Position();
    // The head bobs: the drawn end does not follow it.
    s.venom->Head->SetLocalPosition(Vec3(0, 1.5f, 0.3f));
    Run(0.2f);
    t.PoseBones();
    EXPECT_LT(glm::length(t.Points[4]->Position() - drawnEnd), 1e-4f) << "the end stays where it was drawn";
    // The body jumps far beyond the reach: the frozen shape is carried along, no step.
    const Vec3 jump(0, 1.0f, 6.0f);
    MoveBody(s, jump);
    Run(0.2f);
    t.PoseBones();
    EXPECT_LT(glm::length(t.Points[4]->Position() - (drawnEnd + jump)), 1e-4f);
    EXPECT_EQ(0, s.venom->StepCount) << "no steps while paused";

    t.Restore();
    const Vec3 tip = t.Bones.back()->Position();
    EXPECT_FALSE(t.IsStop);
    EXPECT_EQ(Vec3(tip.x, 0.0f, tip.z), t.CurrentPoint) << "height 0 whatever the ground";
}

TEST_F(BaseTentacleTest, RemovedTentaclesGoBackToThePoolAndNoPoolYieldsNothing) {
    auto s = BuildStill(4);
    ASSERT_EQ(4u, s.venom->Tentacles.size());
    const int created = s.pool->CreatedCount();
    const int parked = s.pool->ParkedCount(game::VFX::TentacleName);
    s.venom->RemoveTentacle();
    s.venom->RemoveTentacle();
    EXPECT_EQ(2u, s.venom->Tentacles.size());
    Run(0.3f);
    EXPECT_EQ(parked + 2, s.pool->ParkedCount(game::VFX::TentacleName));
    EXPECT_TRUE(s.venom->AddTentacle()) << "a parked one is reused";
    EXPECT_EQ(created, s.pool->CreatedCount());

    // The effects pool goes with its scene: requests yield nothing, returns are destroyed.
    world->Destroy(s.pool->GetGameObject());
    world->Tick(Frame);
    EXPECT_EQ(nullptr, game::VFX::GetTentacle(&s.body->GetTransform()));
    EXPECT_FALSE(s.venom->AddTentacle());
    EXPECT_EQ(3u, s.venom->Tentacles.size());
    engine::WeakRef<BaseTentacle> last = s.venom->Tentacles.back();
    s.venom->RemoveTentacle();
    Run(0.3f);
    EXPECT_FALSE(last) << "with no pool to go back to, it is destroyed";
}

namespace {

// Walks a full body forward and hashes the plant points.
uint64_t WalkAndHash(testing_tentacles::TentacleTest& test, engine::World& world, const game::TentacleScene& s,
                     float seconds, int& steps) {
    for (float t = 0; t < seconds; t += Frame) world.Tick(Frame);
    steps = s.venom->StepCount;
    testing_support::StateHash hash;
    for (const auto& ref : s.venom->Tentacles)
        if (const BaseTentacle* t = ref.Get()) hash.Add(t->CurrentPoint);
    (void)test;
    return hash.Value();
}

}  // namespace

TEST_F(BaseTentacleTest, AWalkingBodyKeepsOnePlantedTentaclePerSlotAndIsDeterministic) {
    game::TentacleSceneOptions options;  // 52 slots and tentacles, 4 units per second
    auto s = Build(options);
    ASSERT_EQ(52u, s.venom->Tentacles.size());
    int steps = 0;
    const uint64_t first = WalkAndHash(*this, *world, s, 5.0f, steps);
    EXPECT_GT(steps, 52) << "every leg has stepped";
    for (size_t k = 0; k < s.venom->Tentacles.size(); ++k) {
        BaseTentacle* t = s.venom->Tentacles[k].Get();
        ASSERT_NE(nullptr, t) << "slot " << k;
        EXPECT_TRUE(t->IsConnect);
        EXPECT_EQ(int(k), t->CurrentIndex);
        const FootPoint* slot = s.venom->Points[k];
        EXPECT_LE(DistanceXZ(t->CurrentPoint, slot->Pos()), slot->MaxDistance * game::Const::PlayerScale + 4 * Frame + 1e-3f);
        EXPECT_NEAR(0.0f, t->CurrentPoint.y, 0.01f) << "on the ground (ray hits on boxes are good to about 0.01)";
    }
    // Everything the pool made is either live in a slot or parked once the body stands.
    s.venom->Velocity = Vec3(0);
    Run(0.3f);
    EXPECT_EQ(s.pool->CreatedCount(), 52 + s.pool->ParkedCount(game::VFX::TentacleName));

    TearDown();
    SetUp();
    int again = 0;
    auto s2 = Build(options);
    EXPECT_EQ(first, WalkAndHash(*this, *world, s2, 5.0f, again));
    EXPECT_EQ(steps, again);
    // Pinned: a different value is a change of behaviour. Update it only on purpose, with the
    // reason in the commit message.
    EXPECT_EQ(0x25964d5b3f76f7c8ull, first);
}

TEST_F(BaseTentacleTest, TheTemplateIsADarkGlossyTubeWithAVioletRimOverItsDrivenBones) {
    auto s = BuildStill(1);
    BaseTentacle& t = Tentacle(s, 0);
    ASSERT_TRUE(t.IsReady());
    EXPECT_EQ(5u, t.PointChilds.size());
    ASSERT_NE(nullptr, t.MeshRenderer);
    ASSERT_TRUE(t.InitMat);
    const engine::Material& m = *t.InitMat;
    EXPECT_LT(m.GetColor().r + m.GetColor().g + m.GetColor().b, 0.2f) << "near black";
    const engine::Color rim = m.GetColor("_RimColor", engine::Color::Black());
    EXPECT_GT(rim.b, rim.g);
    EXPECT_GT(rim.r, rim.g) << "violet";
    EXPECT_GT(m.GetFloat("_Glossiness"), 0.5f);
    EXPECT_GT(m.GetFloat("_RimPower"), 0.0f);

    // Drawn thickness: the thinnest legs (a body of number 0) still read as legs from the run
    // camera, the thickest stay below a head's width, and every width change shows.
    const engine::TubeRenderer& tube = *t.MeshRenderer;
    auto baseRadius = [&](float wide) { return tube.RadiusAt(0.0f) * tube.ThicknessFor(wide); };
    EXPECT_GE(baseRadius(game::Const::MinWide), 0.15f);
    EXPECT_GE(tube.RadiusAt(0.7f) * tube.ThicknessFor(game::Const::MinWide), 0.1f) << "not a hairline past the head";
    EXPECT_LE(baseRadius(game::Const::MaxWide), 0.5f);
    EXPECT_GT(baseRadius(game::Const::MaxWide), 2.0f * baseRadius(game::Const::MinWide));
    EXPECT_GT(baseRadius(1.0f * game::Const::WideAdd), 1.1f * baseRadius(1.0f)) << "the width pop stays visible";
}

TEST_F(BaseTentacleTest, ATemplateWithoutItsPartsIsReportedAndDoesNothing) {
    auto s = BuildStill(1);
    const int errors = engine::Log::ErrorCount();
    engine::GameObject& broken = world->CreateObject("Broken");
    world->CreateObject("Points", &broken.GetTransform());  // no point nodes, no bones, no model
    auto& t = broken.AddComponent<BaseTentacle>();
    EXPECT_GT(engine::Log::ErrorCount(), errors) << "the missing parts are logged";
    EXPECT_FALSE(t.IsReady());
    t.SetWide(1.0f, true);
    t.Init(&s.venom->Head->GetGameObject(), s.body, 0, s.venom->Points[0], Vec3(0));
    Run(0.1f);
    engine::WeakRef<BaseTentacle> ref(&t);
    t.TakeBack(false);
    Run(0.3f);
    EXPECT_FALSE(ref) << "released all the same; not a pooled copy, so destroyed";
}
