#include "game/foundation/DataTable.h"

#include <fmt/format.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace game {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

template <typename T>
bool ParseNumber(std::string_view text, T& out) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

std::vector<std::string_view> SplitAt(std::string_view text, char c) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t at = text.find(c, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

}  // namespace

// ---- DataRow ------------------------------------------------------------------------------

void DataRow::Fail(int column, std::string_view field, const std::string& problem) const {
    throw TableTextError(fmt::format("{}:{}: column {} ({}): {}", m_File, m_Line, column, field, problem));
}

const std::string& DataRow::Next(std::string_view field) {
    if (m_iPullIndex >= int(m_Cells.size()))
        Fail(m_iPullIndex + 1, field, fmt::format("missing; the row has only {} cells", m_Cells.size()));
    return m_Cells[size_t(m_iPullIndex++)];
}

std::string DataRow::ReadString(std::string_view field) { return std::string(Trim(Next(field))); }

int DataRow::ReadInt(std::string_view field) {
    const std::string& cell = Next(field);
    int value = 0;
    if (!ParseNumber(cell, value)) Fail(m_iPullIndex, field, fmt::format("expected an integer, found '{}'", cell));
    return value;
}

float DataRow::ReadFloat(std::string_view field) {
    const std::string& cell = Next(field);
    float value = 0;
    if (!ParseNumber(cell, value)) Fail(m_iPullIndex, field, fmt::format("expected a number, found '{}'", cell));
    return value;
}

std::vector<float> DataRow::ReadListFloat(std::string_view field) {
    const std::string& cell = Next(field);
    std::vector<float> out;
    if (Trim(cell).empty()) return out;
    for (std::string_view part : SplitAt(cell, ',')) {
        float value = 0;
        if (!ParseNumber(part, value))
            Fail(m_iPullIndex, field, fmt::format("expected comma-separated numbers, found '{}' in '{}'", part, cell));
        out.push_back(value);
    }
    return out;
}

std::vector<int> DataRow::ReadListInt(std::string_view field) {
    const std::string& cell = Next(field);
    std::vector<int> out;
    if (Trim(cell).empty()) return out;
    for (std::string_view part : SplitAt(cell, ',')) {
        int value = 0;
        if (!ParseNumber(part, value))
            Fail(m_iPullIndex, field, fmt::format("expected comma-separated integers, found '{}' in '{}'", part, cell));
        out.push_back(value);
    }
    return out;
}

void DataRow::ExpectEnd() const {
    if (m_iPullIndex < int(m_Cells.size()))
        Fail(m_iPullIndex + 1, "-", fmt::format("{} cells, but the record has only {} fields", m_Cells.size(), m_iPullIndex));
}

// ---- DataTable ----------------------------------------------------------------------------

DataTable DataTable::Parse(std::string_view text, const std::string& file) {
    DataTable table;
    int lineNumber = 0;
    for (std::string_view line : SplitAt(text, '\n')) {
        ++lineNumber;
        if (line.starts_with("//")) continue;
        line = Trim(line);
        if (line.empty() || line.starts_with("//")) continue;
        std::vector<std::string> cells;
        for (std::string_view cell : SplitAt(line, '\t')) cells.emplace_back(cell);
        table.Rows.emplace_back(file, lineNumber, std::move(cells));
    }
    return table;
}

// ---- GameConfigurationsHelper -------------------------------------------------------------

namespace {
template <typename T>
T LevelRow(DataRow& row) {
    T r;
    r.Lv = row.ReadInt("Lv");
    r.Value = row.ReadFloat("Value");
    r.Consume = row.ReadFloat("Consume");
    return r;
}
}  // namespace

AIData GameConfigurationsHelper::GetAIData(DataRow& row) {
    AIData r;
    r.Index = row.ReadInt("Index");
    r.Lv = row.ReadInt("Lv");
    r.Name = row.ReadString("Name");
    r.HP = row.ReadFloat("HP");
    r.MeatNum = row.ReadInt("MeatNum");
    r.PowerNum = row.ReadInt("PowerNum");
    r.MoveSpeed = row.ReadFloat("MoveSpeed");
    r.SlowSpeed = row.ReadFloat("SlowSpeed");
    r.AttackType = row.ReadInt("AttackType");
    r.AttackPower = row.ReadFloat("AttackPower");
    r.AttackSpeed = row.ReadFloat("AttackSpeed");
    r.AttackRange = row.ReadFloat("AttackRange");
    return r;
}

AttackData GameConfigurationsHelper::GetAttackData(DataRow& row) { return LevelRow<AttackData>(row); }

BossLVData GameConfigurationsHelper::GetBossLVData(DataRow& row) {
    BossLVData r;
    r.Lv = row.ReadInt("Lv");
    r.BossIndex = row.ReadInt("BossIndex");
    r.BossHP = row.ReadFloat("BossHP");
    r.BossReward = row.ReadInt("BossReward");
    r.CreatTime = row.ReadListFloat("CreatTime");
    r.SoldiersNum = row.ReadInt("SoldiersNum");
    r.SoldierReward = row.ReadInt("SoldierReward");
    r.SoldiersHP = row.ReadListInt("SoldiersHP");
    r.LevelProp = row.ReadListInt("LevelProp");
    r.RateProp = row.ReadListInt("RateProp");
    r.RangeProp = row.ReadListInt("RangeProp");
    r.BossSpeed = row.ReadFloat("BossSpeed");
    r.EnemySpeed = row.ReadFloat("EnemySpeed");
    r.PropSpeed = row.ReadFloat("PropSpeed");
    return r;
}

CapacityData GameConfigurationsHelper::GetCapacityData(DataRow& row) { return LevelRow<CapacityData>(row); }

DiamondMachineData GameConfigurationsHelper::GetDiamondMachineData(DataRow& row) {
    DiamondMachineData r;
    r.Lv = row.ReadInt("Lv");
    r.Value = row.ReadFloat("Value");
    r.MaxCapacity = row.ReadInt("MaxCapacity");
    r.Consume = row.ReadFloat("Consume");
    return r;
}

HouseData GameConfigurationsHelper::GetHouseData(DataRow& row) {
    HouseData r;
    r.Lv = row.ReadInt("Lv");
    r.NpcCreatTime = row.ReadFloat("NpcCreatTime");
    r.PeopleNum = row.ReadInt("PeopleNum");
    r.GroupNum = row.ReadInt("GroupNum");
    return r;
}

IncomeData GameConfigurationsHelper::GetIncomeData(DataRow& row) { return LevelRow<IncomeData>(row); }

LevelData GameConfigurationsHelper::GetLevelData(DataRow& row) {
    LevelData r;
    r.Lv = row.ReadInt("Lv");
    r.Value = row.ReadFloat("Value");
    return r;
}

LVData GameConfigurationsHelper::GetLVData(DataRow& row) { return LevelRow<LVData>(row); }
RangeData GameConfigurationsHelper::GetRangeData(DataRow& row) { return LevelRow<RangeData>(row); }

SkinData GameConfigurationsHelper::GetSkinData(DataRow& row) {
    SkinData r;
    r.Lv = row.ReadInt("Lv");
    r.Level = row.ReadInt("Level");
    r.Speed = row.ReadInt("Speed");
    r.Range = row.ReadFloat("Range");
    return r;
}

SpeedData GameConfigurationsHelper::GetSpeedData(DataRow& row) { return LevelRow<SpeedData>(row); }

// ---- Whole tables -------------------------------------------------------------------------

const std::vector<TableFile>& TableFiles() {
    static const std::vector<TableFile> files{
        {"AIData", "Index\tLv\tName\tHP\tMeatNum\tPowerNum\tMoveSpeed\tSlowSpeed\tAttackType\tAttackPower\tAttackSpeed\tAttackRange"},
        {"AttackData", "Lv\tValue\tConsume"},
        {"BossLVData", "Lv\tBossIndex\tBossHP\tBossReward\tCreatTime\tSoldiersNum\tSoldierReward\tSoldiersHP\tLevelProp\tRateProp\tRangeProp\tBossSpeed\tEnemySpeed\tPropSpeed"},
        {"CapacityData", "Lv\tValue\tConsume"},
        {"DiamondMachineData", "Lv\tValue\tMaxCapacity\tConsume"},
        {"HouseData", "Lv\tNpcCreatTime\tPeopleNum\tGroupNum"},
        {"IncomeData", "Lv\tValue\tConsume"},
        {"LevelData", "Lv\tValue"},
        {"LVData", "Lv\tValue\tConsume"},
        {"RangeData", "Lv\tValue\tConsume"},
        {"SkinData", "Lv\tLevel\tSpeed\tRange"},
        {"SpeedData", "Lv\tValue\tConsume"},
    };
    return files;
}

namespace {

template <typename T>
void ReadRows(const DataTable& table, std::vector<T>& out, T (*get)(DataRow&)) {
    out.clear();
    for (DataRow row : table.Rows) {
        out.push_back(get(row));
        row.ExpectEnd();
    }
}

std::string Num(float v) { return fmt::format("{}", v); }
std::string Num(int v) { return fmt::format("{}", v); }
template <typename T>
std::string List(const std::vector<T>& values) {
    return fmt::format("{}", fmt::join(values, ","));
}

template <typename T, typename Fn>
void WriteRows(std::string& out, const std::vector<T>& rows, Fn&& cells) {
    for (const T& r : rows) {
        std::vector<std::string> c = cells(r);
        out += fmt::format("{}\n", fmt::join(c, "\t"));
    }
}

template <typename T>
std::vector<std::string> LevelCells(const T& r) {
    return {Num(r.Lv), Num(r.Value), Num(r.Consume)};
}

}  // namespace

void ReadTableText(std::string_view record, std::string_view text, const std::string& file, GameConfigurations& c) {
    using H = GameConfigurationsHelper;
    DataTable t = DataTable::Parse(text, file);
    if (record == "AIData") ReadRows(t, c.m_AIData, &H::GetAIData);
    else if (record == "AttackData") ReadRows(t, c.m_AttackData, &H::GetAttackData);
    else if (record == "BossLVData") ReadRows(t, c.m_BossLVData, &H::GetBossLVData);
    else if (record == "CapacityData") ReadRows(t, c.m_CapacityData, &H::GetCapacityData);
    else if (record == "DiamondMachineData") ReadRows(t, c.m_DiamondMachineData, &H::GetDiamondMachineData);
    else if (record == "HouseData") ReadRows(t, c.m_HouseData, &H::GetHouseData);
    else if (record == "IncomeData") ReadRows(t, c.m_IncomeData, &H::GetIncomeData);
    else if (record == "LevelData") ReadRows(t, c.m_LevelData, &H::GetLevelData);
    else if (record == "LVData") ReadRows(t, c.m_LVData, &H::GetLVData);
    else if (record == "RangeData") ReadRows(t, c.m_RangeData, &H::GetRangeData);
    else if (record == "SkinData") ReadRows(t, c.m_SkinData, &H::GetSkinData);
    else if (record == "SpeedData") ReadRows(t, c.m_SpeedData, &H::GetSpeedData);
    else throw TableTextError(fmt::format("{}: '{}' is not a table of the configuration", file, record));
}

bool ReadTableDirectory(const std::string& dir, GameConfigurations& config, std::vector<std::string>& errors) {
    namespace fs = std::filesystem;
    size_t before = errors.size();
    std::set<std::string, std::less<>> known;
    for (const TableFile& f : TableFiles()) known.insert(std::string(f.Record) + ".tsv");
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        errors.push_back(dir + ": not a folder of table files");
        return false;
    }
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".tsv" && !known.contains(name))
            errors.push_back(entry.path().string() + ": unknown table (expected one of the configuration's record names)");
    }
    for (const TableFile& f : TableFiles()) {
        fs::path path = fs::path(dir) / (std::string(f.Record) + ".tsv");
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            errors.push_back(path.string() + ": missing table file");
            continue;
        }
        std::stringstream text;
        text << in.rdbuf();
        try {
            ReadTableText(f.Record, text.str(), path.string(), config);
        } catch (const TableTextError& e) {
            errors.push_back(e.what());
        }
    }
    return errors.size() == before;
}

std::string WriteTableText(std::string_view record, const GameConfigurations& c) {
    std::string out;
    for (const TableFile& f : TableFiles())
        if (f.Record == record) out = fmt::format("// {}\n", f.Header);
    if (record == "AIData")
        WriteRows(out, c.m_AIData, [](const AIData& r) {
            return std::vector<std::string>{Num(r.Index), Num(r.Lv), r.Name, Num(r.HP), Num(r.MeatNum), Num(r.PowerNum),
                                            Num(r.MoveSpeed), Num(r.SlowSpeed), Num(r.AttackType), Num(r.AttackPower),
                                            Num(r.AttackSpeed), Num(r.AttackRange)};
        });
    else if (record == "AttackData") WriteRows(out, c.m_AttackData, LevelCells<AttackData>);
    else if (record == "BossLVData")
        WriteRows(out, c.m_BossLVData, [](const BossLVData& r) {
            return std::vector<std::string>{Num(r.Lv), Num(r.BossIndex), Num(r.BossHP), Num(r.BossReward), List(r.CreatTime),
                                            Num(r.SoldiersNum), Num(r.SoldierReward), List(r.SoldiersHP), List(r.LevelProp),
                                            List(r.RateProp), List(r.RangeProp), Num(r.BossSpeed), Num(r.EnemySpeed),
                                            Num(r.PropSpeed)};
        });
    else if (record == "CapacityData") WriteRows(out, c.m_CapacityData, LevelCells<CapacityData>);
    else if (record == "DiamondMachineData")
        WriteRows(out, c.m_DiamondMachineData, [](const DiamondMachineData& r) {
            return std::vector<std::string>{Num(r.Lv), Num(r.Value), Num(r.MaxCapacity), Num(r.Consume)};
        });
    else if (record == "HouseData")
        WriteRows(out, c.m_HouseData, [](const HouseData& r) {
            return std::vector<std::string>{Num(r.Lv), Num(r.NpcCreatTime), Num(r.PeopleNum), Num(r.GroupNum)};
        });
    else if (record == "IncomeData") WriteRows(out, c.m_IncomeData, LevelCells<IncomeData>);
    else if (record == "LevelData")
        WriteRows(out, c.m_LevelData, [](const LevelData& r) { return std::vector<std::string>{Num(r.Lv), Num(r.Value)}; });
    else if (record == "LVData") WriteRows(out, c.m_LVData, LevelCells<LVData>);
    else if (record == "RangeData") WriteRows(out, c.m_RangeData, LevelCells<RangeData>);
    else if (record == "SkinData")
        WriteRows(out, c.m_SkinData, [](const SkinData& r) {
            return std::vector<std::string>{Num(r.Lv), Num(r.Level), Num(r.Speed), Num(r.Range)};
        });
    else if (record == "SpeedData") WriteRows(out, c.m_SpeedData, LevelCells<SpeedData>);
    return out;
}

// ---- Content rules ------------------------------------------------------------------------

namespace {
template <typename T>
void CheckDense(const std::vector<T>& rows, std::string_view name, int highest, std::vector<std::string>& errors) {
    if (int(rows.size()) < highest + 1)
        errors.push_back(fmt::format("{}: {} rows, but levels 0 to {} are read by position ({} rows needed)", name,
                                     rows.size(), highest, highest + 1));
    for (size_t k = 0; k < rows.size(); ++k)
        if (rows[k].Lv != int(k)) {
            errors.push_back(fmt::format("{}: row {} has Lv {}; rows are read by position, so Lv must equal the row", name, k, rows[k].Lv));
            break;
        }
}
}  // namespace

bool ValidateGameConfigurations(const GameConfigurations& c, std::vector<std::string>& errors) {
    size_t before = errors.size();
    CheckDense(c.m_LVData, "LVData", 110, errors);
    CheckDense(c.m_SpeedData, "SpeedData", 110, errors);
    CheckDense(c.m_IncomeData, "IncomeData", 110, errors);
    CheckDense(c.m_RangeData, "RangeData", 110, errors);
    CheckDense(c.m_AttackData, "AttackData", 20, errors);
    CheckDense(c.m_CapacityData, "CapacityData", 20, errors);
    CheckDense(c.m_DiamondMachineData, "DiamondMachineData", 10, errors);
    // Nine skins (0 to 8); the next skin's row is read too.
    CheckDense(c.m_SkinData, "SkinData", 9, errors);
    for (const DiamondMachineData& d : c.m_DiamondMachineData)
        if (d.Value <= 0 || d.MaxCapacity <= 0)
            errors.push_back(fmt::format("DiamondMachineData: row {} needs Value (seconds per diamond) and MaxCapacity above 0", d.Lv));
    for (const HouseData& h : c.m_HouseData)
        if (h.GroupNum < 0 || h.GroupNum > h.PeopleNum || h.NpcCreatTime <= 0)
            errors.push_back(fmt::format("HouseData: kind {} needs 0 <= GroupNum <= PeopleNum and NpcCreatTime above 0", h.Lv));
    if (c.m_BossLVData.empty()) errors.push_back("BossLVData: no rows; boss levels read it at the boss counter");
    if (c.m_HouseData.empty()) errors.push_back("HouseData: no rows");
    if (c.m_AIData.empty()) errors.push_back("AIData: no rows");
    return errors.size() == before;
}

}  // namespace game
