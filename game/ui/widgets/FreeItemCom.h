// The upgrade card of a free-world upgrade (attack 4, capacity 5, diamond machine 6), paid
// with diamonds: redraws on OnCurrencyChange and OnAdvanced, shows "lv N" (the saved level
// itself) and what the item gives ("Info").
#pragma once
#include "game/ui/widgets/UpgradeItemCom.h"

#include <functional>

namespace game {

class FreeItemModel;

// Where the free world, still to come, plugs into the upgrade cards (its creature and its
// controller fill these from their registration); unset hooks do nothing.
struct FreeItemSeams {
    static inline std::function<void()> RefreshCapacity;        // the free-world creature
    static inline std::function<void()> PlayUpgradeEffect;      // the free-world controller's particles
    static inline std::function<void(int num)> AdjustNum;  // tentacles of the free-world creature
    static void Reset();
};

class FreeItemCom : public UpgradeItemCom {
public:
    engine::ui::Text* InfoTxt = nullptr;  // "Info"
    float ADHideTime = 30.0f;             // seconds the offer stays away after an ad upgrade
    FreeItemModel* ItemModel = nullptr;

    void Awake() override;
    void Init(FreeItemModel* itemModel);

protected:
    Events MoneyEvent() const override { return Events::OnCurrencyChange; }
    std::string LevelText() const override;
    void RefreshExtra() override;
    void Pay(float price) override;
    void AfterAddLV() override;
    float HideSeconds() const override { return ADHideTime; }
};

}  // namespace game
