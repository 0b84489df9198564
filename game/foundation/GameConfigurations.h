// The configuration tables as plain records, filled once at start-up from the file
// GameConfigurations.bin (a protobuf message; see GameConfigurations.proto) and read-only
// afterwards. Level tables and m_SkinData are read by row position; m_HouseData and
// m_AIData by their Lv column (FindHouseData, FindAIData).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct LVData { int Lv = 0; float Value = 0; float Consume = 0; };
struct SpeedData { int Lv = 0; float Value = 0; float Consume = 0; };
struct IncomeData { int Lv = 0; float Value = 0; float Consume = 0; };
struct RangeData { int Lv = 0; float Value = 0; float Consume = 0; };
struct AttackData { int Lv = 0; float Value = 0; float Consume = 0; };
struct CapacityData { int Lv = 0; float Value = 0; float Consume = 0; };
// Value: seconds to produce one diamond; MaxCapacity: most diamonds stored; Consume: the
// diamond price of the next level.
struct DiamondMachineData { int Lv = 0; float Value = 0; int MaxCapacity = 0; float Consume = 0; };
struct LevelData { int Lv = 0; float Value = 0; };
struct SkinData { int Lv = 0; int Level = 0; int Speed = 0; float Range = 0; };
// NpcCreatTime: seconds between two people leaving; PeopleNum: people in all; GroupNum:
// most people out on the map at once.
struct HouseData { int Lv = 0; float NpcCreatTime = 0; int PeopleNum = 0; int GroupNum = 0; };

struct AIData {
    int Index = 0;  // template in ResourcesConfig.AIList
    int Lv = 0;     // the person kind
    std::string Name;
    float HP = 0;
    int MeatNum = 0;
    int PowerNum = 0;
    float MoveSpeed = 0;
    float SlowSpeed = 0;
    int AttackType = 0;
    float AttackPower = 0;
    float AttackSpeed = 0;
    float AttackRange = 0;
};

struct BossLVData {
    int Lv = 0;
    int BossIndex = 0;
    float BossHP = 0;
    int BossReward = 0;
    std::vector<float> CreatTime;
    int SoldiersNum = 0;
    int SoldierReward = 0;
    std::vector<int> SoldiersHP;
    std::vector<int> LevelProp;
    std::vector<int> RateProp;
    std::vector<int> RangeProp;
    float BossSpeed = 0;
    float EnemySpeed = 0;
    float PropSpeed = 0;
};

struct GameConfigurations {
    std::vector<AIData> m_AIData;
    std::vector<AttackData> m_AttackData;
    std::vector<BossLVData> m_BossLVData;
    std::vector<CapacityData> m_CapacityData;
    std::vector<DiamondMachineData> m_DiamondMachineData;
    std::vector<HouseData> m_HouseData;
    std::vector<IncomeData> m_IncomeData;
    std::vector<LevelData> m_LevelData;
    std::vector<LVData> m_LVData;
    std::vector<RangeData> m_RangeData;
    std::vector<SkinData> m_SkinData;
    std::vector<SpeedData> m_SpeedData;

    // First row whose Lv equals the kind, or nullptr.
    const HouseData* FindHouseData(int lv) const;
    const AIData* FindAIData(int lv) const;
};

// Parses the file's bytes (unknown fields skipped, packed and unpacked lists accepted).
// On failure returns false with a description in error and leaves out untouched.
bool ParseGameConfigurations(std::string_view bytes, GameConfigurations& out, std::string& error);
// Reads and parses a file; the error names the file.
bool LoadGameConfigurations(const std::string& path, GameConfigurations& out, std::string& error);
// The file's bytes for these tables (lists packed, as proto3 writes them).
std::string SerializeGameConfigurations(const GameConfigurations& config);

}  // namespace game
