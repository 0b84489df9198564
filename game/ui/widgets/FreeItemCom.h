// The upgrade card of a free-world upgrade (attack 4, capacity 5, diamond machine 6), paid
// with diamonds: redraws on OnCurrencyChange and OnAdvanced, shows "lv N" (the saved level
// itself) and what the item gives ("Info").
#pragma once
#include "game/ui/widgets/UpgradeItemCom.h"

namespace game {

class FreeItemModel;

// What an upgrade card asks of the free world (its map controller implements it and sets
// Inst while a map is open; none: the calls are skipped).
class IFreeUpgrades {
public:
    static inline IFreeUpgrades* Inst = nullptr;
    virtual ~IFreeUpgrades() = default;
    virtual void RefreshCapacity() = 0;     // the creature's capacity after a capacity upgrade
    virtual void PlayUpgradeEffect() = 0;   // the map's upgrade particles
    virtual void AdjustNum(int num) = 0;    // tentacles of the creature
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
