/*
 * Turns one saved world record into usable values by binding upgrade items and sub-models to its
 * fields, then answering questions from the record together with the configuration tables. Init
 * has to come first, because it sets the Info pointer the other methods read through. Skin rows,
 * attack powers and machine stages are looked up in DataContral on demand, while the end-number
 * lists are parsed once and kept. Changes go straight into the record; only SelectHat raises an
 * event, and only GetShowPanel talks to the interface.
 */
#include "game/foundation/WorldModel.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/foundation/Const.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/foundation/IUiHost.h"
#include "game/foundation/ToolManager.h"

#include <algorithm>

namespace game {

namespace {

// The world's seeded source when a world exists (deterministic runs), else a local one.
engine::Random& GameRandom() {
    if (engine::World* world = engine::World::Current()) return world->GetRandom();
    // Static, so successive calls continue one sequence instead of drawing the same first number
    // again.
    static engine::Random fallback(1);
    return fallback;
}

// Gives back a position in states, not in the candidate list: for {true, false, true, false} and
// wanted false the candidates are 1 and 3, and one of those is returned. -1 means nothing matched.
int RandomIndexWhere(const std::vector<bool>& states, bool wanted) {
    std::vector<int> candidates;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i] == wanted) candidates.push_back(int(i));
    if (candidates.empty()) return -1;
    return candidates[size_t(GameRandom().Range(0, int(candidates.size())))];
}

}  // namespace

void WorldModel::Init(int id, WorldInfo* info) {
    ID = id;
    Info = info;
    InitData();
}

// The items are bound before the models, since DiamondMachineModel is handed the address of the
// DiamondMachine item. That address belongs to this object.
void WorldModel::InitData() {
    Level.Init(1, &Info->Level, {110});
    Speed.Init(2, &Info->Speed, {110});
    Income.Init(3, &Info->Income, {110});
    Range.Init(7, &Info->Range, {110});
    Attack.Init(4, &Info->Attack, {20});
    Capacity.Init(5, &Info->Capacity, {20});
    DiamondMachine.Init(6, &Info->DiamondMachine, {10});
    MachineUnlockNeedNum = {0, 0, 0};
    FreeModel = std::make_unique<game::FreeModel>(&Info->FreeInfo);
    DiamondMachineModel = std::make_unique<game::DiamondMachineModel>();
    DiamondMachineModel->Init(&Info->diamondMachineInfo, &DiamondMachine, &Info->FreeInfo);
    // Emptied first so that a second InitData does not append the lists twice.
    LevelEndNums.clear();
    for (const std::string& text : DataContral::Config.LevelEndNum) LevelEndNums.push_back(ToolManager::GetListIntByStr(text, ','));
    // Lifts a saved value below the starting hand up to InitHandIndex; the setter then applies the
    // upper cap.
    MaxHandIndex(std::max(Info->MaxHandIndex, Const::InitHandIndex));
}

void WorldModel::MaxHandIndex(int v) { Info->MaxHandIndex = std::min(v, Const::AllHandNum - 1); }

const SkinData& WorldModel::SkinRow(int index) const {
    static const SkinData none{};
    const std::vector<SkinData>& table = DataContral::ExcleData().m_SkinData;
    if (table.empty()) {
        engine::Log::ErrorOnce("SkinData", "SkinData: the table is empty; skins add nothing");
        return none;
    }
    // Past the end the last row repeats, so with the last skin reached NextSkinData returns the
    // same row as CurrentSkinData.
    return table[size_t(std::clamp(index, 0, int(table.size()) - 1))];
}

const SkinData& WorldModel::CurrentSkinData() const { return SkinRow(Info->UnlockSkinIndex); }
const SkinData& WorldModel::NextSkinData() const { return SkinRow(Info->UnlockSkinIndex + 1); }

int WorldModel::GetInitLevel() const { return CurrentSkinData().Level + int(Level.Value()) + Info->LevelAddition; }

// Whole-number division: levels below OneLevelNum give hand 0, and higher hands are held back
// until MaxHandIndex allows them.
int WorldModel::GetHandIndex(int level) const { return std::clamp(level / Const::OneLevelNum, 0, Info->MaxHandIndex); }

int WorldModel::GetPower(int level) const {
    const std::vector<int>& powers = DataContral::Config.PowerList;
    if (powers.empty()) {
        engine::Log::ErrorOnce("PowerList", "ResourcesConfig: PowerList is empty; attack power reads as 0");
        return 0;
    }
    // With fewer powers than hands, the remaining hands share the last power.
    return powers[size_t(std::min(GetHandIndex(level), int(powers.size()) - 1))];
}

// An empty list counts as all unlocked, because all_of is true when there is nothing to test.
bool WorldModel::IsAllSkinUnlock() const {
    return std::all_of(Info->SkinStates.begin(), Info->SkinStates.end(), [](bool b) { return b; });
}

bool WorldModel::IsAllHatUnlock() const {
    return std::all_of(Info->HatStates.begin(), Info->HatStates.end(), [](bool b) { return b; });
}

int WorldModel::GetRandomLockSkinIndex() const {
    int index = RandomIndexWhere(Info->SkinStates, false);
    if (index < 0) {
        engine::Log::Warning("GetRandomLockSkinIndex: every skin is unlocked; returning the worn skin");
        return std::max(Info->CurrentColorIndex, 0);
    }
    return index;
}

// Unlike the skin version, once no hat is locked this draws from all hats, so callers may receive
// one already owned.
int WorldModel::GetRandomLockHatIndex() const {
    int index = RandomIndexWhere(Info->HatStates, false);
    if (index >= 0) return index;
    return Info->HatStates.empty() ? 0 : GameRandom().Range(0, int(Info->HatStates.size()));
}

void WorldModel::UnlockSkin(int index) {
    if (index < 0 || index >= int(Info->SkinStates.size())) {
        engine::Log::Error("UnlockSkin: skin {} does not exist ({} skins)", index, Info->SkinStates.size());
        return;
    }
    Info->SkinStates[size_t(index)] = true;
    Info->CurrentColorIndex = index;
    // Counts calls rather than distinct skins: unlocking the same skin again still adds one, until
    // the cap of 8.
    Info->UnlockColorIndex = std::min(Info->UnlockColorIndex + 1, 8);
}

// The index is stored as given, since HatIndex clamps on reading. It is stored before the event so
// that listeners already see the new hat.
void WorldModel::SelectHat(int index) {
    Info->CurrentHatIndex = index;
    EvtDispatcher::Trigger(Events::OnHatChange);
}

// Leaves the worn hat alone, whereas UnlockSkin also puts the skin on; wearing it takes a separate
// SelectHat.
void WorldModel::UnlockHat(int index) {
    if (index < 0 || index >= int(Info->HatStates.size())) {
        engine::Log::Error("UnlockHat: hat {} does not exist ({} hats)", index, Info->HatStates.size());
        return;
    }
    Info->HatStates[size_t(index)] = true;
}

std::array<int, 3> WorldModel::MachineStageData(int offset) const {
    const auto& stages = DataContral::Config.MachineData;
    if (stages.empty()) return {0, 0, 0};
    // With 4 stages and index 3, offset 1 asks for stage 4 and gets stage 3 again.
    return stages[size_t(ClampIndex(Info->DNAMachineIndex + offset, stages.size()))];
}

int WorldModel::MachineNeedNum(int index) const {
    return (index >= 0 && index < int(MachineUnlockNeedNum.size())) ? MachineUnlockNeedNum[size_t(index)] : 0;
}

const std::vector<int>& WorldModel::GetEndNums() const {
    static const std::vector<int> none;
    if (LevelEndNums.empty()) {
        engine::Log::ErrorOnce("LevelEndNum", "ResourcesConfig: LevelEndNum is empty; end blocks get no numbers");
        return none;
    }
    return LevelEndNums[size_t(std::clamp(Info->EndNumIndex, 0, int(LevelEndNums.size()) - 1))];
}

// Steps on from the last offer and skips those with nothing left. From 2 it tries 0; with the
// machine at its last stage it moves to 1, and with DNAItemIndex at 3 it ends on 2.
void WorldModel::GetShowPanel() {
    const int machineStages = int(DataContral::Config.MachineData.size());
    // Offer 2 always succeeds, so this settles within three steps.
    for (int step = 0; step < 3; ++step) {
        // The second remainder keeps a negative saved value in range: -5 becomes -4, whose
        // remainder -1 turns into 2.
        Info->ShowPanelIndex = ((Info->ShowPanelIndex + 1) % 3 + 3) % 3;
        const char* panel = nullptr;
        if (Info->ShowPanelIndex == 0) {
            // With no stages configured the limit is -1, so an index of 0 or more skips this
            // offer.
            if (Info->DNAMachineIndex >= machineStages - 1) continue;
            panel = "UpChangePanel";
        } else if (Info->ShowPanelIndex == 1) {
            if (Info->DNAItemIndex > 2) continue;
            panel = "UpDoorPanel";
        } else {
            panel = "AddYearPanel";
        }
        // The index has already moved on, so the turn is used up even when no interface exists.
        if (IUiHost::Inst) IUiHost::Inst->QueuePanel(panel);
        return;
    }
}

}  // namespace game
