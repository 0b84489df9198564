/*
 * Builds a small world for exercising tentacles: a strip of ground tiles, an effects pool and a
 * body that glides at a fixed velocity. BuildTentacleScene creates them in that order, because
 * arming a tentacle needs both a pool to take it from and ground to drop its plant point on.
 * Afterwards the body's own Update carries the foot slots away from the plant points, and the
 * overrides count the resulting steps and finished attacks before or after handing on to
 * AttackVenom.
 */
#include "game/foundation/PhysicsLayers.h"
#include "game/tentacles/TentacleTestScene.h"

#include "engine/assets/ObjectPool.h"
#include "engine/assets/Resources.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/TubeRenderer.h"
#include "game/foundation/Const.h"
#include "game/fx/EffectPools.h"
#include "game/tentacles/AttackTentacle.h"
#include "game/tentacles/BaseTentacle.h"
#include "game/tentacles/FootPoint.h"

#include <cmath>

namespace game {

using engine::GameObject;
using engine::Transform;
using engine::Vec3;
using engine::World;

void TentacleTestBody::Update() {
    Transform& t = GetTransform();
    t.SetPosition(t.Position() + Velocity * GetWorld().GetTime().deltaTime);
}

// The ray starts 10 above the point and is 20 long, so it finds ground from 10 above to 10 below.
// With no ground in that span the point comes back unchanged.
Vec3 TentacleTestBody::DropOnGround(const Vec3& p) const {
    engine::RaycastHit hit;
    auto& physics = engine::PhysicsWorld::Of(GetWorld());
    if (physics.RayCast(p + Vec3(0, 10, 0), Vec3(0, -1, 0), hit, 20.0f, engine::Layers::Mask(PhysicsLayers::Ground)))
        return hit.point;
    return p;
}

Vec3 TentacleTestBody::GetFootPointPos(FootPoint& point) { return DropOnGround(point.Pos()); }

Vec3 TentacleTestBody::GetRandomInitPos() {
    engine::Random& random = GetWorld().GetRandom();
    const Vec3 p = GetTransform().Position();
    const float a = float(random.Range(-1, 1));
    const float r = random.Range(0.5f, 1.0f);
    TentaclePosSign = -TentaclePosSign;
    return DropOnGround(Vec3((p.x + a) * Const::PlayerScale, 0, (p.z + r * float(TentaclePosSign)) * Const::PlayerScale));
}

void TentacleTestBody::ReleaseTentacle(BaseTentacle& tentacle, int index, FootPoint* point) {
    // The same range test as in BaseVenom::ReleaseTentacle, so a call that one ignores is not
    // counted as a step. Counting comes before the call because arming the replacement can step
    // again and re-enter here.
    if (index >= 0 && index < int(Tentacles.size())) ++StepCount;
    AttackVenom::ReleaseTentacle(tentacle, index, point);
}

void TentacleTestBody::FinishAttack(Attacked* ai) {
    AttackVenom::FinishAttack(ai);
    ++FinishCount;
    LastFinished = ai;
}

namespace {

constexpr float TileLength = 10.0f;

// Foot slots on rings around the body, at ground level under it.
void AddFootPoints(GameObject& body, int count) {
    World& world = body.GetWorld();
    GameObject& points = world.CreateObject("Points", &body.GetTransform());
    for (int i = 0; i < count; ++i) {
        GameObject& slot = world.CreateObject("Point" + std::to_string(i), &points.GetTransform());
        // Four rings in turn, at 0.6, 0.9, 1.2 and 1.5; slot 5 has i % 4 = 1 and lies on the 0.9
        // ring.
        const float ring = 0.6f + 0.3f * float(i % 4);
        const float angle = float(i) * 2.39996f;  // golden angle: an even spread
        // The height of -0.65 cancels the 0.65 at which the body is placed, so the slots start at
        // world height 0.
        slot.GetTransform().SetLocalPosition(Vec3(ring * std::cos(angle), -0.65f, ring * std::sin(angle)));
        slot.AddComponent<FootPoint>();
    }
}

}  // namespace


TentacleScene BuildTentacleScene(World& world, engine::Resources& resources, const TentacleSceneOptions& options) {
    TentacleScene scene;
    scene.material = resources.Load<engine::Material>("Effects/Materials/Tentacle");

    // Tiles rather than one long box: ray hits on a box are only as exact as its size allows.
    GameObject& ground = world.CreateObject("Ground");
    ground.SetLayer(PhysicsLayers::Ground);
    // Half the tile thickness of 1, which puts the walking surface at height 0.
    ground.GetTransform().SetPosition(Vec3(0, -0.5f, 0));
    for (int i = 0; i < options.groundTiles; ++i) {
        GameObject& tile = world.CreateObject("Tile" + std::to_string(i), &ground.GetTransform());
        tile.SetLayer(PhysicsLayers::Ground);
        // Starting at i - 1 lays one tile behind the origin: three tiles are centred at z = -10, 0
        // and 10 and meet edge to edge.
        tile.GetTransform().SetLocalPosition(Vec3(0, 0, float(i - 1) * TileLength));
        tile.AddComponent<engine::BoxCollider>(Vec3(TileLength, 1, TileLength));
    }
    scene.ground = &ground;

    // The scene's effects pool, as "Pools/VFX" places it, with only the tentacle template.
    GameObject& effects = world.CreateObject("VFX");
    // Switched off until both components are added and the path prefix is set, so that neither
    // wakes to a half-built pool.
    effects.SetActive(false);
    scene.pool = &effects.AddComponent<engine::ObjectPool>(resources);
    scene.pool->m_PathPrefix = "Effects/";
    effects.AddComponent<VFX>();
    effects.SetActive(true);
    // By default two per tentacle, since a stepping one is still pulling back while its
    // replacement grows. A prewarm of 0 is a real choice; only a negative value selects the
    // default.
    scene.pool->Prewarm(VFX::TentacleName, options.prewarm >= 0 ? options.prewarm : 2 * options.tentacles);

    // The body is assembled switched off, so its components wake with every part in place.
    GameObject& body = world.CreateObject("Body");
    body.SetActive(false);
    body.GetTransform().SetPosition(Vec3(0, 0.65f, 0));
    GameObject& headObj = world.CreateObject("HeadObj", &body.GetTransform());
    GameObject& head = world.CreateObject("Head", &headObj.GetTransform());
    head.GetTransform().SetLocalPosition(Vec3(0, 0.6f, 0));
    AddFootPoints(body, options.footPoints);
    if (options.withArm) {
        // A template that cannot be instantiated leaves the body without an arm, and the build
        // goes on.
        GameObject* arm = resources.Instantiate("Effects/AttackTentacle", &head.GetTransform());
        if (arm) {
            arm->SetName("AttackTentacle");
            arm->SetActive(false);
        }
    }
    auto& venom = body.AddComponent<TentacleTestBody>();
    venom.Velocity = options.velocity;
    venom.m_Wide = options.wide;
    venom.SkinMat = scene.material;
    body.SetActive(true);
    venom.SelectSkin();
    // The tiles were created just now; their colliders must be brought up to date before
    // AddTentacle, whose random plant points are found by ray casts.
    engine::PhysicsWorld::Of(world).SyncTransforms();
    // Each tentacle needs its own foot slot, so with fewer footPoints than tentacles the loop
    // stops early and the scene holds fewer than asked for.
    for (int i = 0; i < options.tentacles; ++i)
        if (!venom.AddTentacle()) break;
    scene.body = &body;
    scene.venom = &venom;
    return scene;
}

}  // namespace game
