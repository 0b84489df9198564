// The free world's diamond machine: produces one diamond every Data.Value seconds of game
// time up to Data.MaxCapacity, from the second free-world map on (map index above 0).
// Ticks on the game clock's per-frame event from Init until it is destroyed.
#pragma once
#include "game/foundation/FreeItemModel.h"
#include "game/foundation/GameConfigurations.h"
#include "game/foundation/SaveRecords.h"

namespace game {

class DiamondMachineModel {
public:
    DiamondMachineModel() = default;
    ~DiamondMachineModel();
    DiamondMachineModel(const DiamondMachineModel&) = delete;
    DiamondMachineModel& operator=(const DiamondMachineModel&) = delete;

    DiamondMachineInfo* Info = nullptr;   // owned by the saved WorldInfo
    FreeItemModel* ItemModel = nullptr;   // upgrade item 6, owned by the WorldModel
    const FreeInfo* Free = nullptr;       // whose map index gates production
    DiamondMachineData Data;
    float TimeValue = 0;                  // seconds toward the next diamond

    void Init(DiamondMachineInfo* info, FreeItemModel* itemModel, const FreeInfo* freeInfo);
    // Re-reads the row of the item's level and re-clamps the stock (after an upgrade).
    void RefreshData();
    // Adds tempNum, clamped to [0, MaxCapacity]; raises OnDiamondAdd.
    void SetNum(int tempNum);
    void OnUpdata(float deltaTime);
    bool IsFull() const { return Info->DiamondNum >= Data.MaxCapacity; }
    bool IsNull() const { return Info->DiamondNum == 0; }
    float Progress() const { return Data.Value > 0 ? TimeValue / Data.Value : 0.0f; }
    float Num() const { return float(Info->DiamondNum); }
    float MaxNum() const { return float(Data.MaxCapacity); }
};

}  // namespace game
