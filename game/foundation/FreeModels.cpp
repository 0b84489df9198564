/*
 * Runs the free world's moving state on top of saved records: houses that release people over
 * time, the list of people carried, and a machine that makes diamonds. FreeModel::InitAIMaps
 * settles the saved house records first and then hands each house model a pointer to its own
 * record. From then on UpdataEvent ticks drive the houses and the machine, and both report changes
 * through EvtDispatcher events. Counts are written straight into the saved records, so the models
 * keep only timers and looked-up table rows of their own.
 */
#include "engine/core/Log.h"
#include "game/foundation/AIMapModel.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/DiamondMachineModel.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/foundation/FreeModel.h"
#include "game/foundation/UpdataEvent.h"

#include <algorithm>

namespace game {

// ---- AIMapModel ---------------------------------------------------------------------------

AIMapModel::~AIMapModel() { Unsubscribe(); }

// The update callback holds a raw pointer to this model, so it has to be removed before the model
// goes away.
void AIMapModel::Unsubscribe() { UpdataEvent::Inst().Remove(this); }

// The callback captures this model's address. FreeModel keeps its models behind unique_ptr, so
// growing its vector does not move them.
void AIMapModel::Init(AIMapInfo* info, int index) {
    Info = info;
    Index = index;
    UpdataEvent::Inst().Add(this, [this](float dt) { OnTimeChange(dt); });
}

void AIMapModel::OnTimeChange(float deltaTime) {
    if (Info == nullptr) return;
    // Nobody comes out while the group outside is complete or the house is empty; the timer waits
    // for DestroyAI to make room.
    if (Info->GroupAINum >= Data.GroupNum || Info->HouseAINum <= 0) {
        IsCreatIng = false;
        return;
    }
    TimeValue += deltaTime;
    IsCreatIng = TimeValue != 0;
    // The time past the limit is dropped, not carried over: with NpcCreatTime 2 and steps of 0.75,
    // the person comes out at 2.25 and the timer restarts from 0.
    if (TimeValue > Data.NpcCreatTime) {
        TimeValue = 0;
        IsCreatIng = false;
        Info->HouseAINum -= 1;
        Info->GroupAINum += 1;
        // Last: a handler may rebuild the map's house models, this one included.
        EvtDispatcher::Trigger(Events::OnAICreat, Index);
    }
}

void AIMapModel::DestroyAI() {
    if (Info == nullptr) return;
    Info->GroupAINum -= 1;
    // The house is over once nobody is left inside or outside: with 0 inside and 1 outside, this
    // call brings the sum to 0 and fires the event.
    if (Info->HouseAINum + Info->GroupAINum <= 0) EvtDispatcher::Trigger(Events::OnHouseOver, Index);
}

// ---- FreeModel ----------------------------------------------------------------------------

void FreeModel::InitAIMaps(const std::vector<HouseData>& houseDatas, bool isResetInfo) {
    // Must come before AIMapInfos is changed below, since the old models point into that list.
    AIMapModels.clear();  // the old models unsubscribe as they go
    for (const HouseData& data : houseDatas) AIMapModels.push_back(std::make_unique<AIMapModel>(data));
    if (isResetInfo) {
        Info->EatAICount = 0;
        Info->AIDataList.clear();
        Info->AIMapInfos.clear();
        Info->AIMapInfos.reserve(houseDatas.size());
        for (const HouseData& data : houseDatas) {
            AIMapInfo& house = Info->AIMapInfos.emplace_back();
            house.InitDefault();
            // People already outside are not counted inside: PeopleNum 10 with GroupNum 3 gives 7
            // inside and 3 out.
            house.HouseAINum = data.PeopleNum - data.GroupNum;
            house.GroupAINum = data.GroupNum;
        }
    } else if (Info->AIMapInfos.size() < houseDatas.size()) {
        // A save from a map with fewer houses: the extra houses start full.
        engine::Log::Warning("FreeInfo: {} saved houses for a map of {}; the others start afresh", Info->AIMapInfos.size(), houseDatas.size());
        for (size_t k = Info->AIMapInfos.size(); k < houseDatas.size(); ++k) {
            AIMapInfo& house = Info->AIMapInfos.emplace_back();
            house.HouseAINum = houseDatas[k].PeopleNum - houseDatas[k].GroupNum;
            house.GroupAINum = houseDatas[k].GroupNum;
        }
    }
    // Models point into AIMapInfos, which no longer changes size until the next map.
    size_t count = std::min(AIMapModels.size(), Info->AIMapInfos.size());
    // Saved counts are held to what their house can have out and inside.
    for (size_t k = 0; k < count && !isResetInfo; ++k) {
        const HouseData& data = houseDatas[k];
        const std::string at = "FreeInfo/AIMapInfos/" + std::to_string(k) + "/";
        DataContral::RepairWorldNumber(SavedNumber::HouseInside, Info->AIMapInfos[k].HouseAINum,
                                       std::max(data.PeopleNum - data.GroupNum, 0), at + "HouseAINum");
        DataContral::RepairWorldNumber(SavedNumber::HouseOut, Info->AIMapInfos[k].GroupAINum, data.GroupNum, at + "GroupAINum");
    }
    // Init waits until here because adding records could move the list and leave earlier pointers
    // dangling. Saved records beyond the map's houses stay unused.
    for (size_t k = 0; k < count; ++k) AIMapModels[k]->Init(&Info->AIMapInfos[k], int(k));
    AIDataList.clear();
    for (int kind : Info->AIDataList) {
        const AIData* data = DataContral::ExcleData().FindAIData(kind);
        // An unknown kind still gets an empty record, which keeps both lists the same length so
        // that RemoveFirstAI drops the same person from each.
        AIDataList.push_back(data ? *data : AIData{});
    }
}

// True also when there are no houses, and a house without a record counts as full. A house that
// has run empty inside cannot refill its group, so it stays not full after a loss.
bool FreeModel::IsFull() const {
    return std::all_of(AIMapModels.begin(), AIMapModels.end(), [](const auto& m) {
        return m->Info == nullptr || m->Info->GroupAINum == m->Data.GroupNum;
    });
}

void FreeModel::AddAI(const AIData& data) {
    Info->AIDataList.push_back(data.Lv);
    AIDataList.push_back(data);
}

void FreeModel::RemoveFirstAI() {
    if (!Info->AIDataList.empty()) Info->AIDataList.erase(Info->AIDataList.begin());
    if (!AIDataList.empty()) AIDataList.erase(AIDataList.begin());
}

bool FreeModel::HasFinishLevel() const {
    // Index -1 is an expected state and returns quietly; other indexes outside the target list are
    // logged.
    if (Info->Index == -1) return false;
    const std::vector<int>& targets = DataContral::Config.LevelTargetNum;
    if (Info->Index < 0 || Info->Index >= int(targets.size())) {
        engine::Log::ErrorOnce("LevelTargetNum", "ResourcesConfig: LevelTargetNum has no entry for the free-world map in play");
        return false;
    }
    return Info->EatAICount >= targets[size_t(Info->Index)];
}

int FreeModel::AllMeatNum() const {
    int sum = 0;
    for (const AIData& d : AIDataList) sum += d.MeatNum;
    return sum;
}

// ---- DiamondMachineModel ------------------------------------------------------------------

DiamondMachineModel::~DiamondMachineModel() { UpdataEvent::Inst().Remove(this); }

// The info record must exist, because RefreshData writes to it at once. A null item model means
// level 0, and a null free-world record keeps the machine idle.
void DiamondMachineModel::Init(DiamondMachineInfo* info, FreeItemModel* itemModel, const FreeInfo* freeInfo) {
    Info = info;
    ItemModel = itemModel;
    Free = freeInfo;
    RefreshData();
    UpdataEvent::Inst().Add(this, [this](float dt) { OnUpdata(dt); });
}

void DiamondMachineModel::RefreshData() {
    const std::vector<DiamondMachineData>& table = DataContral::ExcleData().m_DiamondMachineData;
    if (table.empty()) {
        engine::Log::ErrorOnce("DiamondMachineData", "DiamondMachineData: the table is empty; the diamond machine stays idle");
        Data = DiamondMachineData{};
    } else {
        // Levels past the table use its last row: level 12 in a table of 10 rows reads row 9.
        Data = table[size_t(std::clamp(ItemModel ? ItemModel->LV() : 0, 0, int(table.size()) - 1))];
    }
    // Adding 0 fits the stored diamonds to the new capacity and tells listeners about the refresh.
    SetNum(0);
}

// The result stays between 0 and MaxCapacity: at 19 of 20, adding 3 gives 20. The event fires even
// when the number did not change.
void DiamondMachineModel::SetNum(int tempNum) {
    Info->DiamondNum = std::clamp(Info->DiamondNum + tempNum, 0, std::max(Data.MaxCapacity, 0));
    EvtDispatcher::Trigger(Events::OnDiamondAdd);
}

void DiamondMachineModel::OnUpdata(float deltaTime) {
    // A Value of 0 or less must stop here, or every tick would yield a diamond. The machine also
    // rests on map 0, and its timer keeps its progress while it waits.
    if (Info == nullptr || Free == nullptr || Free->Index <= 0 || IsFull() || Data.Value <= 0) return;
    TimeValue += deltaTime;
    if (TimeValue >= Data.Value) {
        TimeValue = 0;
        SetNum(1);
    }
}

}  // namespace game
