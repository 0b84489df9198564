/*
 * Steers the creature's arrow in two stages. StartTutorialArrow aims it at the first house's area
 * and starts IArrow on the creature, which measures the distance once a frame and then re-aims the
 * arrow at the nest. The routine holds the area by weak reference, so a destroyed area ends the
 * first stage just as arrival does.
 */
#include "game/free/TutorialArrow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/foundation/ToolManager.h"
#include "game/free/AIMap.h"
#include "game/free/FreeControl.h"
#include "game/free/FreeVenom.h"
#include "game/free/VenomBase.h"

namespace game {

namespace {

// Null when there is no controller, no map entry or no area; the caller then shows no arrow and
// starts no routine.
engine::Transform* FirstHouseArea() {
    FreeControl* control = FreeControl::Inst;
    if (control == nullptr || control->AIMaps.empty()) return nullptr;
    AIMap* house = control->AIMaps.front().Get();
    return house && house->randomArea ? &house->randomArea->GetTransform() : nullptr;
}

engine::Routine IArrow(engine::WeakRef<engine::GameObject> area) {
    while (engine::GameObject* a = area.Get()) {
        FreeVenom* venom = FreeVenom::Inst;
        if (venom == nullptr) co_return;
        if (ToolManager::DistanceXZ(venom->GetTransform().Position(), a->GetTransform().Position()) <= TutorialArrow::ArriveDistance)
            break;
        co_await engine::NextFrame();
    }
    // Both instances are fetched again because frames may have passed since the loop last looked.
    // Without a nest the target passed on is null.
    FreeVenom* venom = FreeVenom::Inst;
    FreeControl* control = FreeControl::Inst;
    if (venom == nullptr) co_return;
    engine::Transform* nest = control && control->venomBase ? &control->venomBase->GetTransform() : nullptr;
    venom->SetArrowTarget(nest, [] { return FreeVenom::Inst && FreeVenom::Inst->IsFull(); });
}

}  // namespace

void TutorialArrow::StartTutorialArrow(FreeVenom& venom) {
    engine::Transform* area = FirstHouseArea();
    if (area == nullptr) return;
    venom.SetArrowTarget(area, [] { return true; });
    venom.StartRoutine(IArrow(engine::WeakRef<engine::GameObject>(area->GetGameObject())));
}

}  // namespace game
