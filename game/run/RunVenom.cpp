/*
 * Drives the venom body carried by the runner: its number, its collider size, what it eats and its
 * height over the track. Eating a person raises the runner's Level and then searches at once for
 * the next person in reach, so a crowd is eaten in a chain. Number changes are passed on to the
 * level controller, or straight to the rivals when there is none. The static inst gives waiting
 * routines the current body and, through it, the runner.
 */
#include "game/foundation/PhysicsLayers.h"
#include "game/run/RunVenom.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/foundation/Const.h"
#include "game/foundation/DataContral.h"
#include "game/fx/AdjustModel.h"
#include "game/fx/EffectPools.h"
#include "game/run/AIPlayer.h"
#include "game/run/GameContral.h"
#include "game/run/MainPlayer.h"
#include "game/run/RunAI.h"

#include <algorithm>

namespace game {

using engine::Vec3;

void RunVenom::Awake() {
    AttackVenom::Awake();
    inst = this;
    Vec3 p = GetTransform().Position();
    p.y = RideOffset;
    GetTransform().SetPosition(p);
    Collider = GetComponent<engine::CapsuleCollider>();
    if (!Collider) Collider = GetComponentInParent<engine::CapsuleCollider>();
    Player = GetComponentInParent<MainPlayer>();
    m_Overlaps.reserve(16);
}

void RunVenom::OnDestroy() {
    AttackVenom::OnDestroy();
    // Cleared only if it still points here, so destroying an old body does not unregister a newer
    // one.
    if (inst == this) inst = nullptr;
}

void RunVenom::SelectSkin() {
    AttackVenom::SelectSkin();
    if (auto* model = HeadModel ? HeadModel->GetGameObject().GetComponent<AdjustModel>() : nullptr)
        model->ShowChosenHat(m_ShownHat);
}

// Searches again as long as no runner has been found, so a body that gets its parent after Awake
// still finds it. Callers must handle null.
MainPlayer* RunVenom::Runner() {
    if (!Player) Player = GetComponentInParent<MainPlayer>();
    return Player;
}

engine::Routine RunVenom::WaitUntilRunnerWithin(const engine::Transform* from, float distance) {
    for (;;) {
        // Read anew each frame, so the wait follows a replaced body; with no body or runner it
        // simply goes on waiting.
        MainPlayer* runner = inst ? inst->Runner() : nullptr;
        if (runner && glm::distance(runner->GetTransform().Position(), from->Position()) <= distance) co_return;
        co_await engine::NextFrame();
    }
}

int RunVenom::GetInitNum() {
    MainPlayer* player = Runner();
    // The cast drops the fraction: Level 14 gives 2.8 and so 2, and levels 0 to 4 give 0.
    return player ? int(float(player->Level) * 0.2f) : 0;
}

void RunVenom::AdjustNum(int num) {
    if (num < 0 && Head)
        if (engine::Transform* fx = VFX::GetResources("Death")) fx->SetPosition(Head->Position());
    // The radius grows by 0.02 per number, so an InitNum of 25 gives 1.5; a negative number counts
    // as 0. Without a capsule of its own, the body resizes the runner's here.
    if (Collider) Collider->SetRadius(1.0f + float(std::min(std::max(InitNum, 0), Const::MaxTentacleNum)) / 50.0f);
    BaseVenom::AdjustNum(num);
}

void RunVenom::OnNumRefresh(bool isInit) {
    BaseVenom::OnNumRefresh(isInit);
    if (GameContral::Inst)
        GameContral::Inst->RefreshAITipState(InitNum);
    else
        AIPlayer::RefreshAll(InitNum);
}

void RunVenom::FinishAttack(Attacked* ai) {
    AttackVenom::FinishAttack(ai);
    if (!ai) return;
    // Five levels are worth one body number in GetInitNum.
    if (MainPlayer* player = Runner()) player->AdjustNum(BaseDoorType::Level, 5);
    ChackRange();
    SFX::ShowSound("EatPerson");
}

// Takes the first person the query returns, not the nearest, and skips colliders without a RunAI.
// The sphere is centred at height 0 instead of the body's own height.
void RunVenom::ChackRange() {
    const Vec3 p = GetTransform().Position();
    m_Overlaps.clear();
    engine::PhysicsWorld::Of(GetWorld())
        .SphereOverlap(Vec3(p.x, 0, p.z), AttackRadius, m_Overlaps, engine::Layers::Mask(PhysicsLayers::Target));
    for (engine::Collider* c : m_Overlaps)
        if (auto* ai = c->GetComponent<RunAI>()) {
            EnterAttackRange(ai);
            return;
        }
}

Vec3 RunVenom::DropOnGround(const Vec3& p) const {
    engine::RaycastHit hit;
    if (engine::PhysicsWorld::Of(GetWorld())
            .RayCast(p + Vec3(0, 10, 0), Vec3(0, -1, 0), hit, 20.0f, engine::Layers::Mask(PhysicsLayers::Ground)))
        return hit.point;
    // With no ground within 10 above or below, the point keeps its own height.
    return p;
}

Vec3 RunVenom::GetRandomInitPos() {
    engine::Random& random = GetWorld().GetRandom();
    const Vec3 p = GetTransform().Position();
    const float a = float(random.Range(-1, 1));
    const float r = random.Range(0.5f, 1.0f);
    // Flipped before use, so successive calls take their z offset from alternating sides.
    TentaclePosSign = -TentaclePosSign;
    return DropOnGround(
        Vec3((p.x + a) * Const::PlayerScale, 0, (p.z + r * float(TentaclePosSign)) * Const::PlayerScale));
}

Vec3 RunVenom::GetFootPointPos(FootPoint& point) { return DropOnGround(ITentacleOwner::GetFootPointPos(point)); }

// Casts from the body's own position, not the head's, and changes only the head's height. Ground
// at 1.2 puts the head at 1.85; with no ground hit it rides at 0.65, as over ground at height 0.
void RunVenom::Update() {
    if (!IsInit || IsPause || !HeadObj) return;
    const Vec3 p = GetTransform().Position();
    engine::RaycastHit hit;
    float y = RideOffset;
    if (engine::PhysicsWorld::Of(GetWorld())
            .RayCast(p + Vec3(0, 10, 0), Vec3(0, -1, 0), hit, 20.0f, engine::Layers::Mask(PhysicsLayers::Ground)))
        y = hit.point.y + RideOffset;
    Vec3 h = HeadObj->Position();
    h.y = y;
    HeadObj->SetPosition(h);
}

}  // namespace game
