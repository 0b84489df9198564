/*
 * Moves the component's own object to the UI position of a scene point. Both Init overloads store
 * what to follow and then run the same Follow that LateUpdate repeats, so the element is in place
 * before its first late update. The followed object is held weakly, and once it is gone the stored
 * point takes over.
 */
#include "game/ui/labels/UITipFollow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/root/UIRoot.h"

namespace game {

void UITipFollow::Awake() { Tra = &GetGameObject().GetTransform(); }

void UITipFollow::Init(const engine::Vec3& targetPos) {
    Target.Reset();
    TargetPos = targetPos;
    Follow();
}

void UITipFollow::Init(engine::Transform* obj, const engine::Vec3& offset) {
    Target = obj ? engine::WeakRef<engine::GameObject>(&obj->GetGameObject()) : engine::WeakRef<engine::GameObject>();
    Offset = offset;
    Follow();
}

void UITipFollow::LateUpdate() { Follow(); }

void UITipFollow::Follow() {
    if (UIRoot::Inst == nullptr) return;
    engine::GameObject* target = Target.Get();
    // Offset applies only to a live object; a fixed point is used as given.
    engine::Vec3 world = target ? target->GetTransform().Position() + Offset : TargetPos;
    engine::Vec3 ui = UIRoot::Inst->GetUIPos(world);
    if (auto* rect = GetGameObject().GetComponent<engine::ui::RectTransform>())
        rect->SetCanvasPosition(engine::Vec2(ui));
    else if (Tra)
        Tra->SetPosition(ui);
}

}  // namespace game
