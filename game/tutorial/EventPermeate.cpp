/*
 * Turns a click caught by the overlay into a click on one chosen object, by casting again at the
 * same position and searching the hits. The camera component in here only does a tweened move.
 */
#include "game/tutorial/EventPermeate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace game {

namespace {

bool IsSelfOrChildOf(engine::GameObject* object, engine::GameObject& ancestor) {
    for (engine::Transform* t = object ? &object->GetTransform() : nullptr; t; t = t->Parent())
        if (&t->GetGameObject() == &ancestor) return true;
    return false;
}

}  // namespace

void EventPermeate::OnPointerClick(const engine::ui::PointerEvent& e) {
    engine::GameObject* goal = target.Get();
    if (goal == nullptr) return;
    engine::ui::UiSystem& ui = engine::ui::UiSystem::Get(GetWorld());
    ui.RaycastAll(e.position, m_Hits);
    for (const engine::ui::RaycastResult& hit : m_Hits) {
        engine::GameObject* object = hit.object.Get();
        if (object == nullptr || object == &GetGameObject()) continue;
        if (IsSelfOrChildOf(object, GetGameObject())) continue;  // the overlay's own hand and images
        // Hits outside the target are passed over and do not end the search, so a target lying
        // under another object still gets the tap.
        if (!IsSelfOrChildOf(object, *goal)) continue;
        engine::ui::PointerEvent forwarded = e;
        forwarded.hit = object;
        ui.SendClick(*goal, forwarded);
        if (ClickCB) {
            // The callback is moved out and the member emptied before the call. A callback that
            // sets a new ClickCB for the next tap therefore keeps it.
            std::function<void()> cb = std::move(ClickCB);
            ClickCB = nullptr;
            cb();
        }
        return;
    }
}

void EventPermeate::OnSubmit() { engine::Log::Info("EventPermeate: submit"); }

void CamEventPermeate::MoveTo(const engine::Vec3& pos, std::function<void()> action) {
    engine::Tweens::Move(GetTransform(), pos, MoveSeconds).SetLink(*this).OnComplete([action = std::move(action)] {
        if (action) action();
    });
}

}  // namespace game
