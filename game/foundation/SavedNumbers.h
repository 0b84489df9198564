// The saved numbers whose limits come from the game's tables, its content record or the map
// in play, and how each is repaired: one rule per number in one table (SavedNumbers.cpp).
// A rule gives the lowest value, what a value below it becomes, and where the highest comes
// from. The record's own ranges (no negative levels, money finite) are RepairRanges' in
// SaveRecords.h; these come on top, once the tables are read.
//
// Two kinds of rule: those whose limit is known when the records are loaded (indexes into
// the tables and the content record, the map index) are applied by RepairSavedNumbers at
// load; those whose limit is the thing on the map (a house's people, an area's capacity, a
// machine's price) are applied with RepairSavedNumber by the code that reads the number for
// that thing, with its limit. Either way a repair is reported as "<path>: <was> is out of
// range; brought to <now> (<limit>)".
#pragma once

#include "game/foundation/SaveRecords.h"

#include <climits>
#include <string>
#include <vector>

namespace game {

struct GameConfigurations;
struct ResourcesConfig;

enum class SavedNumber {
    FreeMapIndex,     // FreeInfo.Index
    HouseInside,      // FreeInfo.AIMapInfos[k].HouseAINum
    HouseOut,         // FreeInfo.AIMapInfos[k].GroupAINum
    CarriedPeople,    // the length of FreeInfo.AIDataList
    MeatStack,        // DiamondAreaNum[0]
    DiamondStack,     // DiamondAreaNum[1]
    MachinePaid,      // MachineUnlockNum[k]
    MachineUnlocked,  // MachineUnlockIndex
    HatIndex,         // CurrentHatIndex
    ColorIndex,       // CurrentColorIndex
    NextColorIndex,   // UnlockColorIndex
    SkinIndex,        // UnlockSkinIndex
    BossIndex,        // PlayerInfo.BossIndex
    DNAMachineIndex,  // DNAMachineIndex
    DNAItemIndex,     // DNAItemIndex
    OfferPanelIndex,  // ShowPanelIndex
};

struct SavedNumberRule {
    SavedNumber number;
    const char* field;    // where it is saved, in a world's record (or the player's)
    int lowest;
    int below;            // what a value under lowest becomes (a "none" or "paid off" mark is not given away)
    const char* highest;  // what the highest is, for the report
};

const SavedNumberRule& RuleOf(SavedNumber number);

// A highest that is not known (an empty table; a map thing not yet open): only the lowest holds.
constexpr int NoHighest = INT_MIN;

// Brings value into [rule.lowest, highest] (below lowest: rule.below). Appends the report
// line to problems and returns true when the value changed.
bool RepairSavedNumber(SavedNumber number, int& value, int highest, const std::string& path,
                       std::vector<std::string>* problems);

// The rules known at load: every world of the record against the tables and the content
// record, and the graphics quality setting (one of "auto", "low", "high").
void RepairSavedNumbers(PlayerInfo& record, const GameConfigurations& tables, const ResourcesConfig& config,
                        std::vector<std::string>* problems);

}  // namespace game
