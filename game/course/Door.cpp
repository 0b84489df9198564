/*
 * Runs a gate that shows a signed number, lets hits break its planks and then raise the number,
 * and pays it to the runner on passing. Awake finds the child parts that Start then fills, so that
 * order is needed. WoodNum decides what happens: above zero Trigger gives nothing and OnceAttack
 * removes a plank, at zero hits add to Value and Trigger pays out. DoorFragment keeps its own
 * plank count for the visible wood, which OnceAttack lowers alongside WoodNum.
 */
#include "game/course/Door.h"

#include "engine/assets/Localization.h"
#include "engine/assets/Material.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/tween/TweenSystem.h"
#include "game/course/CourseHost.h"
#include "game/fx/EffectPools.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
constexpr engine::Color TipLoss{1, 0, 0, 1};
constexpr engine::Color TipGain{0, 193.0f / 255.0f, 1, 1};
constexpr float PunchY = 0.1f;
constexpr float PunchTime = 0.2f;

// A missing child and a missing component both give null, so a gate lacking a part simply leaves
// that reference empty and its users skip it.
template <typename T>
T* ChildComponent(const engine::Transform& root, std::string_view path) {
    engine::Transform* t = root.Find(path);
    return t ? t->GetGameObject().GetComponent<T>() : nullptr;
}

engine::TweenSystem& Tweens(engine::Component& c) { return engine::TweenSystem::Of(c.GetWorld()); }
}  // namespace

void PlayGateEffect(int value, const engine::Vec3& panePosition) {
    bool loss = value <= 0;
    if (engine::Transform* fx = VFX::GetResources(loss ? "RedDoor" : "GreenDoor")) fx->SetPosition(panePosition);
    SFX::ShowSound(loss ? "LessNum" : "AddNum");
}

// ---- GatePane, GateFace ----

void GatePane::FindPane(const engine::Transform& gate) {
    Num = ChildComponent<engine::WorldText>(gate, "Num");
    DoorColor = ChildComponent<engine::MeshRenderer>(gate, "DoorColor");
}

void GatePane::ShowNumber() {
    if (engine::WorldText* num = Num.Get()) num->SetText(SignedNumText(Value));
}

void GatePane::ColorPane(const engine::Color& color) {
    if (engine::MeshRenderer* pane = DoorColor.Get()) pane->GetMaterial().SetColor(color);
}

engine::Vec3 GatePane::PanePosition(const engine::Transform& gate) const {
    engine::MeshRenderer* pane = DoorColor.Get();
    return pane ? pane->GetTransform().Position() : gate.Position();
}

void GateFace::FindFace(const engine::Transform& gate) {
    FindPane(gate);
    OnceNum = ChildComponent<engine::WorldText>(gate, "OnceNum");
    Name = ChildComponent<engine::WorldText>(gate, "Name");
    TipColor = ChildComponent<engine::MeshRenderer>(gate, "Other/TipColor");
}

void GateFace::ShowValue() {
    ShowNumber();
    ColorPane(Value > 0 ? Green : Red);
}

void GateFace::StartSlide(engine::Component& gate) {
    if (!IsMove) return;
    engine::Transform& t = gate.GetTransform();
    engine::Vec3 p = t.Position();
    // The jump to +MoveX comes before the tween, which starts from the current x; otherwise the
    // slide would not span the full width.
    t.SetPosition({MoveX, p.y, p.z});
    Tweens(gate).MoveX(t, -MoveX, MoveTime).SetEase(engine::Ease::Linear).SetLoops(-1, engine::LoopType::Yoyo);
}

// ---- DoorFragment ----

engine::Transform* DoorFragment::Plank(int index) const {
    return index < MaxNum ? GetTransform().GetChild(index) : nullptr;
}

void DoorFragment::ResetSelf() {
    CurrentValue = MaxNum;
    for (int i = 0; i < MaxNum; ++i)
        if (engine::Transform* p = Plank(i)) p->GetGameObject().SetActive(true);
}

void DoorFragment::SetNum(int value) {
    // The inner max matters for a negative MaxNum, as clamp needs a low bound that is not above
    // the high one.
    CurrentValue = std::clamp(value, 0, std::max(MaxNum, 0));
    // Planks go from the front. With MaxNum 5 and value 3 the first standing plank is 2, so 0 and
    // 1 are off and 2 to 4 stay on.
    int firstStanding = MaxNum - CurrentValue;
    for (int i = 0; i < MaxNum; ++i)
        if (engine::Transform* p = Plank(i)) p->GetGameObject().SetActive(i >= firstStanding);
}

void DoorFragment::DestroyOnce() {
    if (CurrentValue <= 0) return;
    SetNum(CurrentValue - 1);
    // SetNum has already lowered CurrentValue, so this is the index of the plank just removed:
    // going from 5 to 4 of 5 gives 0, the first debris group.
    if (Chips.Get()) Show(MaxNum - 1 - CurrentValue);
}

void DoorFragment::Show(int index) {
    engine::GameObject* chips = Chips.Get();
    if (!chips) return;
    engine::Transform* group = chips->GetTransform().GetChild(index);
    if (!group) return;
    group->GetGameObject().SetActive(true);
    engine::Vec3 center = group->Position();
    engine::TweenSystem& tweens = Tweens(*this);
    for (engine::Transform* piece : group->Children()) {
        engine::GameObject& object = piece->GetGameObject();
        // Debris may come as bare models; a collider and body are added only where missing, so
        // existing ones keep their settings.
        if (!object.GetComponent<engine::Collider>()) object.AddComponent<engine::BoxCollider>();
        engine::Rigidbody* body = object.GetComponent<engine::Rigidbody>();
        if (!body) body = &object.AddComponent<engine::Rigidbody>();
        // Has to precede the force, since a kinematic body does not respond to forces.
        body->SetKinematic(false);
        body->AddExplosionForce(ExplosionForce, center, ExplosionRadius);
        // The pieces lie for 2 seconds and shrink for 1, ending at a hundredth of full scale; they
        // are not destroyed here.
        tweens.Scale(*piece, 0.01f, ShrinkTime).SetDelay(ShrinkDelay);
    }
}

// The plank broken last: with MaxNum 5 and 3 left it is plank 1. While none is broken the index is
// -1, outside the children.
engine::Transform* DoorFragment::CurrentItem() const { return Plank(MaxNum - 1 - CurrentValue); }

// ---- Door ----

std::string_view Door::NameTerm(BaseDoorType type) {
    switch (type) {
    case BaseDoorType::Range: return "General/Range";
    case BaseDoorType::Speed: return "General/Speed";
    case BaseDoorType::Level: return "General/Level";
    case BaseDoorType::Diamond: return "General/Diamond";
    }
    return {};
}

void Door::FindParts() {
    FindFace(GetTransform());
    Fragment = ChildComponent<DoorFragment>(GetTransform(), "Wood");
}

void Door::Awake() {
    BaseTrap::Awake();
    FindParts();
    // OnceAttack adds its steps to this stored z rather than to the live position, which may be in
    // the middle of a move.
    InitZ = GetTransform().Position().z;
    OffsetNum = std::max(0, OffsetNum);
}

void Door::Start() {
    StartSlide(*this);
    if (engine::WorldText* once = OnceNum.Get()) once->SetText(SignedNumText(OnceValue));
    if (engine::WorldText* name = Name.Get()) {
        std::string_view term = NameTerm(DoorType);
        name->SetText(term.empty() ? std::string_view{} : std::string_view(engine::Localization::Global().Get(term)));
    }
    WoodList.clear();
    if (DoorFragment* fragment = Fragment.Get()) {
        fragment->ResetSelf();
        fragment->SetNum(WoodNum);
        // Lists the standing planks in the order DestroyOnce removes them, so the plank aimed at
        // is the one that breaks. With MaxNum 5 and WoodNum 3 these are planks 2, 3 and 4.
        for (int i = std::max(0, fragment->MaxNum - WoodNum); i < fragment->MaxNum; ++i)
            if (engine::Transform* plank = fragment->Plank(i)) WoodList.emplace_back(plank->GetGameObject());
    }
    RefreshUI();
    if (WoodNum <= 0) IsTrap = false;
    if (engine::MeshRenderer* tip = TipColor.Get()) tip->GetMaterial().SetColor(OnceValue <= 0 ? TipLoss : TipGain);
}

// Start and OnceAttack go through this virtual step so that a derived gate can take over its
// number; RefreshData calls ShowValue directly and passes such an override by.
void Door::RefreshUI() { ShowValue(); }

void Door::RefreshData() {
    // Looks the parts up itself, so it also works before Awake. Unlike Start it leaves WoodList,
    // the fragment's count and the slide alone.
    FindParts();
    if (engine::WorldText* once = OnceNum.Get()) once->SetText(SignedNumText(OnceValue));
    if (engine::WorldText* name = Name.Get()) {
        std::string_view term = NameTerm(DoorType);
        name->SetText(term.empty() ? std::string_view{} : std::string_view(engine::Localization::Global().Get(term)));
    }
    ShowValue();
    if (DoorFragment* fragment = Fragment.Get()) {
        int from = fragment->MaxNum - WoodNum;
        for (int i = 0; i < fragment->MaxNum; ++i)
            if (engine::Transform* p = fragment->Plank(i)) p->GetGameObject().SetActive(i >= from);
    }
}

void Door::CheckNearDoor(const std::vector<Door*>& doors) {
    float z = GetTransform().Position().z;
    // Distance is measured in z only: gates at z 20 and 20.4 are a pair, at 20 and 21 they are
    // not. When none matches, NearDoor keeps what it held.
    for (Door* other : doors)
        if (other && other != this && std::abs(other->GetTransform().Position().z - z) < NearDistance) NearDoor = other;
}

void Door::CheckNearDoor() {
    if (ICourseLevel::Inst) CheckNearDoor(ICourseLevel::Inst->LevelDoors());
}

void Door::Hide() {
    BaseTrap::Hide();
    GetGameObject().SetActive(false);
}

void Door::Trigger() {
    if (WoodNum > 0) return;  // a barred gate gives nothing
    if (ICourseRunner* runner = CourseRunner()) runner->AdjustNum(DoorType, Value);
    Hide();
    // The neighbour is hidden, not triggered, so its value is not paid. The link goes one way: for
    // either gate to close the other, CheckNearDoor must have run on both.
    if (Door* near = NearDoor.Get()) near->Hide();
    PlayGateEffect(Value, PanePosition());
}

void Door::OnceAttack(engine::Transform* obj, float power) {
    (void)obj;
    (void)power;
    // The hit that breaks the last plank adds nothing yet. With WoodNum 2, Value -3, OnceValue 1
    // and MaxValue 10, two hits clear the wood and the third makes the value -2.
    if (WoodNum <= 0) {
        Value = std::min(Value + OnceValue, MaxValue);
        RefreshUI();
    } else {
        --WoodNum;
        if (DoorFragment* fragment = Fragment.Get()) fragment->DestroyOnce();
        if (WoodNum == 0) IsTrap = false;
    }
    engine::Transform& t = GetTransform();
    engine::TweenSystem& tweens = Tweens(*this);
    // Finishes the previous hit's tweens so the new punch starts from the resting scale. It must
    // stay ahead of the calls below, or it would finish the new tweens too.
    tweens.Complete(&t);
    tweens.PunchScale(t, {0, PunchY, 0}, PunchTime, 10, 1.0f);
    if (engine::Transform* fx = VFX::GetResources("Bobobo")) fx->SetPosition(PanePosition());
    // Plank hits count here as well. With InitZ 50, OffsetValue 2 and OffsetNum 3, the first three
    // hits send the gate to 52, 54 and 56, and later ones leave it there.
    if (IsOffset && OffsetNum > 0) {
        --OffsetNum;
        InitZ += float(OffsetValue);
        tweens.MoveZ(t, InitZ, OffsetMoveValue).SetEase(engine::Ease::Linear);
    }
}

engine::Transform* Door::GetAttackTarget(float power) {
    (void)power;
    while (!WoodList.empty()) {
        engine::GameObject* plank = WoodList.front().Get();
        // A plank leaves the list when it is handed out, before its hit lands, so a second attack
        // started meanwhile aims at the next plank. Destroyed planks are skipped.
        WoodList.erase(WoodList.begin());
        if (plank) return &plank->GetTransform();
    }
    // With no plank left the pane is the target, or the gate itself without one, so the result is
    // not null.
    engine::MeshRenderer* pane = DoorColor.Get();
    return pane ? &pane->GetTransform() : &GetTransform();
}

}  // namespace game
