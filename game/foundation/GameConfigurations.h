// The configuration tables as plain records, filled once at start-up from the file
// GameConfigurations.bin and read-only afterwards. The records (LVData, AIData, ...) are
// generated from GameConfigurations.proto, which is the one place a column is written down;
// see that file for the meaning and the limits of each field. Level tables and m_SkinData
// are read by row position; m_HouseData and m_AIData by their Lv column (FindHouseData,
// FindAIData).
//
// The file's layout: one GameConfigurations protobuf message whose last field (15, fixed32)
// is the CRC-32 of every byte before it. ParseGameConfigurations is the one entry point for
// its bytes: it checks the checksum, decodes, and checks every table against the limits
// declared in the .proto.
#pragma once
#include "game/foundation/GameConfigurationRecords.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

struct GameConfigurations : GameConfigurationsTables {
    // First row whose Lv equals the kind, or nullptr.
    const HouseData* FindHouseData(int lv) const;
    const AIData* FindAIData(int lv) const;
};

// Decodes the file's bytes (unknown fields skipped, packed and unpacked lists accepted) after
// checking the trailing checksum, then checks the tables (ValidateGameConfigurations). On
// failure returns false with a description in error (the table, row and column where there is
// one) and leaves out untouched. Safe on any input.
bool ParseGameConfigurations(std::string_view bytes, GameConfigurations& out, std::string& error);
// Reads and parses a file; the error names the file.
bool LoadGameConfigurations(const std::string& path, GameConfigurations& out, std::string& error);
// The file's bytes for these tables (lists packed, as proto3 writes them), checksum last.
std::string SerializeGameConfigurations(const GameConfigurations& config);
// Appends the checksum field to a message's bytes (tests and tools that write by hand).
std::string SealGameConfigurations(std::string messageBytes);

// Checks the tables against the limits declared beside the schema: every float finite and
// every number within its field's (min, max); each table with at least its (rows) rows and,
// where (dense), Lv equal to the row; and the rules that span fields (a house keeps no more
// people out than it holds). Appends one line per problem, naming table, row and column
// ("LVData row 3, Value: ..."); rows count from 0.
bool ValidateGameConfigurations(const GameConfigurations& config, std::vector<std::string>& errors);

// The schema as the generic readers and writers see it, taken from the .proto's descriptors
// once: one entry per table, in field order, each with its columns in field order.
struct ConfigColumn {
    enum class Kind { Int, Float, Text, IntList, FloatList };
    std::string Name;  // the field name, which is also the column name ("Consume")
    int Number = 0;
    Kind Type = Kind::Int;
    bool HasMin = false, HasMax = false;
    double Min = 0, Max = 0;  // inclusive
};
struct ConfigTable {
    std::string Record;  // the record and the table file ("LVData" -> LVData.tsv)
    std::string Field;   // the field of GameConfigurations ("m_LVData")
    int Number = 0;
    int Rows = 0;        // fewest rows the game needs
    bool Dense = false;  // Lv must equal the row
    std::vector<ConfigColumn> Columns;
};
const std::vector<ConfigTable>& ConfigTables();
const ConfigTable* FindConfigTable(std::string_view record);
// Why a number may not stand in a column ("" when it may): not finite, or outside the
// column's limits.
std::string CheckConfigNumber(const ConfigColumn& column, double value);

}  // namespace game
