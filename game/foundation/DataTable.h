// The text form of the configuration tables (authoring only; the game reads the compiled
// GameConfigurations.bin). One table per file, "<Record>.tsv": rows are lines, cells are
// separated by tabs, lines starting with "//" and blank lines are skipped. The last "//" line
// holding a tab before the first row is the header: it names the columns and must list the
// record's fields in field order (a misspelt, missing or misplaced column is refused). Each row is read cell by cell in
// field order, driven by the schema of GameConfigurations.proto, so this file names no
// column. Floats must be finite and every number within its field's limits. Errors name the
// file, line, column and field, and say what was expected.
//
// Entry points for whole texts: DataTable::Parse (text to rows, never fails) and
// ReadTableText (text to a table of the configuration, or an error).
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

// One row of a table; reads advance the cursor m_iPullIndex by one cell and throw
// TableTextError with the file, line, column and field.
class DataRow {
public:
    DataRow(std::string file, int line, std::vector<std::string> cells)
        : m_File(std::move(file)), m_Line(line), m_Cells(std::move(cells)) {}

    std::string ReadString(std::string_view field);
    int ReadInt(std::string_view field);
    float ReadFloat(std::string_view field);                    // finite only
    std::vector<float> ReadListFloat(std::string_view field);  // comma-separated; empty cell = empty list
    std::vector<int> ReadListInt(std::string_view field);
    // Throws when cells are left over after the record's last field.
    void ExpectEnd() const;
    // Refuses the cell just read.
    [[noreturn]] void Refuse(std::string_view field, const std::string& problem) const;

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
    // The cells of the header (the last "//" line with a tab before the first row) and its
    // line; empty and 0 when the table has none.
    std::vector<std::string> Header;
    int HeaderLine = 0;
};

// Builds one record from one row, reading its fields in field order and checking their limits.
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

// Parses a table's text into its list in config (the table named by record, "LVData"). On a
// bad header, cell or record name returns false with one line in error ("file:line: column n
// (Field): problem") and leaves config untouched. Safe on any input.
bool ReadTableText(std::string_view record, std::string_view text, const std::string& file, GameConfigurations& config,
                   std::string& error);
// Reads every "<Record>.tsv" of dir. Missing or unknown files and bad cells are errors; all
// of them are collected (one line each) and false is returned when there is any.
bool ReadTableDirectory(const std::string& dir, GameConfigurations& config, std::vector<std::string>& errors);
// The text form of one table: a comment line naming the columns, then one line per row.
std::string WriteTableText(std::string_view record, const GameConfigurations& config);

}  // namespace game
