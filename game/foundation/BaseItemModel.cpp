/*
 * Works out levels, rank limits, values and prices of upgrade items from a saved record and the
 * configuration tables. Init must come first, since levels are read through Info without a null
 * check and the caps need a filled MaxList. AddLV raises the level up to MaxLv; then Advanced must
 * raise the rank before the level can rise again. CanUp compares the price with the balance, but
 * AddLV neither checks nor deducts it, so both are left to the caller.
 */
#include "game/foundation/BaseItemModel.h"

#include "engine/core/Log.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/FreeItemModel.h"
#include "game/foundation/IAnalytics.h"
#include "game/foundation/NumberFormat.h"
#include "game/foundation/WorldModel.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

namespace {

// Row `row` of a level table, clamped into the table: a save from a longer table or a
// damaged level must not read past the end. Nullptr for an empty table (logged once).
template <typename T>
const T* RowAt(const std::vector<T>& table, int row, const char* name) {
    if (table.empty()) {
        engine::Log::ErrorOnce(name, fmt::format("{}: the table is empty; item values read as 0", name));
        return nullptr;
    }
    // In a table of 30 rows, row 35 becomes row 29 and row -1 becomes row 0.
    if (row < 0 || row >= int(table.size())) {
        engine::Log::WarningOnce(name, fmt::format("{}: row {} is outside the table of {} rows; using the nearest", name, row, table.size()));
        row = std::clamp(row, 0, int(table.size()) - 1);
    }
    return &table[size_t(row)];
}

template <typename T>
float ValueOf(const std::vector<T>& table, int row, const char* name) {
    const T* r = RowAt(table, row, name);
    return r ? r->Value : 0.0f;
}
template <typename T>
float ConsumeOf(const std::vector<T>& table, int row, const char* name) {
    const T* r = RowAt(table, row, name);
    return r ? r->Consume : 0.0f;
}

}  // namespace

// ---- shared rules -------------------------------------------------------------------------

void ItemModel::Init(int id, BaseItemInfo* info, std::vector<int> maxlist) {
    ID = id;
    Info = info;
    MaxList = std::move(maxlist);
    // Keeps MaxList from being empty, which MaxLv, RankStart and the calls to back() rely on; such
    // an item is capped at level 0.
    if (MaxList.empty()) MaxList.push_back(0);
}

// With MaxList {10, 20, 30}, rank 1 gives 20, and rank 5 is clamped and gives 30.
int ItemModel::MaxLv() const { return MaxList[size_t(std::clamp(Rank(), 0, int(MaxList.size()) - 1))]; }

int ItemModel::RankStart() const {
    int r = std::clamp(Rank(), 0, int(MaxList.size()) - 1);
    return r == 0 ? 0 : MaxList[size_t(r - 1)];
}

float ItemModel::Progress() const {
    int start = RankStart();
    int span = MaxLv() - start;
    // With caps {10, 20, 30}, level 15 in rank 1 gives (15 - 10) / (20 - 10) = 0.5. Two equal caps
    // in a row leave no span, which counts as complete. The result is not clamped to 0..1.
    return span == 0 ? 1.0f : float(LV() - start) / float(span);
}

// True at level 20 of rank 1 in {10, 20, 30}; false at level 30 of rank 2, as no rank follows.
bool ItemModel::CanAdvanced() const { return LV() == MaxLv() && Rank() < int(MaxList.size()) - 1; }

// Compares caps, not ranks: with {10, 20, 20} it is already false in rank 1.
bool ItemModel::NeedAdvanced() const { return MaxLv() != MaxList.back(); }

// Levels gained within the rank: level 13 in a rank that starts at 10 gives 3.
int ItemModel::Index() const { return LV() - RankStart(); }

std::string ItemModel::AnalyticsName(int id) {
    switch (id) {
        case 1: return "level";
        case 2: return "rate";
        case 3: return "profit";
        case 4: return "attack";
        case 5: return "capacity";
        case 6: return "diamond";
        case 7: return "range";
        default: return "";
    }
}

bool ItemModel::StepLevel() {
    if (LV() >= MaxLv()) return false;
    Info->Lv += 1;
    return true;
}

void ItemModel::SendUpgradeEvent() const {
    // Both AddLV methods call this after StepLevel, so the event carries the level just reached.
    if (IAnalytics* sdk = IAnalytics::Inst())
        sdk->SendEvent("upgrade", {{"type", AnalyticsName(ID)}, {"level", int64_t(LV())}});
}

// ---- run upgrades -------------------------------------------------------------------------

float BaseItemModel::Value() const {
    const GameConfigurations& c = DataContral::ExcleData();
    switch (ID) {
        case 1: return ValueOf(c.m_LVData, LV(), "LVData");
        case 2: return ValueOf(c.m_SpeedData, LV(), "SpeedData");
        case 3: return ValueOf(c.m_IncomeData, LV(), "IncomeData");
        case 7: return ValueOf(c.m_RangeData, LV(), "RangeData");
        default: return 1.0f;
    }
}

float BaseItemModel::Consume() const {
    const GameConfigurations& c = DataContral::ExcleData();
    switch (ID) {
        case 1: return ConsumeOf(c.m_LVData, LV(), "LVData");
        case 2: return ConsumeOf(c.m_SpeedData, LV(), "SpeedData");
        case 3: return ConsumeOf(c.m_IncomeData, LV(), "IncomeData");
        case 7: return ConsumeOf(c.m_RangeData, LV(), "RangeData");
        default: return 1.0f;
    }
}

bool BaseItemModel::CanUp() const {
    const WorldModel* world = DataContral::CurrentWorld();
    // A price equal to the balance is affordable; without a current world nothing is.
    return world != nullptr && Consume() <= world->Money();
}

void BaseItemModel::AddLV() {
    // At the cap no event goes out, and the caller gets no sign that nothing changed.
    if (!StepLevel()) return;
    SendUpgradeEvent();
}

std::string BaseItemModel::ValueStr() const {
    switch (ID) {
        // Passes on the table value less 10, so 12 becomes 2. Income below is built from the
        // level, not the table: level 5 reads +4%.
        case 2: return "+" + GetNumStr(double(Value()) - 10.0, 0);
        case 3: return "+" + std::to_string(LV() - 1) + "%";
        case 7: return "ATK <color=#3CE51E>" + PlainNumber(Value()) + "</color> ";
        default: return "";
    }
}

// ---- free-world upgrades ------------------------------------------------------------------

float FreeItemModel::ValueAt(int row) const {
    const GameConfigurations& c = DataContral::ExcleData();
    switch (ID) {
        case 4: return ValueOf(c.m_AttackData, row, "AttackData");
        case 5: return ValueOf(c.m_CapacityData, row, "CapacityData");
        case 6: return ValueOf(c.m_DiamondMachineData, row, "DiamondMachineData");
        default: return 1.0f;
    }
}

float FreeItemModel::Value() const { return ValueAt(LV()); }

// Reads the row of the last rank's cap, whatever the current rank: row 30 for {10, 20, 30}.
float FreeItemModel::FinalValue() const { return ValueAt(MaxList.back()); }

float FreeItemModel::Consume() const {
    const GameConfigurations& c = DataContral::ExcleData();
    switch (ID) {
        case 4: return ConsumeOf(c.m_AttackData, LV(), "AttackData");
        case 5: return ConsumeOf(c.m_CapacityData, LV(), "CapacityData");
        case 6: return ConsumeOf(c.m_DiamondMachineData, LV(), "DiamondMachineData");
        default: return 1.0f;
    }
}

bool FreeItemModel::CanUp() const {
    const WorldModel* world = DataContral::CurrentWorld();
    return world != nullptr && Consume() <= world->Currency();
}

void FreeItemModel::AddLV() {
    if (!StepLevel()) return;
    // Goes out besides the shared upgrade event, both with the new level.
    if (IAnalytics* sdk = IAnalytics::Inst()) sdk->SendEvent("Free", "Upgrade", AnalyticsName(ID), std::to_string(LV()));
    SendUpgradeEvent();
}

std::string FreeItemModel::ValueStr() const {
    switch (ID) {
        case 2: return "+" + GetNumStr(double(Value()) - 10.0, 0);
        case 3: return "+" + std::to_string(LV() - 1) + "%";
        case 4: return "ATK <color=#3CE51E>" + PlainNumber(Value()) + "</color> ";
        case 5: return "Capacity <color=#3CE51E>" + PlainNumber(Value()) + "</color> ";
        default: return "";
    }
}

}  // namespace game
