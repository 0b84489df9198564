#include "game/foundation/SavedNumbers.h"

#include "game/foundation/Const.h"
#include "game/foundation/GameConfigurations.h"
#include "game/foundation/ResourcesConfig.h"

#include <algorithm>
#include <array>

namespace game {

namespace {

// Every saved number that is checked against a table, the content record or the map, with
// its lowest value, what a value below that becomes and where its highest comes from.
constexpr std::array<SavedNumberRule, 16> Rules = {{
    {SavedNumber::FreeMapIndex, "FreeInfo/Index", -1, -1, "the last free-world map"},
    {SavedNumber::HouseInside, "FreeInfo/AIMapInfos/*/HouseAINum", 0, 0, "its house's PeopleNum less its GroupNum"},
    {SavedNumber::HouseOut, "FreeInfo/AIMapInfos/*/GroupAINum", 0, 0, "its house's GroupNum"},
    {SavedNumber::CarriedPeople, "FreeInfo/AIDataList", 0, 0, "the largest capacity of CapacityData"},
    {SavedNumber::MeatStack, "DiamondAreaNum/0", 0, 0, "the meat area's capacity"},
    {SavedNumber::DiamondStack, "DiamondAreaNum/1", 0, 0, "the diamond area's capacity"},
    // -1 marks a machine paid off; any other negative amount is nothing paid.
    {SavedNumber::MachinePaid, "MachineUnlockNum/*", -1, 0, "the machine's price"},
    {SavedNumber::MachineUnlocked, "MachineUnlockIndex", -1, -1, "the last machine"},
    {SavedNumber::HatIndex, "CurrentHatIndex", 0, 0, "the last hat of HatStates"},
    // -1: no colour chosen (the skin screen's hat tab).
    {SavedNumber::ColorIndex, "CurrentColorIndex", -1, 0, "the last entry of PersonSkins"},
    {SavedNumber::NextColorIndex, "UnlockColorIndex", 0, 0, "the last entry of PersonSkins"},
    {SavedNumber::SkinIndex, "UnlockSkinIndex", 0, 0, "the last row of SkinData"},
    {SavedNumber::BossIndex, "BossIndex", 0, 0, "the boss levels the saved level has reached"},
    {SavedNumber::DNAMachineIndex, "DNAMachineIndex", 0, 0, "the last stage of MachineData"},
    {SavedNumber::DNAItemIndex, "DNAItemIndex", 0, 0, "the last entry of DNAItemIcons"},
    {SavedNumber::OfferPanelIndex, "ShowPanelIndex", -1, -1, "the last of the three offers"},
}};

constexpr bool InOrder() {
    for (size_t i = 0; i < Rules.size(); ++i)
        if (Rules[i].number != SavedNumber(i)) return false;
    return true;
}
static_assert(InOrder(), "one rule per SavedNumber, in the enum's order");

int LastIndex(size_t count) { return count == 0 ? NoHighest : int(std::min<size_t>(count, size_t(MaxSavedCount))) - 1; }

}  // namespace

const SavedNumberRule& RuleOf(SavedNumber number) { return Rules[size_t(number)]; }

bool RepairSavedNumber(SavedNumber number, int& value, int highest, const std::string& path,
                       std::vector<std::string>* problems) {
    const SavedNumberRule& rule = RuleOf(number);
    int now = value;
    if (value < rule.lowest) now = rule.below;
    else if (highest != NoHighest && value > std::max(highest, rule.lowest)) now = std::max(highest, rule.lowest);
    if (now == value) return false;
    if (problems)
        problems->push_back(path + ": " + std::to_string(value) + " is out of range; brought to " + std::to_string(now) +
                            " (" + (value > now ? std::string(rule.highest) : "it may not be below " + std::to_string(rule.lowest)) + ")");
    value = now;
    return true;
}

void RepairSavedNumbers(PlayerInfo& p, const GameConfigurations& tables, const ResourcesConfig& config,
                        std::vector<std::string>* problems) {
    // Before the map is open only the largest house of the table bounds a house's counts;
    // the house itself bounds them when its map starts (FreeModel::InitAIMaps).
    int inside = NoHighest, out = NoHighest, capacity = -1;
    for (const HouseData& h : tables.m_HouseData) {
        inside = std::max(inside, std::max(h.PeopleNum - h.GroupNum, 0));
        out = std::max(out, h.GroupNum);
    }
    for (const CapacityData& c : tables.m_CapacityData) capacity = std::max(capacity, int(std::min(c.Value, 1e6f)));
    const int lastMap = LastIndex(std::min<size_t>(config.LevelTargetNum.size(), size_t(Const::FreeMapCount)));
    const int colours = LastIndex(config.PersonSkins.size());

    // A boss level is every level whose number ends in 5; the counter rises once per boss.
    RepairSavedNumber(SavedNumber::BossIndex, p.BossIndex, (std::max(p.Level, 0) + 5) / 10, "/BossIndex", problems);
    if (p.Quality != "auto" && p.Quality != "low" && p.Quality != "high") {
        if (problems) problems->push_back("/Quality: '" + p.Quality + "' is not auto, low or high; brought to auto");
        p.Quality = "auto";
    }
    for (size_t w = 0; w < p.WorldInfos.size(); ++w) {
        WorldInfo& world = p.WorldInfos[w];
        const std::string at = "/WorldInfos/" + std::to_string(w) + "/";
        auto repair = [&](SavedNumber number, int& value, int highest) {
            RepairSavedNumber(number, value, highest, at + RuleOf(number).field, problems);
        };
        FreeInfo& free = world.FreeInfo;
        repair(SavedNumber::FreeMapIndex, free.Index, lastMap);
        for (size_t k = 0; k < free.AIMapInfos.size(); ++k) {
            const std::string house = at + "FreeInfo/AIMapInfos/" + std::to_string(k) + "/";
            RepairSavedNumber(SavedNumber::HouseInside, free.AIMapInfos[k].HouseAINum, inside, house + "HouseAINum", problems);
            RepairSavedNumber(SavedNumber::HouseOut, free.AIMapInfos[k].GroupAINum, out, house + "GroupAINum", problems);
        }
        if (capacity >= 0 && free.AIDataList.size() > size_t(capacity)) {
            int carried = int(std::min<size_t>(free.AIDataList.size(), size_t(MaxSavedCount)));
            repair(SavedNumber::CarriedPeople, carried, capacity);
            free.AIDataList.resize(size_t(carried));  // the oldest are kept, as they are delivered first
        }
        // Stacks and payments are bounded by their area and machine when the map opens; the
        // lowest already holds here, so nothing below it reaches the map.
        repair(SavedNumber::MeatStack, world.DiamondAreaNum[0], NoHighest);
        repair(SavedNumber::DiamondStack, world.DiamondAreaNum[1], NoHighest);
        for (size_t k = 0; k < world.MachineUnlockNum.size(); ++k)
            RepairSavedNumber(SavedNumber::MachinePaid, world.MachineUnlockNum[k], NoHighest,
                              at + "MachineUnlockNum/" + std::to_string(k), problems);
        repair(SavedNumber::MachineUnlocked, world.MachineUnlockIndex, int(world.MachineUnlockNum.size()) - 1);
        repair(SavedNumber::HatIndex, world.CurrentHatIndex, LastIndex(world.HatStates.size()));
        repair(SavedNumber::ColorIndex, world.CurrentColorIndex, colours);
        repair(SavedNumber::NextColorIndex, world.UnlockColorIndex, colours);
        repair(SavedNumber::SkinIndex, world.UnlockSkinIndex, LastIndex(tables.m_SkinData.size()));
        repair(SavedNumber::DNAMachineIndex, world.DNAMachineIndex, LastIndex(config.MachineData.size()));
        repair(SavedNumber::DNAItemIndex, world.DNAItemIndex, LastIndex(config.DNAItemIcons.size()));
        repair(SavedNumber::OfferPanelIndex, world.ShowPanelIndex, 2);
    }
}

}  // namespace game
