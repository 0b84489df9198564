/*
 * Turns the saved level into a position within its block of ten and lays out the path once. Awake
 * finds the parts and fixes levelIndex; Start launches the routine, which sets the markers, waits
 * a frame and then places the current one.
 */
#include "game/ui/labels/LevelTip.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/SaveRecords.h"
#include "game/foundation/ToolManager.h"

namespace game {

void LevelTip::Awake() {
    engine::Transform& self = GetGameObject().GetTransform();
    ShowList = self.Find("ShowList");
    Current = self.Find("Current");
    Diamond = self.Find("Diamond");
    Boss = self.Find("Boss");
    int level = DataContral::playerData ? DataContral::playerData->Level : 0;
    // Adding 10 before the second modulo keeps the index in 0 to 9 even for a negative level: 27
    // gives 7, and -3 gives -3 + 10 = 7. Without player data the index is 0.
    levelIndex = ((level % 10) + 10) % 10;
}

void LevelTip::Start() { StartRoutine(IShow()); }

engine::Routine LevelTip::IShow() {
    if (ShowList) ToolManager::SetSomeChildActiveState(false, &ShowList->GetGameObject(), levelIndex + 1);
    co_await engine::NextFrame();
    if (ShowList && Current && levelIndex < ShowList->ChildCount()) {
        engine::Transform& marker = *ShowList->Children()[size_t(levelIndex)];
        auto* markerRect = marker.GetGameObject().GetComponent<engine::ui::RectTransform>();
        auto* currentRect = Current->GetGameObject().GetComponent<engine::ui::RectTransform>();
        // Canvas positions are used when both objects have an interface rectangle; otherwise the
        // transform position is copied.
        if (markerRect && currentRect)
            currentRect->SetCanvasPosition(markerRect->CanvasPosition());
        else
            Current->SetPosition(marker.Position());
    }
    auto raise = [](engine::Transform* t) {
        if (t == nullptr) return;
        // The lift is added to the present local height, so running the routine twice would raise
        // the marker by 40.
        engine::Vec3 p = t->LocalPosition();
        t->SetLocalPosition(engine::Vec3(p.x, p.y + Raise, p.z));
    };
    if (levelIndex == 9) raise(Diamond);
    if (levelIndex == 5) raise(Boss);
}

}  // namespace game
