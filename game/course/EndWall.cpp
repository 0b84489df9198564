/*
 * Breaks the end walls and opens the treasure box by switching prepared child objects on and off.
 * Awake looks the parts up by path, and a wall's Hide or OnTrigger then swaps "Model" for
 * "Fragment". A part that was not found stays null and is skipped, so a template may lack one.
 */
#include "game/course/EndWall.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/WorldText.h"
#include "game/course/CourseHost.h"
#include "game/foundation/PhysicsLayers.h"
#include "game/fx/EffectPools.h"

#include <fmt/format.h>

namespace game {

namespace {
engine::GameObject* ObjectAt(engine::Transform& root, std::string_view path) {
    engine::Transform* t = root.Find(path);
    return t ? &t->GetGameObject() : nullptr;
}

void SetActive(const engine::WeakRef<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}
}  // namespace

std::string EndWall::MultipleText(float multiple) { return fmt::format("x{}", multiple); }

void EndWall::Awake() {
    TriggerItem::Awake();
    engine::Transform& t = GetTransform();
    // IsBox has to be set before Awake runs. A box looks up only its animator and leaves the wall
    // parts null.
    if (IsBox) {
        engine::Transform* box = t.GetChild(0);
        animator = box ? box->GetGameObject().GetComponent<engine::Animator>() : nullptr;
        return;
    }
    Model = ObjectAt(t, "Model");
    Fragment = ObjectAt(t, "Fragment");
    engine::GameObject* value = ObjectAt(t, "Value");
    Num = value ? value->GetComponent<engine::WorldText>() : nullptr;
    if (engine::WorldText* num = Num.Get()) num->SetText(MultipleText(Multiple));
}

void EndWall::Hide() {
    TriggerItem::Hide();
    SFX::ShowSound("CubeDoor");
}

void EndWall::OnTrigger(engine::Component& other) {
    if (other.GetGameObject().Layer() != PhysicsLayers::Player) return;
    // Comes before the payout: with the collider off, the box is not entered again and pays once.
    Hide();
    if (IsBox) {
        if (engine::Animator* a = animator.Get()) a->SetBool("IsOpen", true);
        ICoursePanels::ChangeCurrency(BoxDiamonds);
        return;
    }
    SetActive(Model, false);
    if (engine::WorldText* num = Num.Get()) num->GetGameObject().SetActive(false);
    SetActive(Fragment, true);
    if (engine::Transform* fx = VFX::GetResources("Spark"))
        fx->SetPosition(GetTransform().Position() + engine::Vec3(0, SparkHeight, 0));
}

void Wall::Awake() {
    TriggerItem::Awake();
    Model = ObjectAt(GetTransform(), "Model");
    Fragment = ObjectAt(GetTransform(), "Fragment");
}

// Wall has no OnTrigger of its own here, so the swap sits in Hide, whereas EndWall does it in
// OnTrigger.
void Wall::Hide() {
    TriggerItem::Hide();
    SetActive(Model, false);
    SetActive(Fragment, true);
}

}  // namespace game
