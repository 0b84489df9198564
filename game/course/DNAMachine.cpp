/*
 * Turns hits on a strand cluster into thrown strands, and thrown strands into opened number gates.
 * DNAItem::GetAttackTarget tears out and queues a strand, OnceAttack hands the oldest queued one
 * to the machine's AddDNA, and the Throw routine's flight ends in AddProgress, whose tween of
 * "_Offset" drives RefreshProgress and so the gates. In both classes Awake has to run before Init,
 * which works on the references Awake stored. References kept across waits and callbacks are weak
 * and are looked up again there, because the objects can be gone by then. DNAOBJ's rail layout
 * takes no part in this path.
 */
#include "game/course/DNAMachine.h"

#include "engine/anim/Animator.h"
#include "engine/assets/Material.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/tween/TweenSystem.h"
#include "game/course/Gates.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/PhysicsLayers.h"
#include "game/foundation/WorldModel.h"
#include "game/course/CourseHost.h"
#include "game/fx/GravityControl.h"

#include <algorithm>
#include <array>

namespace game {

namespace {
const engine::Vec3 PushForce{0, 600, 100};
const engine::Vec3 StrandPunch{0.25f, 0.25f, 0.25f};
constexpr float StrandPunchTime = 0.5f;
}  // namespace

// ---- DNAMachine ----

void DNAMachine::SetUpLayer(engine::World& world) {
    // Strands pass the runner and the targets: the table's row of "DNA" (already in place
    // when the host built the world).
    PhysicsLayers::Apply(engine::PhysicsWorld::Of(world));
}

void DNAMachine::Awake() {
    TriggerItem::Awake();
    SetUpLayer(GetWorld());
    iOpen = IEnumeratorItem(this);
    std::vector<OnlyNumDoor*> gates;
    GetGameObject().GetComponentsInChildren(gates, true);
    DoorList.clear();
    // Gates past the third are ignored. The order kept here is both the order in which Init hands
    // out the values and the order in which RefreshProgress opens them.
    for (OnlyNumDoor* gate : gates)
        if (DoorList.size() < 3) DoorList.emplace_back(gate);
    if (DoorList.size() < 3)
        engine::Log::Error("DNAMachine on \"{}\": {} number gates among its children, 3 expected", GetGameObject().Name(), DoorList.size());
    engine::Transform& t = GetTransform();
    engine::Transform* rolling = t.Find("Rolling-Door/Rolling-Door");
    RollingDoor = rolling ? rolling->GetGameObject().GetComponent<engine::MeshRenderer>() : nullptr;
    engine::Transform* mouth = t.Find("Worm_Egg");
    EatModel = mouth ? &mouth->GetGameObject() : nullptr;
    animator = mouth ? mouth->GetGameObject().GetComponentInChildren<engine::Animator>(true) : nullptr;
    std::vector<engine::MeshRenderer*> meshes;
    GetGameObject().GetComponentsInChildren(meshes, true);
    m_Meshes.assign(meshes.begin(), meshes.end());
    std::vector<engine::WorldText*> texts;
    GetGameObject().GetComponentsInChildren(texts, true);
    m_Texts.assign(texts.begin(), texts.end());
}

void DNAMachine::LateUpdate() {
    if (m_HiddenBehind) return;
    if (!m_FarZKnown) {
        for (auto& ref : m_Meshes)
            if (engine::MeshRenderer* m = ref.Get()) {
                // Measured in a single pass; while no mesh could be measured, the pass is repeated
                // on the next frame. With mesh fronts at z 42 and 40, m_FarZ becomes 40 and the
                // machine is hidden once the body reaches 41.
                const float z = m->WorldBounds().Min().z;
                m_FarZ = m_FarZKnown ? std::min(m_FarZ, z) : z;
                m_FarZKnown = true;
            }
        if (!m_FarZKnown) return;
    }
    // Hidden as soon as the body is through the front of the machine (its gate is chosen by
    // then): from there on the machine's frame would stand between the camera and the body.
    ICourseRunner* runner = CourseRunner();
    engine::GameObject* body = runner ? runner->VenomObject() : nullptr;
    if (body == nullptr || body->GetTransform().Position().z < m_FarZ + 1.0f) return;
    m_HiddenBehind = true;
    // Only the drawing is switched off. The colliders are left as they were, so this does not
    // change what the runner can still run into.
    for (auto& ref : m_Meshes)
        if (engine::MeshRenderer* m = ref.Get()) m->SetEnabled(false);
    for (auto& ref : m_Texts)
        if (engine::WorldText* t = ref.Get()) t->SetEnabled(false);
}

void DNAMachine::Init() {
    const WorldModel* world = DataContral::CurrentWorld();
    const int stage = world && world->Info ? world->DNAMachineIndex() : 0;
    const auto& table = DataContral::Config.MachineData;
    // The zeros stay when the table has no entry for the stage, so the gates are initialised in
    // either case.
    std::array<int, 3> values{0, 0, 0};
    if (stage >= 0 && size_t(stage) < table.size()) {
        values = table[size_t(stage)];
    } else {
        engine::Log::ErrorOnce("DNAMachine.Stage", fmt::format("DNAMachine: no MachineData entry {} in ResourcesConfig; its gates give 0", stage));
    }
    for (size_t i = 0; i < DoorList.size(); ++i)
        if (OnlyNumDoor* gate = DoorList[i].Get()) gate->Init(this, values[i]);
    engine::MeshRenderer* rolling = RollingDoor.Get();
    if (!rolling) return;
    const auto& materials = DataContral::Config.DNAMachineMaterials;
    if (stage >= 0 && size_t(stage) < materials.size()) {
        // If the load gives nothing, the renderer keeps the material it already has.
        if (engine::MaterialPtr m = engine::Resources::Global().Load<engine::Material>(materials[size_t(stage)]))
            rolling->SetSharedMaterial(m);
    } else {
        engine::Log::ErrorOnce("DNAMachine.Material", fmt::format("DNAMachine: no DNAMachineMaterials entry {} in ResourcesConfig", stage));
    }
    // Must follow the material swap, because an offset written earlier would belong to the
    // replaced material. The first tween in AddProgress starts from this value.
    rolling->GetMaterial().SetFloat("_Offset", 0.0f);
}

// The routine goes on after this call has returned, so it is given a weak reference to the object
// and not the transform reference.
void DNAMachine::AddDNA(engine::Transform& tra) { StartRoutine(Throw(engine::WeakRef<engine::GameObject>(&tra.GetGameObject()))); }

engine::Routine DNAMachine::Throw(engine::WeakRef<engine::GameObject> strand) {
    engine::GameObject* s = strand.Get();
    if (!s) co_return;
    s->SetLayerRecursively(PhysicsLayers::DNA);
    if (auto* capsule = s->GetComponent<engine::CapsuleCollider>()) capsule->SetEnabled(true);
    // DNAItem::Init normally has the body and the gravity component ready but disabled. Adding
    // them here covers a strand that comes without them.
    auto& body = s->GetComponent<engine::Rigidbody>() ? *s->GetComponent<engine::Rigidbody>() : s->AddComponent<engine::Rigidbody>();
    body.SetEnabled(true);
    auto* gravity = s->GetComponent<GravityControl>();
    if (!gravity) gravity = &s->AddComponent<GravityControl>();
    gravity->SetEnabled(true);
    gravity->Init(ExtraGravity);
    body.AddForce(PushForce);
    engine::TweenSystem::Of(GetWorld()).PunchScale(s->GetTransform(), StrandPunch, StrandPunchTime, 1, 1.0f);

    co_await engine::WaitSeconds(PushWait);
    // The pointer from before the wait may be stale, so the strand is fetched again and the
    // routine ends if it was destroyed meanwhile.
    s = strand.Get();
    if (!s) co_return;
    // The push phase is over. The body has to go before the flight, or physics and the path tween
    // would both move the strand.
    if (auto* rb = s->GetComponent<engine::Rigidbody>()) GetWorld().Destroy(*rb);
    iOpen.Start(OpenMouth());
    engine::GameObject* mouthObject = EatModel.Get();
    const engine::Vec3 mouth = mouthObject ? mouthObject->GetTransform().Position() : GetTransform().Position();
    const engine::Vec3 from = s->GetTransform().Position();
    // Low along the lane, up two units short of the mouth, across to above it, then down. With the
    // mouth at (0, 1, 50) the points are (-5.15, 0.35, from.z), (-5.15, 0.35, 48), (-5.15, 3, 48),
    // (0, 4, 50) and (0, 2, 50). The mouth's position is read once, so the path does not follow a
    // mouth that moves later.
    const std::array<engine::Vec3, 5> path{engine::Vec3(LaneX, 0.35f, from.z), engine::Vec3(LaneX, 0.35f, mouth.z - 2),
                                           engine::Vec3(LaneX, 3, mouth.z - 2), mouth + engine::Vec3(0, 3, 0),
                                           mouth + engine::Vec3(0, 1, 0)};
    engine::WeakRef<engine::Component> self(this);
    // Being speed based, the tween takes FlightSpeed as units per second and not as a duration: 30
    // units of path last 2 s.
    engine::TweenSystem::Of(GetWorld())
        .Path(s->GetTransform(), path, FlightSpeed)
        .SetSpeedBased()
        .SetEase(engine::Ease::Linear)
        .SetUpdate(engine::UpdatePhase::Fixed)
        .OnComplete([self, strand] {
            // The two references are checked separately: a strand that has vanished still counts
            // as progress, and a strand is still destroyed when the machine has gone.
            if (auto* machine = static_cast<DNAMachine*>(self.Get())) machine->AddProgress();
            if (engine::GameObject* done = strand.Get()) done->GetWorld().Destroy(*done);
        });
}

engine::Routine DNAMachine::OpenMouth() {
    if (engine::Animator* a = animator.Get()) a->SetBool("IsOpen", true);
    co_await engine::WaitSeconds(MouthOpenTime);
    if (engine::Animator* a = animator.Get()) a->SetBool("IsOpen", false);
}

void DNAMachine::AddProgress() {
    if (engine::MeshRenderer* rolling = RollingDoor.Get()) {
        engine::Material* material = &rolling->GetMaterial();
        engine::TweenSystem& tweens = engine::TweenSystem::Of(GetWorld());
        // Strands can land closer together than ProgressTime, so the running tween is replaced.
        // Nothing is lost, since the new tween aims at an absolute total: a second strand landing
        // at offset 0.03 heads straight for 0.112.
        tweens.Kill(material);
        engine::WeakRef<engine::MeshRenderer> r(rolling);
        engine::WeakRef<engine::Component> self(this);
        tweens
            .To<float>([r] { return r.Get() ? r.Get()->GetMaterial().GetFloat("_Offset") : 0.0f; },
                       [r](float v) {
                           if (engine::MeshRenderer* m = r.Get()) m->GetMaterial().SetFloat("_Offset", v);
                       },
                       std::max(0.0f, Progress + ProgressPerStrand), ProgressTime)
            .SetTarget(material)
            .SetLink(*rolling)
            .OnUpdate([self, r] {
                auto* machine = static_cast<DNAMachine*>(self.Get());
                if (machine && r.Get()) machine->RefreshProgress(r.Get()->GetMaterial().GetFloat("_Offset"));
            });
    }
    // Added only after the tween's end value was computed from the old total; added earlier, the
    // first strand would aim at 0.112 instead of 0.056. The total grows even without a rolling
    // door, but then no tween runs to open the gates.
    Progress += ProgressPerStrand;
}

void DNAMachine::RefreshProgress(float value) {
    if (DoorIndex >= int(DoorList.size())) return;
    // Gate n waits for n * GateStep. Five strands give 0.28, below 0.333; the sixth gives 0.336
    // and opens the first gate. The next needs 0.666, which twelve strands pass with 0.672.
    if (double(DoorIndex + 1) * GateStep > double(value)) return;
    if (OnlyNumDoor* gate = DoorList[size_t(DoorIndex)].Get()) gate->SetState(true);
    ++DoorIndex;
}

void DNAMachine::HideAll() {
    // Only the colliders go off; the panes and numbers keep their look.
    for (auto& ref : DoorList)
        if (OnlyNumDoor* gate = ref.Get())
            if (engine::Collider* c = gate->m_Collider.Get()) c->SetEnabled(false);
}

void DNAMachine::Hide() {
    TriggerItem::Hide();
    HideAll();
}

void DNAMachine::OnTrigger(engine::Component& other) {
    (void)other;
    if (ICourseLevel::Inst) ICourseLevel::Inst->NextMachine();
    Hide();
}

// ---- DNAItem ----

void DNAItem::Awake() {
    TriggerItem::Awake();
    Items.clear();
    engine::Transform* root = GetTransform().Find("Strands");
    StrandRoot = root ? &root->GetGameObject() : nullptr;
}

void DNAItem::Init() {
    engine::GameObject* root = StrandRoot.Get();
    if (!root) {
        engine::Log::Error("DNAItem on \"{}\": no child \"Strands\"; the cluster has no strands", GetGameObject().Name());
        return;
    }
    const WorldModel* world = DataContral::CurrentWorld();
    int stage = world && world->Info ? world->DNAItemIndex() : 0;
    engine::Transform& sets = root->GetTransform();
    if (stage < 0 || stage >= sets.ChildCount()) {
        engine::Log::ErrorOnce("DNAItem.Stage", fmt::format("DNAItem: no strand set {} under \"Strands\" ({} sets); the last is used", stage, sets.ChildCount()));
        // The inner max keeps the upper bound at 0 when there are no sets, as std::clamp needs a
        // lower bound no greater than the upper. With four sets, stage 6 becomes 3.
        stage = std::clamp(stage, 0, std::max(sets.ChildCount() - 1, 0));
    }
    // Every child of the root counts as a set here. GetAttackTarget later moves strands under the
    // same root, so Init has to run before the first strand is torn out.
    for (int i = 0; i < sets.ChildCount(); ++i) sets.GetChild(i)->GetGameObject().SetActive(i == stage);
    engine::Transform* set = sets.GetChild(stage);
    ListTra = set ? &set->GetGameObject() : nullptr;
    Items.clear();
    Num = set ? set->ChildCount() : 0;
    for (int i = 0; i < Num; ++i) Items.emplace_back(&set->GetChild(i)->GetGameObject());
    // What tearing the strands out needs is made now, not in the frames of the attack: room
    // under the root for every strand, and each strand's body and extra gravity, switched
    // off until it is thrown.
    sets.ReserveChildren(sets.ChildCount() + Num);
    for (const auto& ref : Items)
        if (engine::GameObject* strand = ref.Get()) {
            if (!strand->GetComponent<engine::Rigidbody>()) strand->AddComponent<engine::Rigidbody>().SetEnabled(false);
            if (!strand->GetComponent<GravityControl>()) strand->AddComponent<GravityControl>().SetEnabled(false);
        }
    if (IsMove) {
        engine::Transform& t = GetTransform();
        const engine::Vec3 p = t.Position();
        // The sweep starts at its +MoveX end, so each yoyo leg covers the full width from 1.8 to
        // -1.8 in MoveTime.
        t.SetPosition({MoveX, p.y, p.z});
        engine::TweenSystem::Of(GetWorld()).MoveX(t, -MoveX, MoveTime).SetEase(engine::Ease::Linear).SetLoops(-1, engine::LoopType::Yoyo);
    }
}

engine::Transform* DNAItem::GetAttackTarget(float power) {
    (void)power;
    engine::GameObject* set = ListTra.Get();
    engine::GameObject* root = StrandRoot.Get();
    if (!set || !root || set->GetTransform().ChildCount() == 0) return nullptr;
    const int index = GetWorld().GetRandom().Range(0, set->GetTransform().ChildCount());
    engine::Transform* strand = set->GetTransform().GetChild(index);
    // Leaving the set lowers its child count, so the same strand cannot be drawn twice, and hiding
    // the set would no longer hide it.
    strand->SetParent(&root->GetTransform(), true);
    Indexs.emplace_back(&strand->GetGameObject());
    std::erase_if(Items, [strand](const engine::WeakRef<engine::GameObject>& s) { return s.Get() == &strand->GetGameObject(); });
    if (Items.empty()) Hide();
    return strand;
}

void DNAItem::OnceAttack(engine::Transform* obj, float power) {
    (void)obj;
    (void)power;
    while (!Indexs.empty()) {
        engine::GameObject* strand = Indexs.front().Get();
        // Popped before the machine is looked up, so a strand that finds no machine leaves the
        // queue for good. Entries whose strand is gone are skipped, and one call throws at most
        // one strand.
        Indexs.pop_front();
        if (!strand) continue;
        DNAMachine* machine = ICourseLevel::Inst ? ICourseLevel::Inst->Machine() : nullptr;
        if (!machine) {
            engine::Log::WarningOnce("DNAItem.NoMachine", "DNAItem: no DNA machine ahead in this level; the strand stays where it fell");
            return;
        }
        machine->AddDNA(strand->GetTransform());
        return;
    }
}

// ---- DNAOBJ ----

void DNAOBJ::RefreshPos() {
    engine::GameObject* target = Target.Get();
    if (!target) return;
    // This local position is written into the points' local positions, so the values only match if
    // the target and the points share a parent frame.
    const engine::Vec3 aim = target->GetTransform().LocalPosition();
    static constexpr float Weights[] = {0.7f, 0.5f, 0.2f, 0.0f};
    for (auto* rail : {&LeftPoints, &RightPoints}) {
        const int count = int(rail->size());
        // The last point of a rail is never moved, and x is kept on the others. With aim y 2 and z
        // 10 the first four points get (1.4, 7), (1, 5), (0.4, 2) and (0, 0); later ones get 0 as
        // well.
        for (int i = 0; i + 1 < count; ++i) {
            engine::GameObject* point = (*rail)[size_t(i)].Get();
            if (!point) continue;
            const float w = std::clamp(i < 4 ? Weights[i] : 0.0f, 0.0f, 1.0f);
            engine::Transform& p = point->GetTransform();
            const engine::Vec3 local = p.LocalPosition();
            p.SetLocalPosition({local.x, aim.y * w, aim.z * w});
        }
        if (count > 0)
            if (engine::GameObject* first = (*rail)[0].Get()) first->GetTransform().LookAt(target->GetTransform().Position());
        // Runs after the whole rail has been placed, so each point turns toward its predecessor's
        // final position. The last two points keep their rotation: with six points, 1 to 3 are
        // turned here.
        for (int i = 1; i <= count - 3; ++i) {
            engine::GameObject* point = (*rail)[size_t(i)].Get();
            engine::GameObject* before = (*rail)[size_t(i - 1)].Get();
            if (point && before) point->GetTransform().LookAt(before->GetTransform().Position());
        }
    }
}

}  // namespace game
