/*
 * Drives a two-armed body that punches targets ahead of it. Animation events call OnAttack(int),
 * which picks a target through GetAttack, fixes the arm's end point in its Punch slot and starts a
 * tween; PlaceArm moves the arm while it runs, PunchHit deals the damage and PunchBack brings the
 * arm home. Awake must come first, since it finds the parts and rearranges the arm hierarchy the
 * punches rely on. RefreshData then sets punch time, reach and power. The damage number lives in
 * file-level state, so all bodies add to the same one.
 */
#include "game/foundation/PhysicsLayers.h"
#include "game/tentacles/AttackPlayer.h"

#include "engine/anim/AnimMethods.h"
#include "engine/anim/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Material.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TubeRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/tween/TweenSystem.h"
#include "game/ads/SDKManager.h"
#include "game/tentacles/IAttack.h"
#include "game/foundation/Const.h"
#include "game/foundation/DataContral.h"
#include "game/fx/AdjustModel.h"
#include "game/fx/EffectPools.h"
#include "game/tentacles/IAttackCamera.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {

namespace {
// The order gives the arm index used by the animation events and m_Punch. These paths hold only
// until RefreshArm, which takes each punch node out from under its shoulder.
constexpr const char* ArmPaths[2] = {"Venom_Attack/ArmL/ShoulderL/PunchL", "Venom_Attack/ArmR/ShoulderR/PunchR"};
constexpr float OneUnitUp = 1.0f;

float HorizontalDistance(const engine::Vec3& a, const engine::Vec3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

IAttack* AttackOf(engine::GameObject& object) { return object.GetComponent<IAttack>(); }

// The parts are held weakly, so each use resolves them again; a part that is gone gives nullptr
// and the caller skips it.
engine::Transform* Node(const engine::WeakRef<engine::GameObject>& ref) {
    engine::GameObject* o = ref.Get();
    return o ? &o->GetTransform() : nullptr;
}
engine::GameObject* ObjectOf(engine::Transform* t) { return t ? &t->GetGameObject() : nullptr; }
}  // namespace

// Out-of-range indexes and lost arms both give nullptr. Callers test this before they index
// m_Punch, which has just two slots.
engine::Transform* AttackPlayer::Arm(int arm) const {
    return arm >= 0 && size_t(arm) < ArmList.size() ? Node(ArmList[size_t(arm)]) : nullptr;
}

// The index is clamped to the list, so a hand index beyond the configured powers uses the last
// one: with five entries, PowerIndex 7 reads entry 4. An empty list gives 0, so punches still play
// but add no damage.
float AttackPlayer::Power() const {
    const std::vector<int>& list = DataContral::Config.PowerList;
    if (list.empty()) {
        engine::Log::ErrorOnce("AttackPlayer.PowerList", "AttackPlayer: ResourcesConfig PowerList is empty");
        return 0.0f;
    }
    return float(list[size_t(std::clamp(PowerIndex, 0, int(list.size()) - 1))]);
}

void AttackPlayer::Awake() {
    engine::Transform& self = GetTransform();
    animator = GetGameObject().GetComponentInChildren<engine::Animator>(true);
    ArmInitPos = {0, 0.2189f, 0};
    if (engine::Transform* body = self.Find("Venom_Attack/Body")) Body = body->GetGameObject().GetComponent<engine::MeshRenderer>();
    // Needs Body, and must run before the first SelectSkin: parts are recognised by sharing the
    // body's template material, which SelectSkin replaces.
    FindSkinParts();
    ArmList.clear();
    HandList.clear();
    for (const char* path : ArmPaths) {
        engine::Transform* arm = self.Find(path);
        if (!arm) {
            engine::Log::Error("AttackPlayer '{}': missing child \"{}\"", GetGameObject().Name(), path);
            continue;
        }
        ArmList.emplace_back(&arm->GetGameObject());
        if (engine::Transform* hand = arm->Find("Hand")) HandList.emplace_back(&hand->GetGameObject());
    }
    Limbs = ObjectOf(self.Find("Venom_Attack/Limbs"));
    AttackTra = ObjectOf(self.Find("AttackTra"));
    m_Hits.reserve(16);
    // Has to follow the filling of ArmList and precede the tube set-up below, which expects each
    // arm's parent to be its pivot rather than its shoulder.
    RefreshArm();
    // The stretch of each arm: a tube from its pivot at the shoulder to the arm, so a punch
    // reads as the arm reaching out rather than a fist flying off on its own.
    for (auto& ref : ArmList) {
        engine::Transform* arm = Node(ref);
        engine::Transform* pivot = arm ? arm->Parent() : nullptr;
        engine::Transform* reach = pivot ? pivot->Find("Reach") : nullptr;
        if (auto* tube = reach ? reach->GetGameObject().GetComponent<engine::TubeRenderer>() : nullptr) {
            engine::Transform* ends[2] = {pivot, arm};
            tube->SetBones(ends);
        }
    }
}

// Turns pivot/shoulder/arm into pivot/arm/shoulder and records the resulting rest angles for
// PunchBack. It is a one-time step for each hierarchy: a second call would take the pivot for the
// shoulder and lift the arm one level further.
void AttackPlayer::RefreshArm() {
    for (auto& ref : ArmList) {
        engine::Transform* arm = Node(ref);
        if (!arm) continue;
        engine::Transform* parent = arm->Parent();
        arm->SetLocalEulerAngles({-90, 0, 0});
        if (!parent) continue;
        // The arm moves up to the pivot before the shoulder goes under it; the other way round,
        // the shoulder would become a child of its own child.
        arm->SetParent(parent->Parent(), true);
        parent->SetParent(arm, true);
    }
    // Read after the reparenting, because the angles are restored relative to the pivot.
    if (engine::Transform* left = Arm(0)) InitLeftArmEulerAngle = left->LocalEulerAngles();
    if (engine::Transform* right = Arm(1)) InitRightArmEulerAngle = right->LocalEulerAngles();
}

void AttackPlayer::Init() {
    if (engine::Transform* limbs = Node(Limbs)) {
        const WorldInfo* info = DataContral::CurrentWorldData();
        // Limb variants start at child 2: UnlockSkinIndex 1 shows child 3, and no world data shows
        // child 2. An index past the last child leaves them all off.
        const int active = (info ? info->UnlockSkinIndex : 0) + 2;
        for (int i = 0; i < limbs->ChildCount(); ++i) limbs->GetChild(i)->GetGameObject().SetActive(i == active);
    }
    SelectSkin();
}

int AttackPlayer::SkinIndex() const {
    const WorldInfo* info = DataContral::CurrentWorldData();
    return info ? info->CurrentColorIndex : 0;
}

// Applies the current skin to the body and to the parts found by FindSkinParts. SkinMat and the
// hat are updated even when there is no body mesh; if the material fails to load, the meshes keep
// the one they have.
void AttackPlayer::SelectSkin() {
    const std::vector<std::string>& skins = DataContral::Config.PersonSkins;
    const int index = SkinIndex();
    if (index < 0 || size_t(index) >= skins.size()) {
        engine::Log::ErrorOnce("AttackPlayer.PersonSkins", "AttackPlayer: no PersonSkins entry for the skin index");
        return;
    }
    SkinMat = skins[size_t(index)];
    ShowHat();
    engine::MeshRenderer* body = Body.Get();
    if (!body) return;
    engine::MaterialPtr material = engine::Resources::Global().Load<engine::Material>(SkinMat);
    if (!material) return;
    body->SetSharedMaterial(material);
    for (auto& ref : m_SkinMeshes)
        if (engine::MeshRenderer* r = ref.Get()) r->SetSharedMaterial(material);
    for (auto& ref : m_SkinTubes)
        if (engine::TubeRenderer* r = ref.Get()) r->SetSharedMaterial(material);
}

// Collects the meshes and tubes that share the body's material, so that a skin change reaches them
// while parts made of other materials keep theirs. Without a body, its material or the root, both
// lists stay empty.
void AttackPlayer::FindSkinParts() {
    m_SkinMeshes.clear();
    m_SkinTubes.clear();
    const engine::MeshRenderer* body = Body.Get();
    engine::Transform* root = GetTransform().Find("Venom_Attack");
    if (!body || !body->SharedMaterial() || !root) return;
    const engine::MaterialPtr& stuff = body->SharedMaterial();
    std::vector<engine::MeshRenderer*> meshes;
    root->GetGameObject().GetComponentsInChildren(meshes, true);
    for (engine::MeshRenderer* r : meshes)
        if (r != body && r->SharedMaterial() == stuff) m_SkinMeshes.emplace_back(r);
    std::vector<engine::TubeRenderer*> tubes;
    root->GetGameObject().GetComponentsInChildren(tubes, true);
    for (engine::TubeRenderer* r : tubes)
        if (r->SharedMaterial() == stuff) m_SkinTubes.emplace_back(r);
}

void AttackPlayer::ShowHat() {
    engine::Transform* hat = GetTransform().Find("Venom_Attack/Hat");
    if (auto* model = hat ? hat->GetGameObject().GetComponent<AdjustModel>() : nullptr) model->ShowChosenHat(m_ShownHat);
}

void AttackPlayer::SetAnimBool(const char* name, bool value) {
    if (engine::Animator* a = animator.Get()) a->SetBool(name, value);
}
void AttackPlayer::SetAnimFloat(const char* name, float value) {
    if (engine::Animator* a = animator.Get()) a->SetFloat(name, value);
}

void AttackPlayer::Show() {
    GetGameObject().SetActive(true);
    SetAnimBool("IsStart", true);
    // Speed is the seconds one punch cycle takes, so the animator gets its inverse: 0.5 s plays at
    // rate 2. It must not be zero.
    SetAnimFloat("Speed", 1.0f / Speed);
    IsPlay = true;
}

void AttackPlayer::Hide() {
    GetGameObject().SetActive(false);
    SetAnimBool("IsStart", false);
    IsPlay = false;
}

void AttackPlayer::Stop() {
    IsPlay = false;
    SetAnimBool("IsStart", false);
}

// Stop comes first, to leave the punching state before State picks the ending: 1 for a win, -1 for
// a loss.
void AttackPlayer::Finish(bool isWin) {
    Stop();
    if (engine::Animator* a = animator.Get()) a->SetInteger("State", isWin ? 1 : -1);
}

void AttackPlayer::Hit() {
    if (engine::Animator* a = animator.Get()) a->SetTrigger("Hit");
}

void AttackPlayer::RefreshData(int level, float onceTime, float length) {
    Speed = onceTime;
    SetAnimFloat("Speed", 1.0f / onceTime);
    AttRange = length;
    // Every OneLevelNum levels give the next hand, by whole division, with negative levels counted
    // as 0. If OneLevelNum were 10, level 25 would give hand 2, unless the world's MaxHandIndex is
    // lower.
    int hand = std::max(level, 0) / Const::OneLevelNum;
    if (const WorldModel* world = DataContral::CurrentWorld()) hand = std::min(hand, world->MaxHandIndex());
    // Compared before CurrentLevel is overwritten, so only a rise flashes the arms; an equal or
    // lower level changes the data quietly.
    if (CurrentLevel < level) ShowChange();
    CurrentLevel = level;
    PowerIndex = hand;
    for (auto& ref : HandList) {
        engine::Transform* hands = Node(ref);
        if (!hands || hands->ChildCount() == 0) continue;
        // An index past the models present shows the last one.
        const int shown = std::clamp(PowerIndex, 0, hands->ChildCount() - 1);
        for (int i = 0; i < hands->ChildCount(); ++i) hands->GetChild(i)->GetGameObject().SetActive(i == shown);
    }
}

void AttackPlayer::ShowChange() {
    engine::TweenSystem& tweens = engine::TweenSystem::Of(GetWorld());
    for (auto& ref : ArmList) {
        engine::Transform* arm = Node(ref);
        engine::Transform* node = arm ? arm->Parent() : nullptr;
        if (!node) continue;
        // A flash still running is finished first, so that quick level-ups don't start the new one
        // from a half-scaled pivot.
        tweens.Complete(node);
        tweens.PunchScale(*node, {2, 2, 0}, 0.25f, 1, 1.0f);
    }
}

// Returns the attackable target nearest on the ground plane, or nullptr when there is none. Height
// is ignored in the comparison, and on a tie the first one found stays.
IAttack* AttackPlayer::GetAttack() {
    auto* physics = GetWorld().GetSystem<engine::PhysicsWorld>();
    if (!physics) return nullptr;
    const engine::Vec3 position = GetTransform().Position();
    // The box runs along world +z, whatever way the body faces, from Offset + 1 to Offset + 1 +
    // AttRange. With Offset 0 and AttRange 4 its centre is at z 3 with half-length 2, covering 1
    // to 5 ahead.
    const engine::Vec3 center = position + engine::Vec3(0, OneUnitUp, 0) + engine::Vec3(0, 0, 1) * (Offset + 1 + AttRange * 0.5f);
    m_Hits.clear();
    // Brings the colliders up to date with transforms moved since the last physics step, so the
    // search sees where targets are now.
    physics->SyncTransforms();
    physics->BoxOverlap(center, {0.75f, 1.0f, AttRange * 0.5f}, glm::identity<engine::Quat>(), m_Hits,
                        engine::Layers::Mask(PhysicsLayers::Target));
    IAttack* best = nullptr;
    float bestDistance = 0;
    for (engine::Collider* collider : m_Hits) {
        if (!collider) continue;
        IAttack* target = AttackOf(collider->GetGameObject());
        if (!target || !target->CanAttack()) continue;
        const float d = HorizontalDistance(position, collider->GetTransform().Position());
        if (!best || d < bestDistance) {
            best = target;
            bestDistance = d;
        }
    }
    return best;
}

// Starts one punch: chooses the target, works out where the fist stops and tweens the arm's scale
// to 1. The aim point is fixed here, so a target that moves during the punch isn't followed.
void AttackPlayer::OnAttack(int value) {
    engine::Transform* arm = Arm(value);
    if (!arm) return;
    AttackHand = &arm->GetGameObject();
    Punch& punch = m_Punch[size_t(value)];
    IAttack* target = GetAttack();
    // Kept as a weak component reference, so a target destroyed while the arm is on its way is
    // noticed in PunchHit instead of being called.
    punch.target = target ? dynamic_cast<engine::Component*>(target) : nullptr;
    const engine::Vec3 position = GetTransform().Position();
    engine::Transform* aim = target ? target->GetAttackTarget(Power()) : nullptr;
    if (aim)
        punch.targetPos = aim->Position();
    else if (target)
        punch.targetPos = dynamic_cast<engine::Component*>(target)->GetTransform().Position();
    else
        punch.targetPos = position + engine::Vec3(0, 1, 0) + engine::Vec3(0, 0, 1) * (AttRange + 2);

    const engine::Vec3 armPos = arm->Position();
    engine::Vec3 dir = armPos - punch.targetPos;
    const float length = glm::length(dir);
    // An arm already at the target has no direction; zero avoids a division by zero and puts the
    // stop point on the target itself.
    dir = length > 0.00001f ? dir / length : engine::Vec3(0, 0, 0);
    // The fist stops short of the aim point, on the line back to the arm. For an arm at z 0 and a
    // target level with it at z 5, the gap is 0.8 and the stop point z 4.2; closer than 2 units,
    // the gap shrinks to 0.2.
    const float stop = HorizontalDistance(armPos, punch.targetPos) < 2.0f ? 0.2f : 0.8f;
    punch.movePos = punch.targetPos + dir * stop;

    // Both legs together take half of Speed, split 60 to 40. At Speed 0.5, t is 0.25: 0.15 s out
    // and 0.1 s back.
    const float t = Speed * 0.5f;
    engine::TweenSystem& tweens = engine::TweenSystem::Of(GetWorld());
    // A punch of this arm still under way lands and returns at once (its back leg too, so
    // that leg's end cannot reset the arm in the middle of the new punch): every punch hits.
    tweens.Complete(&punch, true);
    tweens.To<float>([this, value] { return m_Punch[size_t(value)].scale; },
                     [this, value](float v) { m_Punch[size_t(value)].scale = v; }, 1.0f, t * 0.6f)
        .SetEase(engine::Ease::OutQuad)
        .SetUpdate(engine::UpdatePhase::Late)
        .SetTarget(&punch)
        .SetLink(*this)
        .OnUpdate([this, value] { PlaceArm(value); })
        .OnComplete([this, value] { PunchHit(value); });
}

// Places the arm between its pivot and the stop point by the punch's scale. The pivot is read
// again on each update, so the arm stays attached while the body moves or the animation swings it.
// At scale 0.5, with the pivot at z 0 and the stop point at z 4, the arm is at z 2.
void AttackPlayer::PlaceArm(int arm) {
    engine::Transform* a = Arm(arm);
    if (!a) return;
    const Punch& punch = m_Punch[size_t(arm)];
    ArmScale = punch.scale;
    engine::Transform* parent = a->Parent();
    const engine::Vec3 base = parent ? parent->Position() : a->Position();
    a->SetPosition(base + (punch.movePos - base) * std::clamp(punch.scale, 0.0f, 1.0f));
    // Turned only after the move, since the direction depends on the new position, and skipped
    // when the arm is on the target, where there is no direction.
    if (glm::length(punch.targetPos - a->Position()) > 0.00001f) a->LookAt(punch.targetPos);
}

// End of the outward leg. If the target is gone, damage and effects are skipped, but the arm
// returns all the same.
void AttackPlayer::PunchHit(int arm) {
    Punch& punch = m_Punch[size_t(arm)];
    if (engine::Component* c = punch.target.Get()) {
        if (auto* target = dynamic_cast<IAttack*>(c)) {
            target->OnceAttack(nullptr, Power());
            // The other arm may have started its own punch meanwhile and taken AttackHand, so it
            // is set again for the effects to appear at this fist.
            AttackHand = ObjectOf(Arm(arm));
            OnAttack();
        }
    }
    PunchBack(arm);
}

void AttackPlayer::PunchBack(int arm) {
    Punch& punch = m_Punch[size_t(arm)];
    engine::TweenSystem& tweens = engine::TweenSystem::Of(GetWorld());
    tweens.To<float>([this, arm] { return m_Punch[size_t(arm)].scale; },
                     [this, arm](float v) { m_Punch[size_t(arm)].scale = v; }, 0.0f, Speed * 0.5f * 0.4f)
        .SetEase(engine::Ease::InQuad)
        .SetUpdate(engine::UpdatePhase::Late)
        .SetTarget(&punch)
        .SetLink(*this)
        .OnUpdate([this, arm] { PlaceArm(arm); })
        .OnComplete([this, arm] {
            engine::Transform* a = Arm(arm);
            if (!a) return;
            // Scale 0 leaves the arm at the pivot, turned to the target; the recorded angles and
            // ArmInitPos put it back in its rest pose.
            a->SetLocalEulerAngles(arm == 0 ? InitLeftArmEulerAngle : InitRightArmEulerAngle);
            a->SetLocalPosition(ArmInitPos);
        });
}

namespace {
// The damage number all attack bodies add to (shared: the clones punch beside the body).
engine::WeakRef<engine::GameObject> s_DamageTip;
float s_DamageTipSum = 0;
double s_DamageTipTime = -1e9;  // scaled seconds of the last raise
}  // namespace

// Plays the feedback of a landed punch at AttackHand, or at the body when there is no hand:
// effect, sound and damage number.
void AttackPlayer::OnAttack() {
    engine::Transform* hand = Node(AttackHand);
    const engine::Vec3 at = hand ? hand->Position() : GetTransform().Position();
    // Only a body with no offset shakes the camera and vibrates, so bodies punching beside it
    // don't multiply either.
    if (Offset == 0.0f) {
        if (IAttackCamera* camera = IAttackCamera::Inst) camera->Shake();
        if (SDKManager* sdk = SDKManager::Inst()) sdk->TriggerHaptic("light");
    }
    engine::Random& random = GetWorld().GetRandom();
    const int effect = random.Range(1, 5);
    const int sound = random.Range(1, 5);
    // Straight from the scene's pools (nothing to record or replace here: the punch's tests
    // watch the pools themselves).
    char name[16];
    std::snprintf(name, sizeof(name), "Attack%d", effect);
    if (engine::Transform* fx = VFX::GetResources(name)) fx->SetPosition(at);
    std::snprintf(name, sizeof(name), "Box0%d", sound);
    SFX::ShowSound(name);
    // The damage number: punches that follow one another quickly, of this body and of its
    // clones, add up in one number that pops again, rather than new numbers stacking over the
    // block into unreadable text.
    const engine::Vec3 jitter(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), 0);
    const double now = GetWorld().GetTime().time;
    engine::GameObject* last = s_DamageTip.Get();
    // The window counts from the last raise, not the first. Hits of 5 at 0, 0.5 and 1.0 s show 5,
    // 10 and 15; one at 1.8 s comes 0.8 s later and starts again at 5. A number already switched
    // off is not reused.
    const bool merge = last && last->IsActiveInHierarchy() && now - s_DamageTipTime < DamageMergeSeconds;
    engine::Transform* tip = merge ? &last->GetTransform() : VFX::GetResources("Power3DTip");
    if (tip == nullptr) return;
    s_DamageTipSum = (merge ? s_DamageTipSum : 0.0f) + Power();
    s_DamageTipTime = now;
    s_DamageTip = &tip->GetGameObject();
    if (auto* text = tip->GetGameObject().GetComponentInChildren<engine::WorldText>(true)) {
        char power[32];
        // One byte is held back for the terminator, as format_to_n doesn't write one.
        auto end = fmt::format_to_n(power, sizeof(power) - 1, "{}", s_DamageTipSum).out;
        *end = '\0';
        text->SetText(power);
    }
    tip->SetLocalScale({1, 1, 1});
    if (merge) {
        // Played again from the start: it pops and rises once more with the new sum.
        tip->GetGameObject().SetActive(false);
        tip->GetGameObject().SetActive(true);
        return;
    }
    // Above the punching hand, clear of the block's own number.
    tip->SetPosition(at + engine::Vec3(jitter.x * 0.3f, 1.6f, 0));
}

// Passes the event up to the form; without one above it, the event is ignored.
void AttackPlayerEvents::OnAttack(int value) {
    if (AttackPlayer* form = GetGameObject().GetComponentInParent<AttackPlayer>()) form->OnAttack(value);
}

void RegisterAttackPlayerComponents(engine::ComponentRegistry& registry) {
    registry.Register<AttackPlayer>("AttackPlayer").Field("Offset", &AttackPlayer::Offset).Field("Speed", &AttackPlayer::Speed);
    registry.Register<AttackPlayerEvents>("AttackPlayerEvents");
    static bool eventsRegistered = false;  // the method registry keeps names for the process
    if (!eventsRegistered) {
        eventsRegistered = true;
        engine::AnimMethods::Register<AttackPlayerEvents>("OnAttack", &AttackPlayerEvents::OnAttack);
        // The cast picks the overload that takes the arm index, as OnAttack also exists without
        // parameters.
        engine::AnimMethods::Register<AttackPlayer>("OnAttack", static_cast<void (AttackPlayer::*)(int)>(&AttackPlayer::OnAttack));
    }
}

}  // namespace game
