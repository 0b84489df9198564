// The upgrade card of a run upgrade (level 1, speed 2, income 3, range 7), paid with
// money: redraws on OnMoneyChange and OnAdvanced, shows "Level N" (saved level + 1).
#pragma once
#include "game/ui/widgets/UpgradeItemCom.h"

namespace game {

class BaseItemModel;

class BaseItemCom : public UpgradeItemCom {
public:
    static constexpr float ADHideSeconds = 30.0f;

    BaseItemModel* ItemModel = nullptr;

    void Init(BaseItemModel* itemModel);

protected:
    Events MoneyEvent() const override { return Events::OnMoneyChange; }
    std::string LevelText() const override;
    void Pay(float price) override;
    void AfterAddLV() override;
    float HideSeconds() const override { return ADHideSeconds; }
};

}  // namespace game
