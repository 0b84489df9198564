/*
 * Moves the people of the free map through a loop of walking, fleeing, shooting and being caught.
 * Go runs one walk at a time, and its end draws the next random point, so a person wanders until
 * something replaces the walk. The per-frame step starts a flight when FreeVenom comes near and
 * hides people out of view; AttackAI adds stopping to shoot, and FreeBoss swaps in its own model,
 * figures and pickups. IsCaptured, set by StartCaptured and settled by EndCaptured, holds back
 * fleeing and shooting until Revive. Awake must run before Init, since Init uses the agent and
 * position found there.
 */
#include "game/free/AI.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/course/BaseBullet.h"
#include "game/foundation/Const.h"
#include "game/foundation/DataContral.h"
#include "game/free/AIMap.h"
#include "game/free/FreeCameraControl.h"
#include "game/free/FreeVenom.h"
#include "game/fx/EffectPools.h"
#include "game/ui/labels/FollowTip.h"

#include <algorithm>
#include <cmath>

namespace game {

using engine::Vec3;

namespace {

constexpr float FleeDistance = Const::MaxDistance * Const::PlayerScale;           // 3.9
// Two units more than FleeDistance, so a full flight ends outside the radius that would start
// another, measured from where FreeVenom stood when it began.
constexpr float FleeReach = Const::MaxDistance * Const::PlayerScale + 2.0f;       // 5.9

// Height is ignored, so a target point lying higher or lower than the person's own origin still
// counts as reached.
float FlatDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Gives the zero vector for a length near zero instead of dividing by it; RunAway then gets the
// same candidate at each step.
Vec3 NormalizedXZ(const Vec3& v) {
    Vec3 d(v.x, 0, v.z);
    const float len = glm::length(d);
    return len > 1e-5f ? d / len : Vec3(0);
}

// True when the mesh has a point within 1 unit of p. On failure out is left untouched, so it may
// be read only after true.
bool NavPointNear(engine::World& world, const Vec3& p, Vec3* out = nullptr) {
    engine::NavMeshHit hit;
    if (!engine::NavMeshWorld::Of(world).SamplePosition(p, 1.0f, hit)) return false;
    if (out) *out = hit.position;
    return true;
}

void SetActive(engine::Transform* t, bool on) {
    if (t && t->GetGameObject().IsActiveSelf() != on) t->GetGameObject().SetActive(on);
}

}  // namespace

// ---- AI -----------------------------------------------------------------------------------

void AI::Awake() {
    Attacked::Awake();
    m_NavMeshAgent = GetComponent<engine::NavAgent>();
    engine::Transform& self = GetTransform();
    if (Model) animator = Model->GetGameObject().GetComponent<engine::Animator>();
    if (engine::Transform* tip = self.Find("Tip")) Tip = tip->GetGameObject().GetComponent<FollowTip>();
    Tentacle = self.Find("Tentacle");
    SetActive(Tentacle, false);
    AIArrow = self.Find("AIArrow");
    SetActive(AIArrow, false);
    // The centre of the random walks and the place Revive returns to, unless Init is given
    // another.
    InitPos = OldPos = self.Position();
    IsRunAway = false;
    renderers.clear();
    if (Model) {
        std::vector<engine::MeshRenderer*> found;
        Model->GetGameObject().GetComponentsInChildren(found, false);
        for (engine::MeshRenderer* r : found) renderers.push_back(r);
    }
}

void AI::Start() {
    if (Tip) Tip->GetGameObject().SetActive(false);
}

void AI::OnEnable() {
    // Written again from IsCaptured at each enabling, so the animator agrees with the person's
    // state after the object was switched off.
    if (animator) animator->SetBool("IsCaughted", IsCaptured);
}

// LV must be set before this call, as it picks the row. The row is copied into Data; without one
// HasData stays false and the person's speeds count as 0.
void AI::Init(AIMap* map, const Vec3& initPos) {
    m_Map = engine::WeakRef<AIMap>(map);
    const AIData* data = DataContral::ExcleData().FindAIData(LV);
    HasData = data != nullptr;
    if (data) Data = *data;
    else engine::Log::ErrorOnce("AIData:" + std::to_string(LV), "AI '" + Name() + "': no AIData row with Lv " + std::to_string(LV));
    // The zero vector means that no spot was given, and the position from Awake stays. Only the
    // centre of wandering changes here; the person itself is not moved to it.
    if (initPos != Vec3(0)) InitPos = initPos;
    if (m_NavMeshAgent) m_NavMeshAgent->Warp(GetTransform().Position());
    Go(GetRandomPos(), nullptr);
}

float AI::RandomRange() const { return float(Const::AIRandomRange); }

// Draws from a square around InitPos reaching RandomRange to each side, and returns the point on
// the mesh, not the raw draw.
Vec3 AI::GetRandomPos() {
    engine::Random& random = GetWorld().GetRandom();
    const float range = RandomRange();
    // Houses stand on the mesh, so a point is found within a few draws; the bound only keeps
    // a misplaced house from hanging the game (it then stays where it is).
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const Vec3 candidate = InitPos + Vec3(random.Range(-range, range), 0, random.Range(-range, range));
        Vec3 point;
        if (NavPointNear(GetWorld(), candidate, &point)) return point;
    }
    engine::Log::ErrorOnce("AI:nomesh:" + Name(), "AI '" + Name() + "': no navigation mesh around its spot; it stands still");
    return GetTransform().Position();
}

// Replaces the walk under way, whose action is then not run. State which that action would have
// cleared must be cleared by the replacer, as Revive does with IsRunAway. The weak reference lets
// the action outlive or destroy the person; the next walk starts only if it still exists.
void AI::Go(const Vec3& pos, Action action) {
    StopRoutine(MoveEnumerator);
    engine::WeakRef<AI> self(this);
    MoveEnumerator = StartRoutine(IEndAction(pos, [self, action = std::move(action)]() mutable {
        if (action) action();
        if (AI* ai = self.Get()) ai->Go(ai->GetRandomPos(), nullptr);
    }, ArriveOffset));
}

// The arguments are taken by value because the routine outlives the call that started it. Arrival
// is judged by flat distance each frame, not by the agent, so with the agent disabled the loop
// waits until something else brings the person within Offset or Go replaces the walk.
engine::Routine AI::IEndAction(Vec3 endPoint, WrappedAction action, float Offset) {
    MoveTargetPos = endPoint;
    StartMove();
    if (m_NavMeshAgent && m_NavMeshAgent->IsEnabled()) (void)m_NavMeshAgent->SetDestination(endPoint);
    while (FlatDistance(GetTransform().Position(), endPoint) > Offset) co_await engine::NextFrame();
    EndMove();
    OldPos = endPoint;
    // Cleared before the action runs: the action calls Go, whose StopRoutine would otherwise be
    // given the routine that is still executing.
    MoveEnumerator = {};
    // Last: the action starts the next walk, which replaces this routine.
    if (action) action();
}

// Sets no destination, so ChackDistance can call it to resume the walk that EndMove paused.
void AI::StartMove() {
    const float speed = HasData ? Data.MoveSpeed : 0.0f;
    if (m_NavMeshAgent && m_NavMeshAgent->IsEnabled()) {
        m_NavMeshAgent->SetStopped(false);
        m_NavMeshAgent->SetSpeed(speed);
    }
    if (animator) animator->SetFloat("Speed", speed);
}

void AI::EndMove() {
    if (m_NavMeshAgent && m_NavMeshAgent->IsEnabled()) {
        m_NavMeshAgent->SetStopped(true);
        m_NavMeshAgent->SetSpeed(0);
    }
    if (animator) animator->SetFloat("Speed", 0);
    MoveTargetPos = Vec3(0);
}

void AI::BaseStep() {
    Attacked::Update();
    // Only kind 0 flees. This stands before the camera test, so people out of view, or on a map
    // without a camera, flee too.
    if (HasData && Data.AttackType == 0 && !IsCaptured) ChackRunDistance();
    FreeCameraControl* cam = FreeCameraControl::Inst;
    if (!cam) return;
    const bool visible = cam->Check_WoldPointIsVisableInMainCamera_ByBonds(GetTransform().Position(), Vec3(2));
    // Steering as careful as the player can see: the sampled avoidance (its cheapest level,
    // which still passes people walking at each other cleanly) for people in view,
    // separation alone off screen. Measured on a map of 100 people, this halves the crowd's
    // share of a frame against the finest level for everyone.
    if (m_NavMeshAgent) m_NavMeshAgent->SetAvoidance(visible ? engine::NavAvoidance::Low : engine::NavAvoidance::None);
    // IsShow remembers the last state, so the renderers are touched only when visibility changes.
    if (IsShow && !visible) {
        SetRenderers(false);
        IsShow = false;
    } else if (!IsShow && visible) {
        SetRenderers(true);
        IsShow = true;
    }
}

void AI::Update() { BaseStep(); }

void AI::SetRenderers(bool on) {
    for (engine::MeshRenderer* r : renderers) r->SetEnabled(on);
}

// IsRunAway holds off a second flight until the first one's end clears it. If FreeVenom is still
// within 3.9 then, the next step starts a new flight.
void AI::ChackRunDistance() {
    FreeVenom* venom = FreeVenom::Inst;
    if (!venom || IsRunAway) return;
    if (glm::distance(venom->GetTransform().Position(), GetTransform().Position()) < FleeDistance) {
        IsRunAway = true;
        if (animator) animator->SetBool("IsRun", true);
        RunAway();
    }
}

void AI::RunAway() {
    FreeVenom* venom = FreeVenom::Inst;
    if (animator) animator->SetBool("IsRun", true);
    const Vec3 from = venom ? venom->GetTransform().Position() : GetTransform().Position();
    const Vec3 dir = NormalizedXZ(GetTransform().Position() - from);
    engine::WeakRef<AI> self(this);
    auto fleeEnd = [self] {
        if (AI* ai = self.Get()) {
            ai->IsRunAway = false;
            // IsRun is shared with capture: a person caught in mid-flight reaches this point with
            // IsCaptured true and must keep the flag.
            if (ai->animator) ai->animator->SetBool("IsRun", ai->IsCaptured);
        }
    };
    // Tries points on the line from FreeVenom through the person, farthest first, in steps of
    // 0.59: n = 10 lies 5.9 away, n = 5 lies 2.95, n = 0 is FreeVenom's own place. The first with
    // mesh near it wins.
    for (int n = 10; n >= 0; --n) {
        const Vec3 candidate = from + dir * FleeReach * float(n) * 0.1f;
        if (NavPointNear(GetWorld(), candidate)) {
            Go(candidate, fleeEnd);
            return;
        }
    }
    // A walk to the person's own position counts as arrived at once, so fleeEnd still runs and
    // IsRunAway does not stay set.
    Go(GetTransform().Position(), fleeEnd);
    engine::Log::Error("!!!!!!!!!!!!!!!!!!!!!!!!!!");
}

void AI::OnTriggerEnter(engine::Component& other) {
    // The collider may sit on a child of FreeVenom, so the search goes up through its parents.
    FreeVenom* venom = other.GetComponentInParent<FreeVenom>();
    if (venom && venom == FreeVenom::Inst) venom->EnterAttackRange(this);
}

void AI::StartCaptured() {
    IsCaptured = true;
    const float slow = HasData ? Data.SlowSpeed : 0.0f;
    if (animator) {
        animator->SetFloat("Speed", slow);
        animator->SetBool("IsRun", true);
    }
    StartMove();
    // Has to follow StartMove, which has just given the agent the full MoveSpeed.
    if (m_NavMeshAgent && m_NavMeshAgent->IsEnabled()) m_NavMeshAgent->SetSpeed(slow);
    RefreshCapturedProgress(1);
    SetActive(Tentacle, true);
}

// Exactly 1 shows the tip and exactly 0 hides it; values between only update it. The exact
// comparison holds for the literal 1 and 0 passed by StartCaptured and EndCaptured.
void AI::RefreshCapturedProgress(float scale) {
    if (!Tip) return;
    Tip->UpdateValue(scale);
    if (scale == 1.0f) Tip->GetGameObject().SetActive(true);
    else if (scale == 0.0f) Tip->GetGameObject().SetActive(false);
}

// True means caught for good, false means broken free. When caught, IsCaptured stays true until
// Revive, which keeps the flee check off; when free, the walk goes on at normal speed.
void AI::EndCaptured(bool isCaptured) {
    IsCaptured = isCaptured;
    RefreshCapturedProgress(0);
    if (isCaptured) {
        // Must come before the agent is disabled, because EndMove passes over a disabled agent.
        EndMove();
        if (animator) animator->SetBool("IsCaughted", true);
        if (m_NavMeshAgent) m_NavMeshAgent->SetEnabled(false);
        SetActive(AIArrow, false);
    } else {
        const float speed = HasData ? Data.MoveSpeed : 0.0f;
        if (animator) {
            animator->SetFloat("Speed", speed);
            animator->SetBool("IsRun", false);
        }
        if (m_NavMeshAgent && m_NavMeshAgent->IsEnabled()) m_NavMeshAgent->SetSpeed(speed);
    }
    SetActive(Tentacle, false);
}

// The position is restored and the agent enabled before Go, since a walk sets its destination only
// on an enabled agent. Data from Init is kept, so Init need not run again.
void AI::Revive(bool isRestorePos) {
    if (isRestorePos) GetTransform().SetPosition(InitPos);
    if (m_NavMeshAgent) m_NavMeshAgent->SetEnabled(true);
    if (auto* capsule = GetComponent<engine::CapsuleCollider>()) capsule->SetEnabled(true);
    IsRunAway = IsCaptured = false;
    if (animator) animator->SetBool("IsCaughted", false);
    Go(GetRandomPos(), nullptr);
}

void AI::DestroySelf() {
    if (AIMap* map = m_Map.Get()) map->DestroyAI(*this);
}

void AI::ShowDead() {
    // Changes the pose only. IsCaptured is not set, so a later OnEnable writes the flag back from
    // it.
    if (animator) animator->SetBool("IsCaughted", true);
}

// ---- FatAI --------------------------------------------------------------------------------

void FatAI::Awake() {
    AI::Awake();
    Effect = GetTransform().Find("Effect");
}

void FatAI::EndCaptured(bool isCaptured) {
    AI::EndCaptured(isCaptured);
    // A person who breaks free keeps the effect; only a final catch hides it, and Revive brings it
    // back.
    if (isCaptured) SetActive(Effect, false);
}

void FatAI::Revive(bool isRestorePos) {
    AI::Revive(isRestorePos);
    SetActive(Effect, true);
}

// ---- AttackAI -----------------------------------------------------------------------------

void AttackAI::Awake() {
    AI::Awake();
    ShootPoint = GetTransform().Find("ShootPoint");
    if (engine::Transform* fire = GetTransform().Find("FireEffect"))
        FireEffect = fire->GetGameObject().GetComponent<engine::ParticleSystem>();
}

void AttackAI::Init(AIMap* map, const Vec3& initPos) {
    AI::Init(map, initPos);
    // An AttackSpeed of 2 gives 0.5, so a larger figure means slower shooting. The test for above
    // 0 keeps the division valid, and AI::Init must run first to fill Data.
    if (animator && HasData && Data.AttackSpeed > 0) animator->SetFloat("ShootSpeed", 1.0f / Data.AttackSpeed);
    if (FreeVenom::Inst) Target = engine::WeakRef<engine::GameObject>(FreeVenom::Inst->GetGameObject());
}

void AttackAI::Revive(bool isRestorePos) {
    AI::Revive(isRestorePos);
    if (animator && HasData && Data.AttackSpeed > 0) animator->SetFloat("ShootSpeed", 1.0f / Data.AttackSpeed);
}

void AttackAI::Update() {
    BaseStep();
    if (Target.Get() && !IsShoot && !IsCaptured) ChackDistance();
}

// The animator's IsShoot flag is the memory of whether the person is shooting, separate from the
// field IsShoot tested in Update. The person turns to the target on each call in range, while the
// walk is paused on entering the range and resumed on leaving it.
void AttackAI::ChackDistance() {
    const Vec3 target = Target.Get()->GetTransform().Position();
    const Vec3 own = GetTransform().Position();
    const bool shooting = animator && animator->GetBool("IsShoot");
    if (glm::distance(target, own) < AttackRange) {
        const Vec3 look(target.x - own.x, 0, target.z - own.z);
        // A target straight above or below gives no horizontal direction, so the old facing stays.
        if (glm::length(look) > 1e-4f) GetTransform().SetForward(look);
        if (!shooting) {
            if (animator) animator->SetBool("IsShoot", true);
            EndMove();
        }
    } else if (shooting) {
        // No null test is needed: shooting can be true only when there is an animator.
        animator->SetBool("IsShoot", false);
        StartMove();
    }
}

void AttackAI::StartCaptured() {
    // The base call restarts the walk that shooting may have paused; IsCaptured then keeps
    // ChackDistance from stopping it again.
    AI::StartCaptured();
    if (animator) animator->SetBool("IsShoot", false);
}

void AttackAI::Shoot() {
    if (FireEffect) FireEffect->Play();
    engine::Transform* bullet = VFX::GetResources("Bullet");
    if (!bullet) return;
    const engine::Transform& from = ShootPoint ? *ShootPoint : GetTransform();
    bullet->SetPositionAndRotation(from.Position(), from.Rotation());
    if (engine::GameObject* target = Target.Get()) {
        const Vec3 t = target->GetTransform().Position();
        const Vec3 p = bullet->Position();
        // Height is left out of the aim, so the bullet points level from the height of the shoot
        // point.
        const Vec3 look(t.x - p.x, 0, t.z - p.z);
        if (glm::length(look) > 1e-4f) bullet->SetForward(look);
    }
    auto* shot = bullet->GetGameObject().GetComponent<BaseBullet>();
    if (shot) {
        shot->Reset();
        shot->SetDamage(HasData ? int(Data.AttackPower) : 0);
    }
    if (auto* body = bullet->GetGameObject().GetComponent<engine::Rigidbody>())
        body->AddForce(bullet->Forward() * BulletSpeed, engine::ForceMode::Force);
}

}  // namespace game

namespace game {

// ---- FreeBoss ----

int FreeBoss::ModelIndex(int bossIndex) { return std::max((bossIndex - 1) % 6, 0); }

void FreeBoss::Awake() {
    AI::Awake();
    // The chosen model of "Models" stands for the person's "Model".
    const PlayerInfo* player = DataContral::playerData.get();
    // Six models repeat in turn: BossIndex 1 gives 0, 6 gives 5, 7 gives 0 again. For 0, or with
    // no player record, the remainder is -1 and is raised to 0.
    const int k = ModelIndex(player ? player->BossIndex : 0);
    engine::Transform& self = GetTransform();
    if (engine::Transform* models = self.Find("Models")) {
        for (int i = 0; i < models->ChildCount(); ++i) SetActive(models->GetChild(i), i == k);
        if (k < models->ChildCount()) {
            Model = models->GetChild(k);
            animator = Model->GetGameObject().GetComponent<engine::Animator>();
            // AI::Awake may have collected the renderers of another model; they are dropped so
            // that the view check switches only the chosen one.
            renderers.clear();
            Model->GetGameObject().GetComponentsInChildren(renderers, false);
        }
    }
    if (engine::Transform* tentacles = self.Find("Tentacles")) {
        for (int i = 0; i < tentacles->ChildCount(); ++i) SetActive(tentacles->GetChild(i), false);
        // The chosen set stays hidden until StartCaptured shows it. Too few sets leave Tentacle
        // null, which SetActive accepts.
        Tentacle = k < tentacles->ChildCount() ? tentacles->GetChild(k) : nullptr;
    }
}

// Stands in for AI::Init without calling it, so no row is looked up by LV. The map is not kept.
void FreeBoss::Init(AIMap* map, const Vec3& initPos) {
    (void)map;
    // Not a person of the configuration: its own figures, and it never flees (kind 1).
    Data = AIData{};
    Data.HP = int(Hp);
    // Both speeds are the same, so capture does not slow the boss.
    Data.MoveSpeed = Data.SlowSpeed = MoveSpeed;
    Data.AttackType = 1;
    HasData = true;
    if (initPos != Vec3(0)) InitPos = initPos;
    if (m_NavMeshAgent) m_NavMeshAgent->Warp(GetTransform().Position());
    Go(GetRandomPos(), nullptr);
}

// Breaking free ends after the base call. Only a final catch hides the model, throws out the
// pickups and clears BossState in the player's record.
void FreeBoss::EndCaptured(bool isCaptured) {
    AI::EndCaptured(isCaptured);
    if (!isCaptured) return;
    SetActive(Model, false);
    CreatSomeMeat();
    if (PlayerInfo* player = DataContral::playerData.get()) player->BossState = false;
}

void FreeBoss::Revive(bool isRestorePos) {
    AI::Revive(isRestorePos);
    SetActive(Model, true);
}

// Throws PickupsOfEach of each kind to random spots up to 2 units away along x and z. A kind for
// which no object is handed out is skipped.
void FreeBoss::CreatSomeMeat() {
    engine::Random& random = GetWorld().GetRandom();
    const Vec3 at = GetTransform().Position();
    for (const char* kind : {"DiamondObj", "MoneyObj"})
        for (int i = 0; i < PickupsOfEach; ++i)
            if (engine::Transform* meat = VFX::GetResources(kind))
                PutOutMeat(at + Vec3(random.Range(-2.0f, 2.0f), 0, random.Range(-2.0f, 2.0f)), *meat);
}

// The collider is off during the flight, so the pickup can be touched only after landing. The weak
// reference covers a pickup that is gone before the tween ends.
void FreeBoss::PutOutMeat(const Vec3& randomPos, engine::Transform& meat) {
    auto* box = meat.GetGameObject().GetComponent<engine::BoxCollider>();
    if (box) box->SetEnabled(false);
    const Vec3 start = GetTransform().Position();
    meat.SetPosition(start);
    const Vec3 goal(randomPos.x, 0.3f, randomPos.z);
    // The middle point is raised by 2 for an arc: from (0, 0, 0) to (2, 0.3, 0) it is (1, 2.15,
    // 0).
    const Vec3 path[] = {start + (goal - start) * 0.5f + Vec3(0, 2, 0), goal};
    engine::WeakRef<engine::BoxCollider> ref(box);
    engine::Tweens::Path(meat, path, GetWorld().GetRandom().Range(0.5f, 1.0f)).OnComplete([ref] {
        if (engine::BoxCollider* b = ref.Get()) b->SetEnabled(true);
    });
}

}  // namespace game
