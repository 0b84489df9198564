// The heads-up display of the free world: the creature's capacity gauge with its marker and
// "full" sign, the map's level progress, the capacity buff badge with its clock, the
// sliding upgrade list (Attack, Capacity) with its back button, the leave button and a hint
// overlay that any tap dismisses. The money and diamond counters stay the main panel's.
//
// It follows the free world's state by itself: FreePanels opens it freshly whenever a map
// starts (OnEnterFreeScene) and it closes itself once the map's controller is gone; each
// frame it redraws the gauges whose numbers changed, and the gene-modification room's
// OnShowFreeItemList slides the list in.
//
// Template "UI/FreePanel": "Root" with "Items" ("Attack", "Capacity": FreeItemCom cards),
// "Person/Capacity", "CapacityBuff/BuffTime", "Full", "Back", "Leave", "ShowTutorial",
// "LevelRoot" ("LevelScale", "LevelFinish", "LevelProgress": filled), "CapacityRoot"
// ("CapacityPro": filled, "CapacityTip").
#pragma once
#include "game/ui/root/BasePanel.h"

namespace engine {
class ComponentRegistry;
}
namespace engine::ui {
class RectTransform;
}

namespace game {

class FreeItemCom;

class FreePanel : public BasePanel {
public:
    static constexpr const char* ClassName = "FreePanel";
    static constexpr float ListShownY = 200.0f;
    static constexpr float ListHiddenY = -200.0f;
    static constexpr float ListSeconds = 0.25f;
    static constexpr float GaugeLength = 267.0f;  // the marker runs from -133.5 to +133.5

    engine::ui::RectTransform* RootTra = nullptr;    // "Root"
    engine::ui::RectTransform* ItemsTra = nullptr;   // "Root/Items"
    engine::ui::Image* PersonImg = nullptr;          // "Root/Person"
    engine::ui::Text* CapacityTxt = nullptr;         // "Root/Person/Capacity"
    engine::ui::Image* CapacityBuffImg = nullptr;    // "Root/CapacityBuff"
    engine::ui::Text* BuffTimeTxt = nullptr;         // "Root/CapacityBuff/BuffTime"
    engine::Transform* FullTra = nullptr;            // "Root/Full"
    FreeItemCom* Attack = nullptr;                   // "Root/Items/Attack"
    FreeItemCom* Capacity = nullptr;                 // "Root/Items/Capacity"
    engine::ui::Button* Back = nullptr;              // "Root/Back"
    engine::ui::Button* Leave = nullptr;             // "Root/Leave"
    engine::ui::Button* ShowTutorial = nullptr;      // "Root/ShowTutorial"
    engine::Transform* LevelRootTra = nullptr;       // "Root/LevelRoot"
    engine::ui::Text* LevelScaleTxt = nullptr;       // "Root/LevelRoot/LevelScale"
    engine::ui::Image* LevelFinishImg = nullptr;     // "Root/LevelRoot/LevelFinish"
    engine::ui::Image* LevelProgressImg = nullptr;   // "Root/LevelRoot/LevelProgress"
    engine::ui::Image* CapacityRootImg = nullptr;    // "Root/CapacityRoot"
    engine::ui::Image* CapacityProImg = nullptr;     // "Root/CapacityRoot/CapacityPro"
    engine::ui::Image* CapacityTipImg = nullptr;     // "Root/CapacityRoot/CapacityTip"

    // The marker's local y for a capacity value on a gauge scaled to the final capacity.
    static float CapacityTipY(float value, float finalValue);

    void Awake() override;
    void Init() override;
    void Close() override;
    void Update() override;

    void RefreshCapacity();
    void RefreshLevelPro();
    void RefreshBuff();
    void ShowItemLIst();
    void HideItemLIst(bool isInit);
    void BackCB();
    void LeaveCB();
    void ShowTutorialCB();

private:
    void MoveList(float y);
    void SetGroupsShown(bool on);

    // What the gauges show now; redrawn when the free world's numbers differ.
    int m_Meat = -1, m_Eaten = -1, m_BuffSecond = -1;
    float m_CapacityValue = -1.0f;
    bool m_Full = false;
};

// Registers FreePanel for its template and opens the panel freshly whenever a map starts.
struct FreePanels {
    static void Register(engine::ComponentRegistry& registry);
    static void OnEnterFreeScene();
};

}  // namespace game
