/*
 * Turns tab-separated text into typed configuration records and back, with the schema deciding the
 * column order and the number limits. Parse splits a text into DataRow objects, CheckHeader
 * compares the column names, and ReadRecord then walks a record's fields with a CellReader that
 * pulls one cell per field. Because the row's cursor and the reader's column index advance
 * together, cells must be read in field order from a fresh row. Problems in the text travel as
 * TableTextError up to ReadTableText, which turns them into a message and a false result.
 */
#include "game/foundation/DataTable.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace game {

namespace {

// Strips spaces, tabs and carriage returns from both ends, so lines ending in CR LF read the same
// as lines ending in LF. The result is a view into the caller's text and lives no longer than that
// text.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Succeeds only when the whole trimmed text is one number of type T: "12" passes as an int, while
// "12x", "1.5" and an empty text fail. A value too large for T fails too, through the error code.
template <typename T>
bool ParseNumber(std::string_view text, T& out) {
    text = Trim(text);
    // from_chars does not accept a leading plus sign, so it is dropped here to let "+5" read as 5.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Keeps empty parts and returns at least one part: "1,,2" gives "1", "" and "2", and an empty text
// gives one empty part. The parts are views into text.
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

// Hands out the cell under the cursor and moves past it. Afterwards m_iPullIndex equals the
// one-based number of the cell just read, which is why the readers pass it to Fail unchanged,
// while the checks for a missing or surplus cell add 1.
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
    // from_chars accepts "inf" and "nan" as floating-point text, so parsing alone would let them
    // through.
    if (!std::isfinite(value)) Fail(m_iPullIndex, field, fmt::format("expected a finite number, found '{}'", cell));
    return value;
}

std::vector<float> DataRow::ReadListFloat(std::string_view field) {
    const std::string& cell = Next(field);
    std::vector<float> out;
    // Without this return an empty cell would split into one empty part and be refused as a bad
    // number. An empty part inside a list, as in "1,,2", is still refused.
    if (Trim(cell).empty()) return out;
    for (std::string_view part : SplitAt(cell, ',')) {
        float value = 0;
        if (!ParseNumber(part, value) || !std::isfinite(value))
            Fail(m_iPullIndex, field, fmt::format("expected comma-separated finite numbers, found '{}' in '{}'", part, cell));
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

void DataRow::Refuse(std::string_view field, const std::string& problem) const { Fail(m_iPullIndex, field, problem); }

// Call this after the record's last field. With 5 cells and 3 fields read, the error points at
// column 4, the first surplus cell.
void DataRow::ExpectEnd() const {
    if (m_iPullIndex < int(m_Cells.size()))
        Fail(m_iPullIndex + 1, "-", fmt::format("{} cells, but the record has only {} fields", m_Cells.size(), m_iPullIndex));
}

// ---- DataTable ----------------------------------------------------------------------------

DataTable DataTable::Parse(std::string_view text, const std::string& file) {
    DataTable table;
    int lineNumber = 0;
    for (std::string_view line : SplitAt(text, '\n')) {
        // Blank and comment lines are counted too, so the numbers in error messages match the text
        // as an editor shows it.
        ++lineNumber;
        bool comment = line.starts_with("//");
        line = Trim(line);
        comment = comment || line.starts_with("//");
        if (comment && table.Rows.empty() && line.find('\t') != std::string_view::npos) {
            // A later comment line with a tab replaces an earlier one, so free-form notes may
            // stand above the header. Once a row has been stored, comment lines no longer touch
            // it.
            table.Header.clear();
            for (std::string_view name : SplitAt(Trim(line.substr(2)), '\t')) table.Header.emplace_back(Trim(name));
            table.HeaderLine = lineNumber;
        }
        if (line.empty() || comment) continue;
        std::vector<std::string> cells;
        // The cells are copied into strings because the rows outlive the views into text.
        for (std::string_view cell : SplitAt(line, '\t')) cells.emplace_back(cell);
        table.Rows.emplace_back(file, lineNumber, std::move(cells));
    }
    return table;
}

// ---- records, driven by the schema --------------------------------------------------------

namespace {

// Reads a row's cells into a record in field order, checking each number against its column.
struct CellReader {
    DataRow& row;
    const ConfigTable& table;
    // Index into table.Columns of the field being read. Each overload advances it only after its
    // check, since Name and Check both refer to the current column.
    size_t column = 0;

    const std::string& Name() const { return table.Columns[column].Name; }
    // An element of 0 means the cell holds a single number. List entries count from 1, so a bad
    // third entry is reported as "element 3: ...".
    void Check(double v, size_t element = 0) const {
        std::string why = CheckConfigNumber(table.Columns[column], v);
        if (why.empty()) return;
        row.Refuse(Name(), element == 0 ? why : fmt::format("element {}: {}", element, why));
    }
    template <typename T> void CheckList(const std::vector<T>& list) const {
        for (size_t i = 0; i < list.size(); ++i) Check(double(list[i]), i + 1);
    }
    // One overload per kind of member the records hold; each reads one cell.
    void operator()(int, int& v) {
        v = row.ReadInt(Name());
        Check(v);
        ++column;
    }
    void operator()(int, float& v) {
        v = row.ReadFloat(Name());
        Check(v);
        ++column;
    }
    void operator()(int, std::string& v) {
        v = row.ReadString(Name());
        ++column;
    }
    void operator()(int, std::vector<int>& v) {
        v = row.ReadListInt(Name());
        CheckList(v);
        ++column;
    }
    void operator()(int, std::vector<float>& v) {
        v = row.ReadListFloat(Name());
        CheckList(v);
        ++column;
    }
};

// The record's own Fields function sets the order in which cells are consumed. Record::MessageName
// must name a table of the schema, because the lookup result is dereferenced without a test.
// Surplus cells are left for the caller to detect with ExpectEnd.
template <typename Record> Record ReadRecord(DataRow& row) {
    Record r;
    Record::Fields(r, CellReader{row, *FindConfigTable(Record::MessageName)});
    return r;
}

std::string Cell(int v) { return fmt::format("{}", v); }
// With no precision given, fmt writes the shortest digits that read back as the same float.
std::string Cell(float v) { return fmt::format("{}", v); }
std::string Cell(const std::string& v) { return v; }
// Joins with the comma the list readers split on: 1, 2 and 3 become "1,2,3", and an empty list
// becomes an empty cell.
template <typename T> std::string Cell(const std::vector<T>& values) { return fmt::format("{}", fmt::join(values, ",")); }

void CheckHeader(const DataTable& t, const ConfigTable& table, const std::string& file) {
    // A header is optional: line numbers start at 1, so 0 means that none was found.
    if (t.HeaderLine == 0) return;
    std::vector<std::string> names;
    for (const ConfigColumn& c : table.Columns) names.push_back(c.Name);
    const std::string expected = fmt::format("{}", fmt::join(names, ", "));
    // Names are compared before the counts so that the message can point at the first wrong
    // column. For columns A, B, C, a header "A, C" fails at column 2, while "A, B" passes this
    // loop and fails on the count below.
    for (size_t i = 0; i < t.Header.size() && i < names.size(); ++i)
        if (t.Header[i] != names[i])
            throw TableTextError(fmt::format("{}:{}: column {} ({}): the header names it '{}'; {}'s columns are {}", file,
                                             t.HeaderLine, i + 1, names[i], t.Header[i], table.Record, expected));
    if (t.Header.size() != names.size())
        throw TableTextError(fmt::format("{}:{}: the header names {} columns; {}'s columns are {}", file, t.HeaderLine,
                                         t.Header.size(), table.Record, expected));
}

}  // namespace

// These wrappers read one record from the row's cursor and do not call ExpectEnd, so a caller that
// wants surplus cells refused must do so itself.
AIData GameConfigurationsHelper::GetAIData(DataRow& row) { return ReadRecord<AIData>(row); }
AttackData GameConfigurationsHelper::GetAttackData(DataRow& row) { return ReadRecord<AttackData>(row); }
BossLVData GameConfigurationsHelper::GetBossLVData(DataRow& row) { return ReadRecord<BossLVData>(row); }
CapacityData GameConfigurationsHelper::GetCapacityData(DataRow& row) { return ReadRecord<CapacityData>(row); }
DiamondMachineData GameConfigurationsHelper::GetDiamondMachineData(DataRow& row) { return ReadRecord<DiamondMachineData>(row); }
HouseData GameConfigurationsHelper::GetHouseData(DataRow& row) { return ReadRecord<HouseData>(row); }
IncomeData GameConfigurationsHelper::GetIncomeData(DataRow& row) { return ReadRecord<IncomeData>(row); }
LevelData GameConfigurationsHelper::GetLevelData(DataRow& row) { return ReadRecord<LevelData>(row); }
LVData GameConfigurationsHelper::GetLVData(DataRow& row) { return ReadRecord<LVData>(row); }
RangeData GameConfigurationsHelper::GetRangeData(DataRow& row) { return ReadRecord<RangeData>(row); }
SkinData GameConfigurationsHelper::GetSkinData(DataRow& row) { return ReadRecord<SkinData>(row); }
SpeedData GameConfigurationsHelper::GetSpeedData(DataRow& row) { return ReadRecord<SpeedData>(row); }

// ---- whole tables -------------------------------------------------------------------------

bool ReadTableText(std::string_view record, std::string_view text, const std::string& file, GameConfigurations& config,
                   std::string& error) {
    const ConfigTable* table = FindConfigTable(record);
    if (table == nullptr) {
        error = fmt::format("{}: '{}' is not a table of the configuration", file, record);
        return false;
    }
    try {
        DataTable t = DataTable::Parse(text, file);
        CheckHeader(t, *table, file);
        // Fields visits the configuration's lists, each with its table number. The generic lambda
        // is compiled for every list type, but only the list whose number matches is parsed.
        GameConfigurationsTables::Fields(config, [&](int number, auto& rows) {
            if (number != table->Number) return;
            using Record = typename std::decay_t<decltype(rows)>::value_type;
            // Rows are gathered in a local list first. If a later row throws, the list in config
            // still holds its old contents.
            std::vector<Record> read;
            read.reserve(t.Rows.size());
            for (DataRow& row : t.Rows) {
                read.push_back(ReadRecord<Record>(row));
                row.ExpectEnd();
            }
            // Replaces the previous rows rather than adding to them, so reading the same table
            // twice does not duplicate it.
            rows = std::move(read);
        });
    } catch (const TableTextError& e) {
        error = e.what();
        return false;
    }
    return true;
}

bool ReadTableDirectory(const std::string& dir, GameConfigurations& config, std::vector<std::string>& errors) {
    namespace fs = std::filesystem;
    // The caller's list may already hold errors, so success is judged by whether this call added
    // more.
    size_t before = errors.size();
    std::set<std::string, std::less<>> known;
    for (const ConfigTable& t : ConfigTables()) known.insert(t.Record + ".tsv");
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        errors.push_back(dir + ": not a folder of table files");
        return false;
    }
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        std::string name = entry.path().filename().string();
        // Only names ending in ".tsv" are questioned; other files in the folder are ignored.
        if (entry.path().extension() == ".tsv" && !known.contains(name))
            errors.push_back(entry.path().string() + ": unknown table (expected one of the configuration's record names)");
    }
    for (const ConfigTable& t : ConfigTables()) {
        fs::path path = fs::path(dir) / (t.Record + ".tsv");
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            errors.push_back(path.string() + ": missing table file");
            continue;
        }
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        // Each table is stored as soon as it parses, and a failure does not stop the loop. After a
        // false result config can therefore hold a mix of new and old tables. An empty file counts
        // as a table without rows.
        if (!ReadTableText(t.Record, text.str(), path.string(), config, error)) errors.push_back(error);
    }
    return errors.size() == before;
}

std::string WriteTableText(std::string_view record, const GameConfigurations& config) {
    const ConfigTable* table = FindConfigTable(record);
    if (table == nullptr) return "";
    std::vector<std::string> names;
    for (const ConfigColumn& c : table->Columns) names.push_back(c.Name);
    // Writes the names in schema order behind "//", the form Parse takes as a header when there
    // are at least two columns and thus a tab.
    std::string out = fmt::format("// {}\n", fmt::join(names, "\t"));
    GameConfigurationsTables::Fields(config, [&](int number, const auto& rows) {
        if (number != table->Number) return;
        for (const auto& row : rows) {
            std::vector<std::string> cells;
            // Uses the same field walk as reading, so the cells come out in the order CellReader
            // expects them.
            std::decay_t<decltype(row)>::Fields(row, [&](int, const auto& member) { cells.push_back(Cell(member)); });
            out += fmt::format("{}\n", fmt::join(cells, "\t"));
        }
    });
    return out;
}

}  // namespace game
