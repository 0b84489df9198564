// The free-world upgrade items 4 (attack), 5 (capacity) and 6 (diamond machine), paid with
// diamonds. See BaseItemModel.h for the shared rules.
#pragma once
#include "game/foundation/BaseItemModel.h"

namespace game {

class FreeItemModel : public ItemModel {
public:
    float Value() const override;
    float Consume() const override;
    bool CanUp() const override;  // price <= the current world's diamonds (ignores IsMax)
    void AddLV() override;
    std::string ValueStr() const override;
    // The value at the item's last level (row MaxList.back()).
    float FinalValue() const;

private:
    float ValueAt(int row) const;
};

}  // namespace game
