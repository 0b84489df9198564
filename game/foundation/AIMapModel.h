// One house of a free-world map: lets its people out one at a time, every NpcCreatTime
// seconds, while fewer than GroupNum of them are out and some are still inside. Ticks on
// the game clock's per-frame event from Init until it is destroyed or re-initialised.
#pragma once
#include "game/foundation/GameConfigurations.h"
#include "game/foundation/SaveRecords.h"

namespace game {

class AIMapModel {
public:
    explicit AIMapModel(const HouseData& data) : Data(data) {}
    ~AIMapModel();
    AIMapModel(const AIMapModel&) = delete;
    AIMapModel& operator=(const AIMapModel&) = delete;

    AIMapInfo* Info = nullptr;  // owned by the saved FreeInfo
    HouseData Data;
    int Index = 0;              // position on the map; the argument of its events
    float TimeValue = 0;        // seconds since the last person left
    bool IsCreatIng = false;
    bool IsInMap = false;

    void Init(AIMapInfo* info, int index);
    // The release timer; deltaTime in seconds of game time.
    void OnTimeChange(float deltaTime);
    // A person of this house is gone; raises OnHouseOver [Index] once the house is used up.
    void DestroyAI();
    int HouseAINum() const { return Info->HouseAINum; }
    void HouseAINum(int v) { Info->HouseAINum = v; }
    int GroupAINum() const { return Info->GroupAINum; }
    void GroupAINum(int v) { Info->GroupAINum = v; }
    void EnterMap() { IsInMap = true; }
    void LevelMap() { IsInMap = false; }
    // Stops receiving the per-frame tick.
    void Unsubscribe();
};

}  // namespace game
