// The free world's capacity offer, opened by an ad pickup: a rewarded video ("MaxCapacity")
// lifts the carrying limit for a while; either way the pickup refreshes its state and the
// panel closes. The free-world side is reached through ICapacityReward.
//
// Template "UI/CapacityPanel": "Root" with "Title" (Text), "Icon", "ADButton", "Lose".
#pragma once
#include "engine/core/Handle.h"
#include "game/ui/root/BasePanel.h"

#include <functional>

namespace game {

// What the capacity reward asks of the free world (its map controller implements it and
// sets Inst while a map is open). None: the reward grants nothing and the pickup is not
// refreshed (both logged once).
class ICapacityReward {
public:
    static constexpr const char* BuffName = "CapacityBuff";
    static constexpr float BuffSeconds = 60.0f;
    static inline ICapacityReward* Inst = nullptr;
    virtual ~ICapacityReward() = default;
    // HideAD_Capacity of the map, then a CapacityBuff lasting BuffSeconds.
    virtual void GrantCapacity() = 0;
    // RefreshState of the ad pickup that opened the panel.
    virtual void RefreshAD(engine::Component& adOBJ) = 0;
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
