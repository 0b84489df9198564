// The free world's capacity offer, opened by an ad pickup: a rewarded video ("MaxCapacity")
// lifts the carrying limit for a while; either way the pickup refreshes its state and the
// panel closes. The free-world side is reached through CapacityPanelSeams.
//
// Template "UI/CapacityPanel": "Root" with "Title" (Text), "Icon", "ADButton", "Lose".
#pragma once
#include "engine/core/Handle.h"
#include "game/ui/root/BasePanel.h"

#include <functional>

namespace game {

// Where the free world, still to come, plugs into the capacity reward: its controller and
// its ad pickups live there. Unset: the reward grants nothing and the pickup is not
// refreshed (both logged once).
struct CapacityPanelSeams {
    static constexpr const char* BuffName = "CapacityBuff";
    static constexpr float BuffSeconds = 60.0f;
    // HideAD_Capacity of the free-world controller, then a CapacityBuff named BuffName
    // lasting BuffSeconds with no callbacks added to the buff manager.
    static inline std::function<void()> GrantCapacity;
    // RefreshState of the ad pickup that opened the panel.
    static inline std::function<void(engine::Component& adOBJ)> RefreshAD;
    static void Reset() {
        GrantCapacity = nullptr;
        RefreshAD = nullptr;
    }
};

class CapacityPanel : public BasePanel {
public:
    static constexpr const char* ClassName = "CapacityPanel";
    static constexpr const char* ADEventName = "MaxCapacity";

    engine::WeakRef<engine::Component> CurrentAD;  // the ad pickup that opened the panel

    void Init() override;
    void Init(engine::Component* adOBJ) { CurrentAD = engine::WeakRef<engine::Component>(adOBJ); }
    void Close() override;
    void CloseBtnCB() override;
    void ADButtonBtnCB();
    void LoseBtnCB() { CloseBtnCB(); }

private:
    engine::ui::Button* m_ADButton = nullptr;
    engine::ui::Button* m_LoseBtn = nullptr;
};

}  // namespace game
