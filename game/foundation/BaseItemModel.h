// Upgrade item models over a saved BaseItemInfo (Rank, Lv). BaseItemModel serves the run
// upgrades 1 (level), 2 (speed), 3 (income) and 7 (range), paid with money; FreeItemModel
// (FreeItemModel.h) the free-world upgrades 4, 5 and 6, paid with diamonds. The value in
// force at level k and the price from k to k + 1 come from row k of the item's table. The
// models hold no state of their own: every read and write goes to the saved record.
#pragma once
#include "game/foundation/SaveRecords.h"

#include <string>
#include <vector>

namespace game {

class ItemModel {
public:
    virtual ~ItemModel() = default;

    void Init(int id, BaseItemInfo* info, std::vector<int> maxlist);

    int ID = 0;
    BaseItemInfo* Info = nullptr;  // owned by the saved record
    std::vector<int> MaxList;      // highest level of each rank, rank 0 first

    int LV() const { return Info->Lv; }
    void LV(int lv) { Info->Lv = lv; }
    int Rank() const { return Info->Rank; }
    int MaxLv() const;
    bool IsMax() const { return LV() >= MaxLv(); }
    float Progress() const;
    bool CanAdvanced() const;
    bool NeedAdvanced() const;
    void Advanced() { Info->Rank += 1; }
    int Index() const;

    virtual float Value() const = 0;
    virtual float Consume() const = 0;
    virtual bool CanUp() const = 0;
    virtual void AddLV() = 0;
    virtual std::string ValueStr() const = 0;

    // The analytics name of the item ("level", "rate", ...); empty for an unknown number.
    static std::string AnalyticsName(int id);

protected:
    // Level of the start of the current rank (0 for rank 0).
    int RankStart() const;
    // Raises Lv by one unless maxed; false when nothing changed.
    bool StepLevel();
    void SendUpgradeEvent() const;
};

class BaseItemModel : public ItemModel {
public:
    float Value() const override;
    float Consume() const override;
    bool CanUp() const override;  // price <= the current world's money (ignores IsMax)
    void AddLV() override;
    std::string ValueStr() const override;
};

}  // namespace game
