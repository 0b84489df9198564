// The text form of the configuration tables (authoring only; the game reads the compiled
// GameConfigurations.bin). One table per file: rows are lines, cells are separated by tabs,
// lines starting with "//" and blank lines are skipped. Each row is read cell by cell in
// the order of the record's protobuf field numbers. Errors name the file, line, column and
// field, and say what was expected.
#pragma once
#include "game/foundation/GameConfigurations.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class TableTextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One row of a table; reads advance the cursor m_iPullIndex by one cell.
class DataRow {
public:
    DataRow(std::string file, int line, std::vector<std::string> cells)
        : m_File(std::move(file)), m_Line(line), m_Cells(std::move(cells)) {}

    std::string ReadString(std::string_view field);
    int ReadInt(std::string_view field);
    float ReadFloat(std::string_view field);
    std::vector<float> ReadListFloat(std::string_view field);  // comma-separated; empty cell = empty list
    std::vector<int> ReadListInt(std::string_view field);
    // Throws when cells are left over after the record's last field.
    void ExpectEnd() const;

    int Line() const { return m_Line; }
    int CellCount() const { return int(m_Cells.size()); }
    int m_iPullIndex = 0;

private:
    const std::string& Next(std::string_view field);
    [[noreturn]] void Fail(int column, std::string_view field, const std::string& problem) const;
    std::string m_File;
    int m_Line;
    std::vector<std::string> m_Cells;
};

class DataTable {
public:
    // Splits text into rows; file is used in error messages.
    static DataTable Parse(std::string_view text, const std::string& file);
    std::vector<DataRow> Rows;
};

// Builds one record from one row, reading its fields in protobuf field order.
class GameConfigurationsHelper {
public:
    static AIData GetAIData(DataRow& row);
    static AttackData GetAttackData(DataRow& row);
    static BossLVData GetBossLVData(DataRow& row);
    static CapacityData GetCapacityData(DataRow& row);
    static DiamondMachineData GetDiamondMachineData(DataRow& row);
    static HouseData GetHouseData(DataRow& row);
    static IncomeData GetIncomeData(DataRow& row);
    static LevelData GetLevelData(DataRow& row);
    static LVData GetLVData(DataRow& row);
    static RangeData GetRangeData(DataRow& row);
    static SkinData GetSkinData(DataRow& row);
    static SpeedData GetSpeedData(DataRow& row);
};

// The table files of a configuration: one "<Record>.tsv" per table (LVData.tsv, ...).
struct TableFile {
    std::string_view Record;  // "LVData"
    std::string_view Header;  // field names, tab-separated
};
const std::vector<TableFile>& TableFiles();

// Parses a table's text into its list in config; throws TableTextError.
void ReadTableText(std::string_view record, std::string_view text, const std::string& file, GameConfigurations& config);
// Reads every "<Record>.tsv" of dir. Missing or unknown files and bad cells are errors; all
// of them are collected (one line each) and false is returned when there is any.
bool ReadTableDirectory(const std::string& dir, GameConfigurations& config, std::vector<std::string>& errors);
// The text form of one table: a comment line naming the fields, then one line per row.
std::string WriteTableText(std::string_view record, const GameConfigurations& config);

// Checks the rows the game reads by position: level tables dense from 0 to the item's highest
// level with Lv equal to the row, the skin table one row longer than the highest skin, and
// kinds present for houses and people. Appends one line per problem.
bool ValidateGameConfigurations(const GameConfigurations& config, std::vector<std::string>& errors);

}  // namespace game
