// A small walking-body scene for tests and benchmarks: a ground plane on physics layer
// 12, the scene's effects pool (VFX) serving "Tentacl_UV", and a body with N foot slots and N tentacles
// that walks forward along +z (optionally with a catching arm at
// "HeadObj/Head/AttackTentacle"). TentacleTestBody does the body's tentacle bookkeeping
// the way the game's bodies do: one live tentacle per slot, a stepping tentacle replaced
// at once in its slot, new feet alternately in front of and behind the body.
#pragma once

#include "engine/assets/Material.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/tentacles/AttackVenom.h"
#include "game/tentacles/ITentacleOwner.h"

#include <vector>

namespace engine {
class GameObject;
class ObjectPool;
class Resources;
class World;
}  // namespace engine

namespace game {

class BaseTentacle;
class FootPoint;

class TentacleTestBody : public AttackVenom {
public:
    // Head, Points and Tentacles are the body's own (BaseVenom), found and kept as a real
    // body keeps them.
    engine::Vec3 Velocity{0, 0, 4};      // units per second
    float m_Wide = 1.0f;
    int StepCount = 0;                   // replacements so far
    int FinishCount = 0;                 // FinishAttack calls
    Attacked* LastFinished = nullptr;    // the last FinishAttack argument (for probes)
    float AttackTime = 0.0f;             // what GetAttackTime answers
    bool Lose = false;                   // what IsLose answers

    // The body's bookkeeping, open to tests: a tentacle in the next slot (false when the
    // pool yields nothing or no slot is left), and the last one taken back for good.
    using BaseVenom::AddTentacle;
    using BaseVenom::RemoveTentacle;
    engine::Vec3 GetRandomInitPos() override;
    // Drops a point onto the ground: a ray down from 10 above it, 20 long, the layer Ground (12).
    engine::Vec3 DropOnGround(const engine::Vec3& p) const;

    float Wide() const override { return m_Wide; }
    void FinishAttack(Attacked* ai) override;
    float GetAttackTime(float) override { return AttackTime; }
    bool IsLose(engine::Transform&) override { return Lose; }
    engine::Vec3 GetFootPointPos(FootPoint& point) override;
    void ReleaseTentacle(BaseTentacle& tentacle, int index, FootPoint* point) override;

    void Update() override;
};

struct TentacleSceneOptions {
    int footPoints = 52;
    int tentacles = 52;
    float wide = 1.0f;
    engine::Vec3 velocity{0, 0, 4};
    bool withArm = false;
    int groundTiles = 12;  // 10 x 10 tiles along +z from z = -15
    int prewarm = -1;  // copies of the template made up front; -1: twice the tentacles
};

struct TentacleScene {
    engine::GameObject* ground = nullptr;
    engine::ObjectPool* pool = nullptr;
    engine::GameObject* body = nullptr;
    TentacleTestBody* venom = nullptr;
    engine::MaterialPtr material;
};

// Builds the scene into the world's loaded scene, templates from resources. Its pool
// object carries the scene's VFX, so tentacles come from and go back to it.
TentacleScene BuildTentacleScene(engine::World& world, engine::Resources& resources,
                                 const TentacleSceneOptions& options = {});

}  // namespace game
