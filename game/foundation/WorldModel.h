// The runtime face of one saved world (WorldInfo): money and diamonds, the seven upgrade
// items, the free-world and diamond machine models, skins, hats, hands, end-of-run numbers
// and the offer shown after a run. Holds no copies: everything reads and writes the record.
// Indexes from the save (skin, hat, end-number set) are clamped where they are read, so a
// damaged or old save cannot read past a table.
#pragma once
#include "game/foundation/BaseItemModel.h"
#include "game/foundation/DiamondMachineModel.h"
#include "game/foundation/FreeItemModel.h"
#include "game/foundation/FreeModel.h"
#include "game/foundation/GameConfigurations.h"
#include "game/foundation/SaveRecords.h"

#include <array>
#include <memory>
#include <vector>

namespace game {

// index clamped into [0, count - 1] (0 for an empty list): for indexes read from a save.
inline int ClampIndex(int index, size_t count) {
    if (count == 0 || index < 0) return 0;
    return index >= int(count) ? int(count) - 1 : index;
}

class WorldModel {
public:
    WorldInfo* Info = nullptr;  // owned by the saved PlayerInfo
    int ID = 0;                 // 1-based position of the world
    BaseItemModel Level, Speed, Income, Range;
    FreeItemModel Attack, Capacity, DiamondMachine;
    std::array<int, 3> MachineUnlockNeedNum{0, 0, 0};
    std::unique_ptr<game::FreeModel> FreeModel;
    std::unique_ptr<game::DiamondMachineModel> DiamondMachineModel;
    std::vector<std::vector<int>> LevelEndNums;

    void Init(int id, WorldInfo* info);
    void InitData();

    float Money() const { return Info->Money; }
    void Money(float v) { Info->Money = v; }  // raises nothing; see MainPanel's SetMoney
    float Currency() const { return Info->Currency; }
    void Currency(float v) { Info->Currency = v; }
    int DNAMachineIndex() const { return Info->DNAMachineIndex; }
    void DNAMachineIndex(int v) { Info->DNAMachineIndex = v; }
    int DNAItemIndex() const { return Info->DNAItemIndex; }
    void DNAItemIndex(int v) { Info->DNAItemIndex = v; }
    int LevelAddition() const { return Info->LevelAddition; }
    void LevelAddition(int v) { Info->LevelAddition = v; }
    int MaxHandIndex() const { return Info->MaxHandIndex; }
    void MaxHandIndex(int v);  // stores at most Const::AllHandNum - 1

    int SkinIndex() const { return Info->UnlockSkinIndex; }
    const SkinData& CurrentSkinData() const;
    const SkinData& NextSkinData() const;
    int GetInitLevel() const;
    int GetHandIndex(int level) const;
    int GetPower(int level) const;
    int FreeItemNum() const { return Attack.LV() + Capacity.LV(); }
    bool IsAllSkinUnlock() const;
    bool IsAllHatUnlock() const;
    int GetRandomLockSkinIndex() const;
    int GetRandomLockHatIndex() const;
    void UnlockSkin(int index);
    // The worn hat, clamped to the hats that exist.
    int HatIndex() const { return ClampIndex(Info->CurrentHatIndex, Info->HatStates.size()); }
    // The worn colour (skin), clamped to the skins that exist; index lists through it.
    int ColorIndex() const { return ClampIndex(Info->CurrentColorIndex, Info->SkinStates.size()); }
    // The door numbers of the DNA machine stage reached (offset 1: the next stage), clamped
    // to the configured stages; {0, 0, 0} when there are none.
    std::array<int, 3> MachineStageData(int offset = 0) const;
    void SelectHat(int index);
    void UnlockHat(int index);
    int MachineNeedNum(int index) const;
    const std::vector<int>& GetEndNums() const;
    // Picks the next of the three offer panels and queues it on the interface root.
    void GetShowPanel();
    void LevelMaps() {}

private:
    const SkinData& SkinRow(int index) const;
};

}  // namespace game
