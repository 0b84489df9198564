// The saved records: plain structs with public fields and their defaults. Two roots go to
// the save store under their class names: PlayerInfo and GameData. Fill lays a stored JSON
// tree over fresh defaults so that fields added later keep their defaults in old saves:
//   - value fields (numbers, flags) always take the stored value, and the stored zero when
//     the field is missing from the tree (a missing value reads as its type's zero);
//   - lists of values replace the default list when the stored list is not empty;
//   - lists of records merge element by element (extra stored elements are appended,
//     extra default elements stay); nested records Fill recursively;
//   - a null or missing list, record, text or map keeps the default.
// A stored field of the wrong JSON type keeps its default and is reported with its path; a
// whole number beyond its field's type is brought to the type's nearest end and reported. A
// number the text cannot hold as JSON (1e999, NaN, Infinity) is read the same way for its
// field alone: a whole number saturates, a fraction keeps its default.
#pragma once
#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class BaseSaveInfo {
public:
    virtual ~BaseSaveInfo() = default;
    virtual void InitDefault() {}
};

struct BaseItemInfo : BaseSaveInfo {
    static constexpr const char* ClassName = "BaseItemInfo";
    int Rank = 0;
    int Lv = 0;
    void InitDefault() override { *this = BaseItemInfo(); }
    template <typename V> void Visit(V& v) { v("Rank", Rank); v("Lv", Lv); }
};

struct AIMapInfo : BaseSaveInfo {
    static constexpr const char* ClassName = "AIMapInfo";
    int HouseAINum = 0;  // people still inside
    int GroupAINum = 0;  // people of this house out on the map
    void InitDefault() override { *this = AIMapInfo(); }
    template <typename V> void Visit(V& v) { v("HouseAINum", HouseAINum); v("GroupAINum", GroupAINum); }
};

struct DiamondMachineInfo : BaseSaveInfo {
    static constexpr const char* ClassName = "DiamondMachineInfo";
    int DiamondNum = 0;  // diamonds stored in the machine
    void InitDefault() override { *this = DiamondMachineInfo(); }
    template <typename V> void Visit(V& v) { v("DiamondNum", DiamondNum); }
};

struct FreeInfo : BaseSaveInfo {
    static constexpr const char* ClassName = "FreeInfo";
    int Index = -1;  // the free-world map in play; -1 before the first
    std::vector<AIMapInfo> AIMapInfos;
    std::vector<int> AIDataList;  // kinds of the people carried, oldest first
    int EatAICount = 0;
    int LevelCount = 0;
    void InitDefault() override { *this = FreeInfo(); }
    template <typename V> void Visit(V& v) {
        v("Index", Index); v("AIMapInfos", AIMapInfos); v("AIDataList", AIDataList);
        v("EatAICount", EatAICount); v("LevelCount", LevelCount);
    }
};

struct WorldInfo : BaseSaveInfo {
    static constexpr const char* ClassName = "WorldInfo";
    float Money = 100;
    float Currency = 0;  // diamonds
    BaseItemInfo Level, Speed, Income, Range, Attack, Capacity, DiamondMachine;
    std::vector<bool> SkinStates = DefaultStates(true);
    std::vector<bool> HatStates = DefaultStates(true);
    std::vector<bool> SkinADStates = DefaultStates(false);
    std::vector<bool> HatADStates = DefaultStates(false);
    float UnlockProgress = 0;  // [0, 1]
    int CurrentColorIndex = 0;
    int UnlockColorIndex = 1;
    int UnlockSkinIndex = 0;
    int DiamondNum = 0;
    int CurrentHatIndex = 0;
    std::array<int, 3> MachineUnlockNum{0, 0, 0};
    int MachineUnlockIndex = -1;
    std::array<int, 2> DiamondAreaNum{0, 0};
    game::FreeInfo FreeInfo;
    DiamondMachineInfo diamondMachineInfo;
    int DNAMachineIndex = 0;
    int DNAItemIndex = 0;
    int LevelAddition = 0;
    int MaxHandIndex = 19;  // Const::InitHandIndex
    int EndNumIndex = 0;
    int ShowPanelIndex = -1;

    void InitDefault() override { *this = WorldInfo(); }
    template <typename V> void Visit(V& v) {
        v("Money", Money); v("Currency", Currency);
        v("Level", Level); v("Speed", Speed); v("Income", Income); v("Range", Range);
        v("Attack", Attack); v("Capacity", Capacity); v("DiamondMachine", DiamondMachine);
        v("SkinStates", SkinStates); v("HatStates", HatStates); v("SkinADStates", SkinADStates); v("HatADStates", HatADStates);
        v("UnlockProgress", UnlockProgress); v("CurrentColorIndex", CurrentColorIndex); v("UnlockColorIndex", UnlockColorIndex);
        v("UnlockSkinIndex", UnlockSkinIndex); v("DiamondNum", DiamondNum); v("CurrentHatIndex", CurrentHatIndex);
        v("MachineUnlockNum", MachineUnlockNum); v("MachineUnlockIndex", MachineUnlockIndex); v("DiamondAreaNum", DiamondAreaNum);
        v("FreeInfo", FreeInfo); v("diamondMachineInfo", diamondMachineInfo);
        v("DNAMachineIndex", DNAMachineIndex); v("DNAItemIndex", DNAItemIndex); v("LevelAddition", LevelAddition);
        v("MaxHandIndex", MaxHandIndex); v("EndNumIndex", EndNumIndex); v("ShowPanelIndex", ShowPanelIndex);
    }

private:
    static std::vector<bool> DefaultStates(bool firstUnlocked) {
        std::vector<bool> s(9, false);
        s[0] = firstUnlocked;
        return s;
    }
};

struct PlayerInfo : BaseSaveInfo {
    static constexpr const char* ClassName = "PlayerInfo";
    int CurrentWorldId = 1;  // 1-based position in WorldInfos
    std::vector<WorldInfo> WorldInfos = std::vector<WorldInfo>(1);
    bool ShowUpgradeTutorial = false;
    bool ShowNewPlayerTutorial = false;
    bool IsFristOrder = true;
    int Level = 0;  // run level reached, from 0
    std::map<std::string, int> EvtNum;
    bool HasMusic = true;
    bool HasVibrations = true;
    int BossIndex = 0;
    bool ShowBoss = false;
    bool BossState = false;
    int HighScore = -1;
    std::string Quality = "auto";  // graphics quality: "auto", "low" or "high" (settings panel)
    bool FreeHintShown = false;    // the free world's "drag to move" hint was dismissed once

    void InitDefault() override { *this = PlayerInfo(); }
    template <typename V> void Visit(V& v) {
        v("CurrentWorldId", CurrentWorldId); v("WorldInfos", WorldInfos);
        v("ShowUpgradeTutorial", ShowUpgradeTutorial); v("ShowNewPlayerTutorial", ShowNewPlayerTutorial);
        v("IsFristOrder", IsFristOrder); v("Level", Level); v("EvtNum", EvtNum);
        v("HasMusic", HasMusic); v("HasVibrations", HasVibrations); v("BossIndex", BossIndex);
        v("ShowBoss", ShowBoss); v("BossState", BossState); v("HighScore", HighScore);
        v("Quality", Quality); v("FreeHintShown", FreeHintShown);
    }
};

struct GameData : BaseSaveInfo {
    static constexpr const char* ClassName = "GameData";
    int GameTime = 0;        // game-clock seconds
    int64_t OfflineTime = 0; // packed local date and time when the game was last left
    int Day = -1;            // day of the year when last seen; -1 never

    void InitDefault() override { *this = GameData(); }
    template <typename V> void Visit(V& v) { v("GameTime", GameTime); v("OfflineTime", OfflineTime); v("Day", Day); }
};

// The largest saved count or index (levels, ranks, stages): far beyond play, and far enough
// below the int limit that the game's own "+ 1" steps never overflow.
constexpr int MaxSavedCount = 100'000'000;

// Brings the root's saved numbers into the ranges the game can use (levels and counters from
// 0 to MaxSavedCount, -1 only where it means "none", money finite and not negative, the
// current world one of the saved worlds). Each change is reported through problems like a
// field of the wrong type ("/Level: -5 is out of range; brought to 0").
void RepairRanges(PlayerInfo& record, std::vector<std::string>* problems);
void RepairRanges(GameData& record, std::vector<std::string>* problems);

// JSON (de)serialisation of the roots (and any record above). Fill reports fields of the
// wrong type through problems ("/WorldInfos/0/Money: expected a number"), keeping defaults.
template <typename T> nlohmann::json ToJson(const T& record);
template <typename T> void Fill(T& record, const nlohmann::json& data, std::vector<std::string>* problems = nullptr);
// Convenience for the store: text in and out. FillFromText returns false (with a reason)
// when the text is not a JSON object; the record is then left at its defaults.
template <typename T> std::string ToJsonText(const T& record);
template <typename T> bool FillFromText(T& record, std::string_view text, std::string& error, std::vector<std::string>* problems = nullptr);

}  // namespace game
