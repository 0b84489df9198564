/*
 * Adds two panes to the developer inspector, which draw game data as JSON trees. The macros below
 * teach nlohmann::json to convert the table and config records. TablesPane converts once and keeps
 * the result, while SavedPane converts the live records at each draw. Both read DataContral's
 * statics and write nothing back.
 */
#include "game/GameInspectorPanes.h"

#include "engine/inspector/Inspector.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/GameConfigurations.h"
#include "game/foundation/ResourcesConfig.h"
#include "game/foundation/SaveRecords.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace game {

// These macros generate to_json and from_json, found by argument-dependent lookup, so they must
// stay in the namespace of the record types. Each listed name is both the member read and the JSON
// key shown. A field added to a record stays out of the inspector until it is listed here too.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(LVData, Lv, Value, Consume)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(SpeedData, Lv, Value, Consume)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(IncomeData, Lv, Value, Consume)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(RangeData, Lv, Value, Consume)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(AttackData, Lv, Value, Consume)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(CapacityData, Lv, Value, Consume)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(DiamondMachineData, Lv, Value, MaxCapacity, Consume)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(LevelData, Lv, Value)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(SkinData, Lv, Level, Speed, Range)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(HouseData, Lv, NpcCreatTime, PeopleNum, GroupNum)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(AIData, Index, Lv, Name, HP, MeatNum, PowerNum, MoveSpeed, SlowSpeed, AttackType,
                                   AttackPower, AttackSpeed, AttackRange)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(BossLVData, Lv, BossIndex, BossHP, BossReward, CreatTime, SoldiersNum, SoldierReward,
                                   SoldiersHP, LevelProp, RateProp, RangeProp, BossSpeed, EnemySpeed, PropSpeed)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(ResourcesConfig, Skins, PersonSkins, AIList, LevelTargetNum, PowerList, MachineData,
                                   LevelEndNum, DNAItemIcons, DNAMachineIcons, DNAMachineMaterials, HandIcons, LimbIcons,
                                   BossLevelOBJs, ColorIcons, LVMapNameList)

namespace {

// Every inner pair starts with a string, which makes nlohmann::json build an object and not an
// array. Its keys are kept sorted by character code, so the order written here is not the order
// shown: m_LVData comes before m_LevelData, because "V" sorts before "e".
nlohmann::json TablesJson(const GameConfigurations& c) {
    return {{"m_AIData", c.m_AIData},
            {"m_AttackData", c.m_AttackData},
            {"m_BossLVData", c.m_BossLVData},
            {"m_CapacityData", c.m_CapacityData},
            {"m_DiamondMachineData", c.m_DiamondMachineData},
            {"m_HouseData", c.m_HouseData},
            {"m_IncomeData", c.m_IncomeData},
            {"m_LevelData", c.m_LevelData},
            {"m_LVData", c.m_LVData},
            {"m_RangeData", c.m_RangeData},
            {"m_SkinData", c.m_SkinData},
            {"m_SpeedData", c.m_SpeedData}};
}

// The tables are read-only after start-up: their tree is made once, when first shown.
class TablesPane final : public engine::InspectorPane {
public:
    const char* Title() const override { return "Tables"; }
    void Draw(engine::InspectorUi& ui) override {
        // Null means not built yet. TablesJson returns an object, so this branch runs once and
        // fills both trees together. Later changes to the tables or the config do not appear in
        // the pane.
        if (m_Tables.is_null()) {
            m_Tables = TablesJson(DataContral::ExcleData());
            m_Config = DataContral::Config;
        }
        // Explicit iterators are used because the loop needs each table's name from key() as well
        // as its value.
        for (auto it = m_Tables.begin(); it != m_Tables.end(); ++it) ui.JsonTree(it.key(), it.value());
        ui.JsonTree("ResourcesConfig", m_Config);
    }

private:
    nlohmann::json m_Tables;
    nlohmann::json m_Config;
};

// Holds no copy: each draw converts the records again, so changes made during play show up at
// once, at the cost of a conversion per draw.
class SavedPane final : public engine::InspectorPane {
public:
    const char* Title() const override { return "Saved"; }
    void Draw(engine::InspectorUi& ui) override {
        // Either record may be absent, for instance before the save has been read. The pointer is
        // tested before it is dereferenced, and the pane then shows "not loaded" under the
        // record's name.
        if (DataContral::playerData) ui.JsonTree(PlayerInfo::ClassName, ToJson(*DataContral::playerData));
        else ui.Value(PlayerInfo::ClassName, "not loaded");
        if (DataContral::gameData) ui.JsonTree(GameData::ClassName, ToJson(*DataContral::gameData));
        else ui.Value(GameData::ClassName, "not loaded");
    }
};

}  // namespace

// The inspector takes ownership of both panes. They keep no reference to it and receive the
// drawing interface as an argument.
void AddGameInspectorPanes(engine::Inspector& inspector) {
    inspector.AddPane(std::make_unique<TablesPane>());
    inspector.AddPane(std::make_unique<SavedPane>());
}

}  // namespace game
