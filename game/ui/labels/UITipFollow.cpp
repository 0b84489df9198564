/*
 * Turns a scene point into a canvas position and puts the element there. Both Init forms store
 * what to follow and place the element at once; LateUpdate then repeats the same Follow, which
 * prefers a live Target over TargetPos.
 */
#include "game/ui/labels/UITipFollow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/root/UIRoot.h"

#include <algorithm>

namespace game {

void UITipFollow::Awake() { Tra = &GetGameObject().GetTransform(); }

void UITipFollow::Init(const engine::Vec3& targetPos) {
    // Follow would go on using a live object, so it is dropped for the fixed point to count.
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
    engine::Vec3 world = target ? target->GetTransform().Position() + Offset : TargetPos;
    engine::Vec3 ui = UIRoot::Inst->GetUIPos(world);
    if (auto* rect = GetGameObject().GetComponent<engine::ui::RectTransform>()) {
        // Kept wholly on the screen (inside the safe area the root leaves), however low or
        // far to the side the followed point is seen.
        engine::Vec2 at(ui);
        if (const engine::ui::RectTransform* root = UIRoot::Inst->Root) {
            const engine::ui::Rect area = root->LocalRect();
            const engine::Vec2 origin = root->CanvasPosition() + area.min;
            const engine::Vec2 half = rect->Size() * 0.5f;
            // std::clamp needs low <= high, so an element too large on either axis is not clamped
            // at all. With origin 0, width 1000 and an element 200 wide, x stays within 100 to
            // 900.
            if (area.Size().x > 2 * half.x && area.Size().y > 2 * half.y) {
                at.x = std::clamp(at.x, origin.x + half.x, origin.x + area.Size().x - half.x);
                at.y = std::clamp(at.y, origin.y + half.y, origin.y + area.Size().y - half.y);
            }
            for (const engine::ui::RectTransform* below : KeepAbove) {
                if (below == nullptr || !below->GetGameObject().IsActiveInHierarchy() || !below->IsLaidOut()) continue;
                const engine::ui::Rect& r = below->LocalRect();
                const float top = std::max(engine::ui::Apply(below->LocalToCanvas(), r.min).y,
                                           engine::ui::Apply(below->LocalToCanvas(), r.max).y);
                // Comes after the clamp, so it wins over the upper screen edge. A top at 150 and a
                // half height of 20 give a y of at least 170.
                at.y = std::max(at.y, top + half.y);
            }
        }
        rect->SetCanvasPosition(at);
    }
    else if (Tra)
        Tra->SetPosition(ui);
}

}  // namespace game
