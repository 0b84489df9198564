/*
 * Implements gates that change the runner's numbers, knock it back or turn as they slide. The two
 * number gates pass Value to AdjustNum and switch themselves off; BaseProp does so from Hide,
 * OnlyNumDoor from OnTrigger after calling HideAll on its machine. Init leaves an OnlyNumDoor
 * closed, and SetState(true) must follow before it can be entered. ReboundDoor and RotateDoorGroup
 * carry no value.
 */
#include "game/course/Gates.h"

#include "engine/assets/Material.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/tween/TweenSystem.h"
#include "game/course/CourseHost.h"
#include "game/course/DNAMachine.h"
#include "game/course/Door.h"
#include "game/fx/EffectPools.h"

namespace game {

// ---- BaseProp ----

std::string_view BaseProp::NameText(BaseDoorType type) {
    switch (type) {
    case BaseDoorType::Range: return "Range";
    case BaseDoorType::Speed: return "Rate";
    case BaseDoorType::Level: return "Level";
    case BaseDoorType::Diamond: return "Diamond";
    }
    // A type outside the four gives an empty name, so the sign is blank.
    return {};
}

void BaseProp::FindParts() { FindFace(GetTransform()); }

void BaseProp::Awake() {
    TriggerItem::Awake();
    FindParts();
    // Taken before Start begins the slide, so it holds the z at which the gate was placed.
    InitZ = GetTransform().Position().z;
}

void BaseProp::Start() {
    StartSlide(*this);
    if (engine::WorldText* name = Name.Get()) name->SetText(NameText(DoorType));
    RefreshUI();
}

void BaseProp::RefreshUI() { ShowValue(); }

void BaseProp::RefreshData() {
    // Looks the parts up itself, so it does not depend on Awake having run.
    FindParts();
    if (engine::WorldText* name = Name.Get()) name->SetText(NameText(DoorType));
    RefreshUI();
}

void BaseProp::Hide() {
    TriggerItem::Hide();
    GetGameObject().SetActive(false);
    if (ICourseRunner* runner = CourseRunner()) runner->AdjustNum(DoorType, Value);
    PlayGateEffect(Value, PanePosition(GetTransform()));
}

// ---- OnlyNumDoor ----

void OnlyNumDoor::Awake() {
    TriggerItem::Awake();
    FindPane(GetTransform());
}

void OnlyNumDoor::Init(DNAMachine* machine, int value) {
    Machine = machine;
    Value = value;
    SetState(false);
    RefreshUI();
}

void OnlyNumDoor::SetState(bool state) {
    if (engine::Collider* c = m_Collider.Get()) c->SetEnabled(state);
    ColorPane(state ? Green : Red);
}

void OnlyNumDoor::RefreshUI() { ShowNumber(); }

void OnlyNumDoor::OnTrigger(engine::Component& other) {
    (void)other;
    if (DNAMachine* machine = Machine.Get()) machine->HideAll();
    if (ICourseRunner* runner = CourseRunner()) runner->AdjustNum(DoorType, Value);
    if (engine::Transform* fx = VFX::GetResources("GreenDoor")) fx->SetPosition(PanePosition(GetTransform()));
    GetGameObject().SetActive(false);
    SFX::ShowSound("AddNum");
}

// ---- ReboundDoor ----

void ReboundDoor::Awake() { Collider = GetComponent<engine::BoxCollider>(); }

void ReboundDoor::OnTriggerEnter(engine::Component& other) {
    ICourseRunner* runner = other.GetComponentInParent<ICourseRunner>();
    if (!runner) return;
    engine::GameObject* venom = runner->VenomObject();
    if (!venom || !other.GetTransform().IsChildOf(venom->GetTransform())) return;  // only the venom body
    auto* collider = dynamic_cast<engine::Collider*>(&other);
    engine::Vec3 own = GetTransform().Position();
    // The hit point is the spot on the venom body's bounds nearest to this door's origin: with
    // bounds from x = 1 to 3 and the door at x = 0, it lies at x = 1. If other is not a collider,
    // its own position is used.
    engine::Vec3 from = collider ? collider->WorldBounds().ClosestPoint(own) : other.GetTransform().Position();
    runner->Hit(from);
}

// ---- RotateDoorGroup ----

void RotateDoorGroup::Awake() {
    Tra = &GetTransform();
    InitX = Tra->Position().x;
    if (!Right.Get())
        if (engine::Transform* r = Tra->Find("Right")) Right = r->GetGameObject();
    if (!Left.Get())
        if (engine::Transform* l = Tra->Find("Left")) Left = l->GetGameObject();
}

void RotateDoorGroup::Update() {
    engine::GameObject* right = Right.Get();
    if (!right) return;
    // Right alone decides for both halves. With InitX at 1, Right at x = 1 or more counts as
    // forward, and at 0.8 as turned.
    bool forward = right->GetTransform().Position().x >= InitX;
    // Rotations are written only when the side changes. IsForward starts true, so the halves
    // should be placed unturned: nothing is set until Right first drops below InitX.
    if (forward == IsForward) return;
    IsForward = forward;
    engine::Vec3 euler = IsForward ? engine::Vec3(0, 0, 0) : engine::Vec3(0, 180, 0);
    right->GetTransform().SetLocalEulerAngles(euler);
    if (engine::GameObject* left = Left.Get()) left->GetTransform().SetLocalEulerAngles(euler);
}

}  // namespace game
