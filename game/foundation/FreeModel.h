// The free world's saved state: the map in play, the people the creature carries (oldest
// first), the count eaten on the map, and one AIMapModel per house of the current map.
#pragma once
#include "game/foundation/AIMapModel.h"
#include "game/foundation/GameConfigurations.h"
#include "game/foundation/SaveRecords.h"

#include <memory>
#include <vector>

namespace game {

class FreeModel {
public:
    explicit FreeModel(FreeInfo* info) : Info(info) {}

    FreeInfo* Info;  // owned by the saved WorldInfo
    std::vector<std::unique_ptr<AIMapModel>> AIMapModels;
    std::vector<AIData> AIDataList;  // the records of the people carried, as Info->AIDataList

    // Builds the house models of a map that starts; isResetInfo starts the map afresh.
    void InitAIMaps(const std::vector<HouseData>& houseDatas, bool isResetInfo);
    int CurrentIndex() const { return Info->Index; }
    void CurrentIndex(int v) { Info->Index = v; }
    int LevelCount() const { return Info->LevelCount; }
    void LevelCount(int v) { Info->LevelCount = v; }
    int EatAICount() const { return Info->EatAICount; }
    void EatAICount(int v) { Info->EatAICount = v; }
    bool IsFull() const;
    void AddAI(const AIData& data);
    void RemoveFirstAI();
    bool HasFinishLevel() const;
    int AllMeatNum() const;
};

}  // namespace game
