/*
 * Checks the configuration tables in their two forms, the sealed protobuf file and the
 * tab-separated text, and then the shipped content itself. The binary tests start from the shipped
 * tables, change either the records or the serialized bytes, parse the result and look at the
 * fields or the error text. The text tests feed small literal tables to the reader and match the
 * file, line, column and field in its message. The last group holds the shipped tables, resource
 * lists and skin materials to fixed sizes and loadable paths. The shipped tables come as one const
 * object shared by the whole process, so a test that needs a variation edits a copy.
 */
#include "FoundationFixture.h"
#include "engine/assets/Material.h"
#include "game/foundation/Const.h"
#include "game/foundation/DataTable.h"
#include "game/foundation/GameConfigurations.h"
#include "game/foundation/ResourcesConfig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>

using namespace game;
using testing_foundation::ContentDir;
using testing_foundation::ShippedResources;
using testing_foundation::ShippedTables;

namespace {

// ---- protobuf wire form, written by hand so the reader is checked against the format ----

struct Wire {
    // Only ever appended to. A nested record is built in a Wire of its own and then handed to the
    // outer one through Bytes(), because its length has to be known before it is written.
    std::string bytes;
    // Writes base-128 groups, lowest seven bits first, with the top bit set on each byte but the
    // last. For example 300 becomes 0xAC 0x02: the low group 0x2C with the continuation bit, then
    // 300 >> 7 = 2. Zero still produces one byte.
    void Varint(uint64_t v) {
        while (v >= 0x80) {
            // The cast keeps just the low eight bits, so the higher bits of v need no masking
            // here; the shift below brings them down in turn.
            bytes.push_back(char(v | 0x80));
            v >>= 7;
        }
        bytes.push_back(char(v));
    }
    // The wire type sits in the low three bits. Field 4 holding a float gives 4 << 3 | 5 = 37, a
    // single byte 0x25.
    void Tag(int field, int type) { Varint(uint64_t(field) << 3 | uint64_t(type)); }
    void Int(int field, int32_t v) {
        Tag(field, 0);
        // The sign is extended to 64 bits, so -5 has its top bits set and 64 bits in groups of
        // seven need ten bytes.
        Varint(uint64_t(int64_t(v)));  // negative: ten bytes
    }
    void Float(int field, float v) {
        Tag(field, 5);
        char raw[4];
        // The format stores the four bytes little-endian; copying them as they lie in memory
        // relies on a host with that byte order.
        std::memcpy(raw, &v, 4);
        bytes.append(raw, 4);
    }
    // Length-delimited form. The wire does not tell nested records, strings and packed lists
    // apart, so this one method serves all three.
    void Bytes(int field, const std::string& v) {
        Tag(field, 2);
        Varint(v.size());
        bytes += v;
    }
};

// The shipped tables' message bytes, without the checksum, for tests that add rows by hand.
std::string ShippedBody() {
    std::string sealed = SerializeGameConfigurations(ShippedTables());
    // The seal is the last five bytes: one tag byte and four bytes of checksum. Cutting them off
    // leaves a body that more fields can be appended to before SealGameConfigurations closes it
    // again.
    return sealed.substr(0, sealed.size() - 5);
}

TEST(ConfigurationFile, FieldsMapByNumberWithUnknownSkippedAndBothListForms) {
    Wire machine;  // DiamondMachineData: the price is field 4, the capacity field 3
    machine.Int(1, 11);
    machine.Float(2, 4.5f);
    machine.Int(3, 40);
    machine.Float(4, 75.0f);
    machine.Int(9, 123);  // unknown inside a record
    Wire boss;
    boss.Int(1, 7);
    Wire packed;
    // Packed elements carry no tags of their own: 10 and 20 are two bare bytes under a single tag
    // and length.
    for (int hp : {10, 20}) packed.Varint(uint64_t(hp));
    boss.Bytes(8, packed.bytes);  // SoldiersHP packed
    boss.Int(8, 30);              // ...and one more unpacked
    boss.Float(5, 1.5f);          // CreatTime unpacked
    boss.Int(9, -5);              // a negative int: ten bytes
    Wire file;                    // rows appended to the shipped tables (repeated fields merge)
    // At this level the field number picks the table: 5 is the diamond machine, 3 the boss levels,
    // 8 the level data. As the rows are appended, each one ends up last in its table, which is why
    // the checks below use back().
    file.Bytes(5, machine.bytes);
    file.Bytes(10, "ignored");  // a field number the message does not have
    file.Bytes(3, boss.bytes);
    file.Bytes(8, "");  // a LevelData row with every field absent

    GameConfigurations c;
    std::string error;
    // Sealing comes after the append so that the checksum covers the added rows; otherwise the
    // parse would be refused for the checksum and say nothing about the fields.
    ASSERT_TRUE(ParseGameConfigurations(SealGameConfigurations(ShippedBody() + file.bytes), c, error)) << error;
    // Exactly one more row: the unknown field 9 inside the record and the unknown field 10 beside
    // it must neither add rows nor stop the parse.
    ASSERT_EQ(c.m_DiamondMachineData.size(), ShippedTables().m_DiamondMachineData.size() + 1);
    const DiamondMachineData& m = c.m_DiamondMachineData.back();
    EXPECT_EQ(m.Lv, 11);
    EXPECT_FLOAT_EQ(m.Value, 4.5f);
    EXPECT_EQ(m.MaxCapacity, 40);
    EXPECT_FLOAT_EQ(m.Consume, 75.0f);
    const BossLVData& b = c.m_BossLVData.back();
    EXPECT_EQ(b.Lv, 7);
    // The packed pair and the later unpacked element join one list in wire order.
    EXPECT_EQ(b.SoldiersHP, (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(b.CreatTime, (std::vector<float>{1.5f}));
    EXPECT_EQ(b.LevelProp, (std::vector<int>{-5}));
    EXPECT_TRUE(b.RateProp.empty());
    EXPECT_EQ(b.BossHP, 0.0f);
    // A record of zero length still makes a row, with its fields at zero.
    EXPECT_EQ(c.m_LevelData.back().Lv, 0);
    EXPECT_EQ(c.m_LevelData.back().Value, 0.0f);

    // Our own writer produces what the reader reads.
    GameConfigurations again;
    ASSERT_TRUE(ParseGameConfigurations(SerializeGameConfigurations(c), again, error)) << error;
    EXPECT_EQ(again.m_BossLVData.back().SoldiersHP, b.SoldiersHP);
    EXPECT_EQ(again.m_DiamondMachineData.back().Consume, 75.0f);
}

// Every bad file is refused with the table, row and column where there is one, and the
// target keeps what it held.
TEST(ConfigurationFile, BadFilesAreRefusedNamingTableRowAndColumn) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Serializes an edited copy of the shipped tables. The writer seals the edited data with a
    // matching checksum, so the refusal must come from the check of the values and not from the
    // seal.
    auto with = [](auto change) {
        GameConfigurations c = ShippedTables();
        change(c);
        return SerializeGameConfigurations(c);
    };
    const std::string good = SerializeGameConfigurations(ShippedTables());
    // Changes one bit and does not seal again, so the contents and the checksum disagree.
    auto flipped = [&](size_t at) {
        std::string bytes = good;
        bytes[at] = char(bytes[at] ^ 0x04);
        return bytes;
    };
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    // The garbage case is sealed properly, so only the message parser can refuse it: 0x0a opens
    // field 1 as length-delimited and the next five bytes give a length of 4294967295, far past
    // the end. Flipping the tag at size - 5 hides the checksum altogether, hence a different
    // message from a flipped checksum byte. Rows are counted from 0 but list elements from 1, so
    // CreatTime[1] is reported as element 2.
    const Case cases[] = {
        {"empty", "", "the file is empty"},
        {"no checksum", ShippedBody(), "no checksum at the end"},
        {"flipped first byte", flipped(0), "does not match the contents"},
        {"flipped middle byte", flipped(good.size() / 2), "does not match the contents"},
        {"flipped checksum byte", flipped(good.size() - 1), "does not match the contents"},
        {"flipped checksum tag", flipped(good.size() - 5), "no checksum at the end"},
        {"garbage under a good checksum", SealGameConfigurations(std::string("\x0a\xff\xff\xff\xff\x0f", 6)),
         "not a valid GameConfigurations message"},
        {"table missing", with([](GameConfigurations& c) { c.m_HouseData.clear(); }), "HouseData: the table is missing or empty"},
        {"table short", with([](GameConfigurations& c) { c.m_LVData.resize(50); }),
         "LVData: 50 rows, but the game reads rows 0 to 110 by position"},
        {"nan", with([&](GameConfigurations& c) { c.m_AIData[2].MoveSpeed = nan; }), "AIData row 2, MoveSpeed: nan is not a finite number"},
        {"inf in a list", with([&](GameConfigurations& c) { c.m_BossLVData[1].CreatTime[1] = inf; }),
         "BossLVData row 1, CreatTime: element 2: inf is not a finite number"},
        {"out of range", with([](GameConfigurations& c) { c.m_SkinData[3].Range = 1000; }), "SkinData row 3, Range: 1000 is outside 0 to 100"},
        {"int out of range", with([](GameConfigurations& c) { c.m_AIData[0].AttackType = 3; }), "AIData row 0, AttackType: 3 is outside 0 to 2"},
        {"not dense", with([](GameConfigurations& c) { c.m_SpeedData[4].Lv = 5; }),
         "SpeedData row 4, Lv: 5; rows are read by position"},
        {"cross-field", with([](GameConfigurations& c) { c.m_HouseData[0].GroupNum = c.m_HouseData[0].PeopleNum + 1; }),
         "HouseData row 0, GroupNum"},
    };
    for (const Case& c : cases) {
        GameConfigurations target;
        // A marker row. After a refused parse the table must still hold exactly this one, so a
        // parser that clears or fills the target before it has checked everything fails here.
        target.m_LevelData.push_back({1, 2});
        std::string error;
        EXPECT_FALSE(ParseGameConfigurations(c.bytes, target, error)) << c.name;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(target.m_LevelData.size(), 1u) << c.name;
    }
    std::string error;
    GameConfigurations target;
    // A file that cannot be opened is reported with its path, which is all a reader of the log has
    // to go on.
    EXPECT_FALSE(LoadGameConfigurations("/nonexistent/GameConfigurations.bin", target, error));
    EXPECT_NE(error.find("/nonexistent/GameConfigurations.bin"), std::string::npos);
}

// Tries the lowest and the highest bit of each byte, the seal included. A flip in the last four
// bytes alters the stored checksum and not the contents, and must be caught just the same. The
// assertion is a fatal one, so the first miss ends the run instead of printing a line per byte.
TEST(ConfigurationFile, EveryFlippedByteIsCaught) {
    const std::string good = SerializeGameConfigurations(ShippedTables());
    for (size_t at = 0; at < good.size(); ++at)
        for (int bit : {0, 7}) {
            std::string bytes = good;
            bytes[at] = char(bytes[at] ^ (1 << bit));
            GameConfigurations c;
            std::string error;
            ASSERT_FALSE(ParseGameConfigurations(bytes, c, error)) << "byte " << at << " bit " << bit;
        }
}

#ifdef VENOM_CONFIG_BIN
// Compiled only when the build defines the path of the binary file. Comparing the serialized bytes
// covers each field the writer emits at once, and a failure usually means the binary was built
// from other text than the tables now in the content folder.
TEST(ConfigurationFile, BuiltFileHoldsExactlyTheTextTables) {
    GameConfigurations fromBin;
    std::string error;
    ASSERT_TRUE(LoadGameConfigurations(VENOM_CONFIG_BIN, fromBin, error)) << error;
    EXPECT_EQ(SerializeGameConfigurations(fromBin), SerializeGameConfigurations(ShippedTables()));
}
#endif

// ---- the text form ------------------------------------------------------------------------

TEST(TableText, CommentsAndBlankLinesMakeNoRowsAndListsSplitAtCommas) {
    DataTable t = DataTable::Parse("// a note\n// Lv\tCreatTime\n\n  \n7\t1.5,2,3.25  \n//8\t1\n", "Boss.tsv");
    ASSERT_EQ(t.Rows.size(), 1u);
    EXPECT_EQ(t.Rows[0].Line(), 5);
    EXPECT_EQ(t.Header, (std::vector<std::string>{"Lv", "CreatTime"}));
    EXPECT_EQ(t.HeaderLine, 2);
    EXPECT_EQ(t.Rows[0].ReadInt("Lv"), 7);
    EXPECT_EQ(t.Rows[0].ReadListFloat("CreatTime"), (std::vector<float>{1.5f, 2.0f, 3.25f}));
    EXPECT_EQ(t.Rows[0].m_iPullIndex, 2);
}

TEST(TableText, BadCellsAndHeadersNameFileLineColumnAndField) {
    struct Case {
        const char* record;
        const char* text;
        const char* message;
    };
    // Several rules meet here. A cell beyond the last field has no name and is shown as (-).
    // Within a list the element is counted from 1, so 5000 in '1,5000' is element 2. A header is
    // checked against the record's columns in order, so swapped names fail at the first column
    // that differs, even when no data row follows.
    const Case cases[] = {
        {"HouseData", "// x\n1\t2\t10\t3\n2\tsoon\t10\t3\n", "HouseData.tsv:3: column 2 (NpcCreatTime): expected a number, found 'soon'"},
        {"LVData", "0\t1.5\n", "LVData.tsv:1: column 3 (Consume): missing; the row has only 2 cells"},
        {"SkinData", "0\t1\t2\t0.5\t9\n", "SkinData.tsv:1: column 5 (-): 5 cells, but the record has only 4 fields"},
        {"LVData", "1.5\t1\t1\n", "LVData.tsv:1: column 1 (Lv): expected an integer, found '1.5'"},
        {"BossLVData", "5\t0\t300\t150\t2,x\t3\t5\t10\t1\t1\t1\t1\t1\t2\n",
         "BossLVData.tsv:1: column 5 (CreatTime): expected comma-separated finite numbers, found 'x' in '2,x'"},
        {"DiamondMachineData", "0\t10\t20.5\t5\n", "column 3 (MaxCapacity): expected an integer, found '20.5'"},
        {"Nonsense", "1\n", "'Nonsense' is not a table of the configuration"},
        // Non-finite and out-of-range numbers.
        {"AIData", "0\t1\tWalker\t20\t2\t2\tnan\t1\t0\t0\t0\t0\n", "AIData.tsv:1: column 7 (MoveSpeed): expected a finite number, found 'nan'"},
        {"SpeedData", "0\t-inf\t45\n", "SpeedData.tsv:1: column 2 (Value): expected a finite number, found '-inf'"},
        {"BossLVData", "5\t0\t300\t150\t2,inf\t3\t5\t10\t1\t1\t1\t1\t1\t2\n",
         "BossLVData.tsv:1: column 5 (CreatTime): expected comma-separated finite numbers, found 'inf' in '2,inf'"},
        {"BossLVData", "5\t0\t300\t150\t2\t3\t5\t10\t1\t1\t1\t1\t1\t200\n", "BossLVData.tsv:1: column 14 (PropSpeed): 200 is outside 0 to 100"},
        {"SkinData", "0\t0\t-1\t0\n", "SkinData.tsv:1: column 3 (Speed): -1 is outside 0 to 1000"},
        {"BossLVData", "5\t0\t300\t150\t2\t3\t5\t10\t1\t1\t1,5000\t1\t1\t2\n",
         "BossLVData.tsv:1: column 11 (RangeProp): element 2: 5000 is outside -1000 to 1000"},
        // The header line names the columns.
        {"LVData", "// note\n// Lv\tValeu\tConsume\n0\t1\t1\n",
         "LVData.tsv:2: column 2 (Value): the header names it 'Valeu'; LVData's columns are Lv, Value, Consume"},
        {"LVData", "// Lv\tConsume\tValue\n", "LVData.tsv:1: column 2 (Value): the header names it 'Consume'"},
        {"LVData", "// Lv\tValue\n0\t1\t1\n", "LVData.tsv:1: the header names 2 columns; LVData's columns are Lv, Value, Consume"},
    };
    for (const Case& c : cases) {
        GameConfigurations config;
        // A marker row again. Many cases read LVData itself, so a failed read that cleared or
        // extended the table would change its size.
        config.m_LVData.push_back({});
        std::string error;
        // The file name passed here serves the message only; the rows come from the text argument.
        EXPECT_FALSE(ReadTableText(c.record, c.text, std::string(c.record) + ".tsv", config, error)) << c.record << ": " << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(config.m_LVData.size(), 1u);
    }
}

// Goes over ConfigTables() and not a list of its own, so a table added there is covered without a
// change here.
TEST(TableText, WrittenTextReadsBackToTheSameTables) {
    GameConfigurations back;
    for (const ConfigTable& t : ConfigTables()) {
        std::string error;
        // All tables are read into the same object, one call each, so a read must leave the tables
        // filled by earlier calls alone.
        EXPECT_TRUE(ReadTableText(t.Record, WriteTableText(t.Record, ShippedTables()), t.Record + ".tsv", back, error)) << error;
    }
    // Equal bytes mean equal floats, so the written text has to carry enough digits to restore
    // each value exactly.
    EXPECT_EQ(SerializeGameConfigurations(back), SerializeGameConfigurations(ShippedTables()));
}

TEST(TableText, DirectoryReportsMissingAndUnknownFiles) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("venom_tables_" + std::to_string(::getpid()));
    // Leftovers from an interrupted run would add to the error count checked below.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The name differs from LVData.tsv in one letter's case only. It must count as unknown and
    // LVData as missing, which gives one error per table plus one. The stream is a temporary, so
    // the file is closed before the directory is read.
    std::ofstream(dir / "LVdata.tsv") << "0\t1\t1\n";
    GameConfigurations c;
    std::vector<std::string> errors;
    EXPECT_FALSE(ReadTableDirectory(dir.string(), c, errors));
    EXPECT_EQ(errors.size(), ConfigTables().size() + 1);  // every table missing, one unknown
    // Unknown files are reported ahead of missing ones, so the position in the list matters here.
    EXPECT_NE(errors[0].find("LVdata.tsv: unknown table"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("AIData.tsv: missing table file"), std::string::npos) << errors[1];
    fs::remove_all(dir);
}

// ---- shipped content ----------------------------------------------------------------------

TEST(ShippedContent, TablesHoldEveryRowTheGameReads) {
    const GameConfigurations& c = ShippedTables();
    std::vector<std::string> errors;
    EXPECT_TRUE(ValidateGameConfigurations(c, errors));
    for (const auto& e : errors) ADD_FAILURE() << e;
    // Levels start at 0, so a table holds one row more than its top level: 111 rows reach level
    // 110, 21 reach level 20 and 11 reach level 10.
    EXPECT_EQ(c.m_LVData.size(), 111u);
    EXPECT_EQ(c.m_AttackData.size(), 21u);
    EXPECT_EQ(c.m_DiamondMachineData.size(), 11u);
    EXPECT_EQ(c.m_SkinData.size(), 10u);
    EXPECT_GE(c.m_BossLVData.size(), 10u);
    for (int kind = 1; kind <= 7; ++kind) {
        EXPECT_NE(c.FindHouseData(kind), nullptr) << "house kind " << kind;
        EXPECT_NE(c.FindAIData(kind), nullptr) << "person kind " << kind;
    }
    // Prices grow with level and income keeps pace: one level of each of the four run upgrades
    // costs a similar number of runs of the income bonus alone (about 7 to 12) all along the curve.
    for (size_t k = 1; k < c.m_LVData.size(); ++k) {
        EXPECT_GE(c.m_LVData[k].Consume, c.m_LVData[k - 1].Consume);
        EXPECT_GE(c.m_IncomeData[k].Value, c.m_IncomeData[k - 1].Value);
        float round = c.m_LVData[k].Consume + c.m_SpeedData[k].Consume + c.m_IncomeData[k].Consume + c.m_RangeData[k].Consume;
        // For example, four prices that add up to 400 against an income value of 40 give 10 runs.
        // The limits of 1 and 14 leave some room around the intended band, so small price changes
        // pass.
        float runs = round / c.m_IncomeData[k].Value;
        EXPECT_GT(runs, 1.0f) << k;
        EXPECT_LT(runs, 14.0f) << k;
    }
}

TEST(ShippedContent, ResourcesConfigHasTheListsTheGameIndexes) {
    const ResourcesConfig& r = ShippedResources();
    EXPECT_GE(r.LVMapNameList.size(), 41u);
    // Levels 1 to 41 each meet their own track; the boss map stands at levels 6, 16, 26, 36.
    std::set<std::string> runMaps;
    // The second condition keeps a list that is too short from being read past its end; the size
    // check above has already reported it.
    for (size_t i = 0; i < 41 && i < r.LVMapNameList.size(); ++i) {
        const std::string& name = r.LVMapNameList[i];
        // Compares two truth values, so it fails both when a boss level has another map and when a
        // boss map stands anywhere else. With i from 0, the remainder 5 picks entries 6, 16, 26
        // and 36.
        EXPECT_EQ(name == "Boss", i % 10 == 5) << "entry " << i + 1 << ": " << name;
        if (name != "Boss") {
            EXPECT_TRUE(runMaps.insert(name).second) << name << " is used twice";
        }
    }
    EXPECT_EQ(r.LevelTargetNum.size(), 7u);
    EXPECT_EQ(r.PowerList.size(), 20u);
    EXPECT_GE(r.MachineData.size(), 2u);
    EXPECT_FALSE(r.LevelEndNum.empty());
    EXPECT_EQ(r.HandIcons.size(), 20u);
    EXPECT_EQ(r.BossLevelOBJs.size(), 5u);
    // These lists run in parallel: an entry added to MachineData needs an icon, and a row added to
    // AIData needs an entry in AIList.
    EXPECT_EQ(r.DNAMachineIcons.size(), r.MachineData.size());
    EXPECT_EQ(r.AIList.size(), ShippedTables().m_AIData.size());
}

// Checks lengths only, so the test need not repeat the identifiers; replacing one by another of
// the same length passes. The values land in static members of Const and outlive the test.
TEST(ShippedContent, AdIdentifiersComeFromTheSettingsFile) {
    std::string error;
    ASSERT_TRUE(Const::LoadAdSettings(ContentDir() + "/settings/ads.json", error)) << error;
    EXPECT_EQ(Const::MediationAppToken.size(), 86u);
    EXPECT_EQ(Const::RewardedVideoID.size(), 16u);
}

TEST(ResourcesConfigText, ErrorsNameTheJsonPath) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Positions in a JSON path count from 0, unlike the columns of the text tables, so
    // /PowerList/2 is the third element. Text that does not parse has no path and is reported by
    // line and column. That explains the two large numbers: 1e999 overflows in the JSON parser
    // itself, while 1e300 is valid JSON and is refused later because it does not fit a float.
    const Case cases[] = {
        {R"({"PowerList": [1, 2, "three"]})", "rc.json: /PowerList/2: expected an integer"},
        {R"({"MachineData": [[1, 2, 3], [4, 5]]})", "rc.json: /MachineData/1: expected a list of three integers"},
        {R"({"LevelEndNum": ["10,20", "10,x"]})", "rc.json: /LevelEndNum/1: 'x' is not an integer"},
        {R"({"Skinz": []})", "rc.json: /Skinz: unknown field"},
        {R"({"Skins": "Materials/One"})", "rc.json: /Skins: expected a list"},
        {R"({"Skins": [)", "rc.json: line 1, column 12: not valid JSON"},
        {R"({"OfflineRateFactor": 1e999})", "rc.json: line 1, column 23: not valid JSON: number overflow parsing '1e999'"},
        {R"({"OfflineRateFactor": 1e300})", "rc.json: /OfflineRateFactor: expected a number within a float's range"},
        {R"({"PowerList": [18446744073709551615]})", "rc.json: /PowerList/0: integer out of the 32-bit range"},
        {R"({"LVMapNameList": ["Map1", "../../etc/x"]})", "rc.json: /LVMapNameList/1: the name '../../etc/x' leaves the content folder"},
    };
    for (const Case& c : cases) {
        ResourcesConfig r;
        std::string error;
        EXPECT_FALSE(ParseResourcesConfig(c.text, "rc.json", r, error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace

TEST(ShippedContent, EverySkinMaterialTheConfigNamesExists) {
    engine::Resources resources;
    resources.SetContentRoot(ContentDir());
    const ResourcesConfig& r = ShippedResources();
    // Without this an empty list would let the loop below pass with no skin checked.
    ASSERT_FALSE(r.Skins.empty());
    for (const auto* list : {&r.Skins, &r.PersonSkins})
        for (const std::string& path : *list) {
            // A new error list for each path, so one skin that fails cannot influence the next.
            engine::ContentErrors errors;
            EXPECT_TRUE(resources.Load<engine::Material>(path, errors)) << path;
        }
}
