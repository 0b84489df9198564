/*
 * Checks how the player's records turn into JSON and back, what takes the place of stored data
 * that is absent, mistyped or out of range, and how the data hub loads and saves the records
 * through a key-value store. The first tests call Fill and ToJson directly. The store tests put
 * text into an in-memory store, call Boot() and look at the records, the log and the copies kept
 * under "PlayerInfo.damaged". The hub's members are static, so the order of resetting, attaching
 * the store and booting matters. A test that boots again first drops the player model, which
 * points into the record about to be replaced.
 */
#include "FoundationFixture.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/SaveRecords.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>

using namespace game;
using nlohmann::json;
using testing_foundation::ShippedTables;

namespace {

// The problems list may be null; faults are then not handed back, but the defaults still apply.
PlayerInfo FilledFrom(const json& stored, std::vector<std::string>* problems = nullptr) {
    PlayerInfo p;
    p.Level = 99;  // Fill starts from defaults, not from what was there
    Fill(p, stored, problems);
    return p;
}

// Pins the starting values of a new player. Several are -1 or 1 and not zero, which is what lets
// later tests tell a default from a field that was read as zero.
TEST(SaveRecords, DefaultsMatchTheRecordTables) {
    PlayerInfo p;
    ASSERT_EQ(p.WorldInfos.size(), 1u);
    const WorldInfo& w = p.WorldInfos[0];
    EXPECT_EQ(p.CurrentWorldId, 1);
    EXPECT_EQ(p.HighScore, -1);
    EXPECT_TRUE(p.IsFristOrder && p.HasMusic && p.HasVibrations);
    EXPECT_EQ(w.Money, 100.0f);
    EXPECT_EQ(w.SkinStates, (std::vector<bool>{true, false, false, false, false, false, false, false, false}));
    EXPECT_EQ(w.HatADStates, std::vector<bool>(9, false));
    EXPECT_EQ(w.UnlockColorIndex, 1);
    EXPECT_EQ(w.MachineUnlockIndex, -1);
    EXPECT_EQ(w.MaxHandIndex, 19);
    EXPECT_EQ(w.ShowPanelIndex, -1);
    EXPECT_EQ(w.FreeInfo.Index, -1);
    EXPECT_EQ(GameData().Day, -1);
}

TEST(SaveRecords, WriteThenFillGivesTheSameRecord) {
    // The values differ from the defaults, and the skin list is longer than the default nine, so a
    // field that is not written or not read shows up as a difference in the text.
    PlayerInfo p;
    p.Level = 12;
    p.EvtNum["level_start"] = 3;
    WorldInfo& w = p.WorldInfos[0];
    w.Money = 1234.5f;
    w.Speed.Lv = 40;
    w.SkinStates = std::vector<bool>(12, true);
    w.MachineUnlockNum = {1, 2, 3};
    w.FreeInfo.AIMapInfos.resize(2);
    w.FreeInfo.AIMapInfos[1].GroupAINum = 4;
    w.FreeInfo.AIDataList = {3, 1};
    GameData g;
    // Takes 60 bits, so it neither fits a 32-bit integer nor lies in the range where a double can
    // hold each whole number.
    g.OfflineTime = 638400000000000000;
    PlayerInfo back;
    GameData gBack;
    Fill(back, ToJson(p));
    Fill(gBack, ToJson(g));
    EXPECT_EQ(ToJsonText(back), ToJsonText(p));
    EXPECT_EQ(gBack.OfflineTime, g.OfflineTime);  // 64-bit survives JSON
}

TEST(SaveRecords, ValueFieldsMissingFromAnOldSaveTakeTheStoredZero) {
    // Starts from a complete default record and removes single keys, so nothing but the missing
    // fields can cause the result.
    json old = ToJson(PlayerInfo());
    old.erase("HighScore");
    old.erase("HasMusic");
    old["WorldInfos"][0].erase("UnlockColorIndex");
    PlayerInfo p = FilledFrom(old);
    EXPECT_EQ(p.HighScore, 0);  // not the default -1
    EXPECT_FALSE(p.HasMusic);
    // The default is 1, so 0 shows that the absent number was read as zero.
    EXPECT_EQ(p.WorldInfos[0].UnlockColorIndex, 0);
    EXPECT_EQ(p.Level, 0);
}

TEST(SaveRecords, ValueListsReplaceWholeUnlessEmptyOrNull) {
    struct Case {
        json stored;
        size_t size;
        bool first;
        bool last;
    };
    // The default list is one true followed by eight false, so size, first and last element
    // together tell the outcomes apart. The three-element case rules out merging, which would have
    // left nine elements.
    const Case cases[] = {
        {json::array(), 9, true, false},                                           // empty keeps the default
        {nullptr, 9, true, false},                                                 // null keeps the default
        {json(std::vector<bool>(9, true)), 9, true, true},                         // replaces
        {json{false, true, true}, 3, false, true},                                 // shorter replaces too
        {json(std::vector<bool>(12, true)), 12, true, true},                       // longer replaces
    };
    for (const Case& c : cases) {
        json stored = ToJson(PlayerInfo());
        stored["WorldInfos"][0]["SkinStates"] = c.stored;
        const PlayerInfo p = FilledFrom(stored);
        const std::vector<bool>& skins = p.WorldInfos[0].SkinStates;
        // Fatal on purpose: front() and back() below need a list that is not empty.
        ASSERT_EQ(skins.size(), c.size) << c.stored;
        EXPECT_EQ(skins.front(), c.first) << c.stored;
        EXPECT_EQ(skins.back(), c.last) << c.stored;
    }
}

TEST(SaveRecords, RecordListsMergeElementByElement) {
    json stored = ToJson(PlayerInfo());
    // json::array keeps the outer braces a list, while each inner pair of key and value becomes an
    // object. The empty object at the end must still produce an element, which gives three houses.
    stored["WorldInfos"][0]["FreeInfo"]["AIMapInfos"] = json::array({{{"HouseAINum", 5}}, {{"GroupAINum", 2}}, json::object()});
    // A second stored world is appended with defaults for what it lacks.
    stored["WorldInfos"].push_back({{"Money", 7}});
    PlayerInfo p = FilledFrom(stored);
    const auto& houses = p.WorldInfos[0].FreeInfo.AIMapInfos;
    ASSERT_EQ(houses.size(), 3u);
    EXPECT_EQ(houses[0].HouseAINum, 5);
    EXPECT_EQ(houses[0].GroupAINum, 0);
    EXPECT_EQ(houses[1].GroupAINum, 2);
    ASSERT_EQ(p.WorldInfos.size(), 2u);
    EXPECT_EQ(p.WorldInfos[1].Money, 7.0f);
    EXPECT_EQ(p.WorldInfos[1].SkinStates.size(), 9u);  // nested defaults
    // FreeInfo is absent as a whole here and keeps its defaults, -1 for the index. That differs
    // from a single number missing inside a record that is present, which reads as zero.
    EXPECT_EQ(p.WorldInfos[1].FreeInfo.Index, -1);
}

TEST(SaveRecords, WrongTypesKeepDefaultsAndAreReported) {
    json stored = ToJson(PlayerInfo());
    stored["WorldInfos"][0]["Money"] = "lots";
    stored["WorldInfos"][0]["MachineUnlockNum"] = {4};  // short array: the rest keep defaults
    stored["EvtNum"] = 5;
    std::vector<std::string> problems;
    PlayerInfo p = FilledFrom(stored, &problems);
    EXPECT_EQ(p.WorldInfos[0].Money, 100.0f);
    EXPECT_EQ(p.WorldInfos[0].MachineUnlockNum, (std::array<int, 3>{4, 0, 0}));
    // Two problems for three odd values: the text in Money and the number in EvtNum are reported,
    // while the short array is accepted without a word.
    ASSERT_EQ(problems.size(), 2u);
    // The path has the form of a JSON pointer, with list positions counted from 0.
    EXPECT_NE(problems[0].find("/WorldInfos/0/Money: expected a number"), std::string::npos) << problems[0];
}

TEST(SaveRecords, GraphicsQualityIsSavedAndReadBack) {
    PlayerInfo p;
    EXPECT_EQ("auto", p.Quality);
    p.Quality = "low";
    PlayerInfo back;
    std::string error;
    ASSERT_TRUE(FillFromText(back, ToJsonText(p), error)) << error;
    EXPECT_EQ("low", back.Quality);

    // A save from before the setting existed reads as auto; a wrong type is reported.
    json old = ToJson(PlayerInfo());
    // A missing text keeps its default, unlike missing numbers and booleans, which become zero and
    // false.
    old.erase("Quality");
    EXPECT_EQ("auto", FilledFrom(old).Quality);
    old["Quality"] = 2;
    std::vector<std::string> problems;
    EXPECT_EQ("auto", FilledFrom(old, &problems).Quality);
    ASSERT_EQ(1u, problems.size());
    EXPECT_NE(problems[0].find("/Quality: expected a text"), std::string::npos) << problems[0];
}

// ---- Load and Save through the store ------------------------------------------------------

class DataContralStore : public testing_foundation::FoundationTest {
protected:
    // The base set-up resets the hub and makes a fresh player, so the store is attached after it.
    // The hub receives a plain pointer to the member below; the fixture's tear-down resets the hub
    // while that store is still alive. If opening fails, the fatal assertion keeps the test body
    // from running.
    void SetUp() override {
        FoundationTest::SetUp();
        ASSERT_TRUE(store.Open(":memory:"));
        DataContral::Store = &store;
    }
    // Start-up's order: GameData first, then PlayerInfo.
    void Boot() {
        DataContral::gameData = std::make_unique<GameData>(DataContral::Load<GameData>());
        DataContral::playerData = std::make_unique<PlayerInfo>(DataContral::Load<PlayerInfo>());
        // Built last, because it takes a raw pointer to the PlayerInfo created on the line before.
        DataContral::Player = std::make_unique<PlayerModel>(DataContral::playerData.get());
    }
    engine::KeyValueStore store;
};

TEST_F(DataContralStore, FirstStartWritesDefaultsAndSecondStartLoadsThem) {
    {
        // The block ends this capture before the second start, so the first start's lines and the
        // second's are counted apart.
        engine::LogCapture log;
        Boot();
        // With nothing stored there is nothing to report as loaded, yet both records are in the
        // store afterwards.
        EXPECT_EQ(log.Count("LoadInfo:"), 0);
        EXPECT_TRUE(store.Has("PlayerInfo"));
        EXPECT_TRUE(store.Has("GameData"));
    }
    DataContral::playerData->Level = 6;
    DataContral::CurrentWorldData()->Money = 250;
    DataContral::gameData->GameTime = 42;
    DataContral::SaveData();
    // Boot() is about to free the record this model points to.
    DataContral::Player.reset();
    engine::LogCapture log;
    Boot();
    ASSERT_EQ(log.Count("LoadInfo:"), 2);
    std::vector<std::string> order;
    for (const auto& [level, line] : log.Lines())
        if (line.starts_with("LoadInfo:")) order.push_back(line);
    EXPECT_EQ(order, (std::vector<std::string>{"LoadInfo:GameData", "LoadInfo:PlayerInfo"}));
    EXPECT_EQ(DataContral::playerData->Level, 6);
    EXPECT_EQ(DataContral::CurrentWorldData()->Money, 250.0f);
    EXPECT_EQ(DataContral::gameData->GameTime, 42);
}

TEST_F(DataContralStore, UnreadableRecordStartsFromDefaultsAndKeepsTheOldText) {
    // The text breaks off after a complete Level field. The whole record counts as unreadable, so
    // the 3 must not leak into the result.
    store.Set("PlayerInfo", "{\"Level\": 3,");
    engine::LogCapture log;
    Boot();
    EXPECT_EQ(DataContral::playerData->Level, 0);
    EXPECT_EQ(log.Count("LoadInfo:PlayerInfo"), 0);
    EXPECT_TRUE(log.Contains("PlayerInfo: the saved record cannot be read"));
    // The text is kept unchanged under a second key before the defaults overwrite the first, so
    // the player's old data can still be recovered.
    EXPECT_EQ(store.Get("PlayerInfo.damaged", ""), "{\"Level\": 3,");
    EXPECT_NE(store.Get("PlayerInfo", ""), "{\"Level\": 3,");  // defaults written in its place
}

// Each saved index lies beyond its list on one side or the other. Reading through the world model
// must give the nearest valid entry and not run off the end.
TEST_F(DataContralStore, OutOfRangeSavedIndexesAreClampedWhereRead) {
    json stored = ToJson(PlayerInfo());
    stored["CurrentWorldId"] = 5;
    stored["WorldInfos"][0]["UnlockSkinIndex"] = 40;
    stored["WorldInfos"][0]["EndNumIndex"] = -3;
    stored["WorldInfos"][0]["Level"]["Lv"] = 500;
    stored["WorldInfos"][0]["CurrentHatIndex"] = 12;
    stored["WorldInfos"][0]["CurrentColorIndex"] = -1;
    stored["WorldInfos"][0]["DNAMachineIndex"] = 77;
    store.Set("PlayerInfo", stored.dump());
    engine::LogCapture log;
    Boot();
    WorldModel& w = *DataContral::CurrentWorld();
    // World 5 does not exist in a record with one world, so the first world is used.
    EXPECT_EQ(&w, DataContral::Player->WorldModels[0].get());
    EXPECT_EQ(w.CurrentSkinData().Lv, ShippedTables().m_SkinData.back().Lv);
    // On the last skin there is no next one, and the same row is returned again.
    EXPECT_EQ(w.NextSkinData().Lv, ShippedTables().m_SkinData.back().Lv);
    EXPECT_EQ(w.GetEndNums(), w.LevelEndNums.front());
    EXPECT_EQ(w.Level.Value(), ShippedTables().m_LVData.back().Value);
    EXPECT_EQ(w.HatIndex(), 8);
    // A saved colour of -1 is legal and stays as it is in the record, as a later test shows;
    // ColorIndex() is what turns it into 0 for use as an index.
    EXPECT_EQ(w.ColorIndex(), 0);
    EXPECT_EQ(w.MachineStageData(1), DataContral::Config.MachineData.back());
}

TEST_F(DataContralStore, SavedNumbersOutOfRangeAreBroughtIntoRangeAndTheTextKept) {
    struct Case {
        const char* level;  // the saved text of Level
        int expected;
    };
    // The cases go past different limits: -5 is merely negative, 2147483647 fits an int but
    // exceeds MaxSavedCount, and the longer ones fit no int at all. Too large ends at
    // MaxSavedCount and too small at 0.
    for (const Case& c : {Case{"-5", 0}, Case{"1e300", MaxSavedCount}, Case{"9223372036854775807", MaxSavedCount},
                          Case{"2147483647", MaxSavedCount}, Case{"-1e300", 0}, Case{"18446744073709551615", MaxSavedCount}}) {
        SCOPED_TRACE(c.level);
        DataContral::Player.reset();
        // With an earlier copy still present the next one would be stored under a numbered key,
        // and the check below would find the old text.
        store.Remove("PlayerInfo.damaged");
        const std::string text = std::string("{\"Level\": ") + c.level + ", \"BossIndex\": -2, \"CurrentWorldId\": 0}";
        store.Set("PlayerInfo", text);
        engine::LogCapture log;
        Boot();
        EXPECT_EQ(DataContral::playerData->Level, c.expected);
        EXPECT_EQ(DataContral::playerData->BossIndex, 0);
        EXPECT_EQ(DataContral::playerData->CurrentWorldId, 1);
        EXPECT_TRUE(log.Contains("PlayerInfo/Level: "));
        // The copy must be the stored text character for character, not a record written out again
        // after the repair.
        EXPECT_EQ(store.Get("PlayerInfo.damaged", ""), text);
        // The level still has a map and its next level does not overflow.
        const int next = DataContral::playerData->Level + 1;
        EXPECT_GT(next, 0);
    }
}

TEST_F(DataContralStore, WorldNumbersOutOfRangeAreRepaired) {
    json stored = ToJson(PlayerInfo());
    json& w = stored["WorldInfos"][0];
    w["Money"] = 1e300;  // beyond a float
    w["Currency"] = -4;
    w["UnlockProgress"] = 7;
    w["Speed"]["Lv"] = -9;
    w["MachineUnlockIndex"] = -40;
    w["FreeInfo"]["Index"] = 3e12;
    store.Set("PlayerInfo", stored.dump());
    Boot();
    const WorldInfo& info = *DataContral::CurrentWorldData();
    // A number that does not fit a float falls back to the field's default of 100, whereas the
    // finite values below are moved to the nearest limit: -4 becomes 0 and 7 becomes 1.
    EXPECT_EQ(info.Money, 100.0f);
    EXPECT_EQ(info.Currency, 0.0f);
    EXPECT_EQ(info.UnlockProgress, 1.0f);
    EXPECT_EQ(info.Speed.Lv, 0);
    // The lower limit of this index is -1 and not 0, so -40 stops there.
    EXPECT_EQ(info.MachineUnlockIndex, -1);
    EXPECT_EQ(info.FreeInfo.Index, 6) << "held to the last free-world map";
    EXPECT_TRUE(store.Has("PlayerInfo.damaged"));
}

TEST_F(DataContralStore, EveryDamagedCopyIsKeptAndAWrongTypedWorldListToo) {
    store.Set("PlayerInfo", "{\"Level\": 3,");
    Boot();
    DataContral::Player.reset();
    store.Set("PlayerInfo", "not json either");
    Boot();
    DataContral::Player.reset();
    const std::string wrongWorlds = "{\"Level\": 4, \"WorldInfos\": 12}";
    store.Set("PlayerInfo", wrongWorlds);
    engine::LogCapture log;
    Boot();
    // A world list of the wrong type costs only that list; the level beside it is still read.
    EXPECT_EQ(DataContral::playerData->Level, 4);
    EXPECT_TRUE(log.Contains("/WorldInfos: expected a list"));
    // The first copy has the plain key and later ones get -2 and -3, so a new fault cannot
    // overwrite the text saved from an earlier one.
    EXPECT_EQ(store.Get("PlayerInfo.damaged", ""), "{\"Level\": 3,");
    EXPECT_EQ(store.Get("PlayerInfo.damaged-2", ""), "not json either");
    EXPECT_EQ(store.Get("PlayerInfo.damaged-3", ""), wrongWorlds);
}

TEST_F(DataContralStore, SavedNumbersAreHeldToTheTablesTheyIndexAndTheTextKept) {
    // Limits taken from the shipped houses: the largest group outside, and the largest remainder
    // inside. A house with 10 people and a group of 3 adds 7 to the second comparison. The two may
    // come from different houses.
    int maxOut = 0, maxInside = 0;
    for (const HouseData& h : ShippedTables().m_HouseData) {
        maxOut = std::max(maxOut, h.GroupNum);
        maxInside = std::max(maxInside, h.PeopleNum - h.GroupNum);
    }
    struct Case {
        const char* pointer;  // into the saved PlayerInfo
        json saved, expected;
    };
    // Some upper limits are the last index of a shipped list, so they follow the tables when those
    // grow. The lower limit differs by field: -1 is kept for CurrentColorIndex and as an element
    // of MachineUnlockNum, where -5 becomes 0. Values that are already legal are listed as well,
    // to show that they pass through unchanged.
    const Case cases[] = {
        {"/WorldInfos/0/FreeInfo/Index", 7, 6},  // maps are 0 to 6: the free world opens again
        {"/WorldInfos/0/FreeInfo/Index", 500, 6},
        {"/WorldInfos/0/FreeInfo/Index", -9, -1},
        {"/WorldInfos/0/FreeInfo/AIMapInfos", json::array({{{"HouseAINum", 100000000}, {"GroupAINum", 100000000}}}),
         json::array({{{"HouseAINum", maxInside}, {"GroupAINum", maxOut}}})},
        {"/WorldInfos/0/MachineUnlockNum", {-2147483648LL, -5, -5}, {0, 0, 0}},
        {"/WorldInfos/0/MachineUnlockNum", {-1, 3, 0}, {-1, 3, 0}},  // -1 is paid off; prices bound the rest in the map
        {"/WorldInfos/0/DiamondAreaNum", {-5, 100000000}, {0, 100000000}},  // the areas bound them in the map
        {"/WorldInfos/0/MachineUnlockIndex", 99, 2},
        {"/WorldInfos/0/CurrentHatIndex", 999, 8},
        {"/WorldInfos/0/CurrentColorIndex", 999, 8},
        {"/WorldInfos/0/CurrentColorIndex", -1, -1},
        {"/WorldInfos/0/UnlockColorIndex", 999, 8},
        {"/WorldInfos/0/UnlockSkinIndex", 999, int(ShippedTables().m_SkinData.size()) - 1},
        {"/WorldInfos/0/DNAMachineIndex", 99, int(DataContral::Config.MachineData.size()) - 1},
        {"/WorldInfos/0/DNAItemIndex", 99, int(DataContral::Config.DNAItemIcons.size()) - 1},
        {"/WorldInfos/0/ShowPanelIndex", 99, 2},
        {"/BossIndex", 999, 0},  // no boss level reached at level 0
        {"/Quality", "ultra", "auto"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pointer) + " = " + c.saved.dump());
        DataContral::Player.reset();
        store.Remove("PlayerInfo.damaged");
        json stored = ToJson(PlayerInfo());
        // Replaces just the value the pointer names in an otherwise default record, so a repair
        // that is logged can only concern this field.
        stored[json::json_pointer(c.pointer)] = c.saved;
        store.Set("PlayerInfo", stored.dump());
        engine::LogCapture log;
        Boot();
        EXPECT_EQ(ToJson(*DataContral::playerData)[json::json_pointer(c.pointer)], c.expected);
        // Works in both directions: a changed value must be logged and its text kept, and an
        // unchanged one must leave neither a log line with its path nor a copy.
        const bool repaired = c.saved != c.expected;
        EXPECT_EQ(repaired, log.Contains(std::string("PlayerInfo") + c.pointer)) << "the repair is reported with its path";
        EXPECT_EQ(repaired, store.Has("PlayerInfo.damaged")) << "the text as it was is kept";
    }
    // The boss counter rises once per boss level, every level ending in 5.
    DataContral::Player.reset();
    json stored = ToJson(PlayerInfo());
    // Up to level 25 the boss levels are 5, 15 and 25, so a counter of 3 is the highest legal
    // value and must be left alone.
    stored["Level"] = 25;
    stored["BossIndex"] = 3;
    store.Set("PlayerInfo", stored.dump());
    Boot();
    EXPECT_EQ(DataContral::playerData->BossIndex, 3);
}

TEST_F(DataContralStore, ACarriedListLongerThanAnyCapacityKeepsItsOldestPeople) {
    json stored = ToJson(PlayerInfo());
    std::vector<int> carried(100000, 1);
    // The first element differs from all the rest, which shows whether the front or the back of
    // the list was cut away.
    carried[0] = 2;
    stored["WorldInfos"][0]["FreeInfo"]["AIDataList"] = carried;
    store.Set("PlayerInfo", stored.dump());
    Boot();
    int capacity = 0;
    // The limit is the largest capacity in the table and not that of the player's current level,
    // so a legal list is not shortened.
    for (const CapacityData& c : ShippedTables().m_CapacityData) capacity = std::max(capacity, int(c.Value));
    const std::vector<int>& list = DataContral::CurrentWorldData()->FreeInfo.AIDataList;
    EXPECT_EQ(int(list.size()), capacity);
    EXPECT_EQ(list.front(), 2);
}

TEST_F(DataContralStore, ANonFiniteNumberInTheTextRepairsThatFieldAlone) {
    struct Case {
        const char* field;    // "key":value as written, replaced in the saved text
        const char* number;   // what the value becomes there
        const char* pointer;  // the field in the record
        json expected;
        const char* logged;
    };
    // Floats and whole numbers part ways here. A float that is not finite takes the field's
    // default, such as 100 for Money, while a whole number goes to the limit on its side: -1e400
    // to 0 and 1E+999 to MaxSavedCount.
    const Case cases[] = {
        {"\"Money\":150.0", "1e999", "/WorldInfos/0/Money", 100.0,  // the field's default
         "PlayerInfo/WorldInfos/0/Money: 1e999 is not a finite number; kept the default"},
        {"\"Money\":150.0", "NaN", "/WorldInfos/0/Money", 100.0, "PlayerInfo/WorldInfos/0/Money: NaN is not a finite number"},
        {"\"Currency\":7.0", "-Infinity", "/WorldInfos/0/Currency", 0.0,
         "PlayerInfo/WorldInfos/0/Currency: -Infinity is not a finite number"},
        // Whole numbers saturate like any beyond their type, then come into range.
        {"\"DiamondNum\":3", "-1e400", "/WorldInfos/0/DiamondNum", 0, "PlayerInfo/WorldInfos/0/DiamondNum: -1e400 is out of range"},
        {"\"HighScore\":40", "1E+999", "/HighScore", MaxSavedCount, "PlayerInfo/HighScore: 1E+999 is out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        DataContral::Player.reset();
        store.Remove("PlayerInfo.damaged");
        // These values make each field's text easy to find and differ from the defaults, so a
        // record that was thrown away as a whole would be noticed.
        PlayerInfo before;
        before.Level = 2;
        before.HighScore = 40;
        before.WorldInfos[0].Money = 150;
        before.WorldInfos[0].Currency = 7;
        before.WorldInfos[0].DiamondNum = 3;
        before.WorldInfos[0].FreeInfo.Index = 2;
        std::string text = ToJsonText(before);
        const size_t at = text.find(c.field);
        ASSERT_NE(at, std::string::npos);
        // Keeps the key up to and including the colon, so only the value is exchanged. The text is
        // patched because the JSON writer puts null for a number that is not finite.
        const std::string key = std::string(c.field).substr(0, std::string(c.field).find(':') + 1);
        text.replace(at, std::strlen(c.field), key + c.number);
        store.Set("PlayerInfo", text);
        engine::LogCapture log;
        Boot();
        const PlayerInfo& p = *DataContral::playerData;
        EXPECT_EQ(p.Level, 2) << "the rest of the record is read";
        EXPECT_EQ(p.WorldInfos[0].FreeInfo.Index, 2);
        EXPECT_EQ(ToJson(p)[json::json_pointer(c.pointer)], c.expected);
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_EQ(store.Get("PlayerInfo.damaged", ""), text);
    }
}

TEST(DataContralSave, SaveDataSkipsMissingRecords) {
    // There is no fixture here, so the test resets the hub itself, before to be rid of earlier
    // records and after so that nothing is left for the next test.
    DataContral::Reset();
    engine::KeyValueStore store;
    ASSERT_TRUE(store.Open(":memory:"));
    DataContral::Store = &store;
    // With no records in memory this must write nothing; storing defaults would replace a player's
    // save that had not been loaded yet.
    DataContral::SaveData();
    EXPECT_FALSE(store.Has("PlayerInfo"));
    EXPECT_FALSE(store.Has("GameData"));
    DataContral::gameData = std::make_unique<GameData>();
    // The two records are saved independently: one being absent does not hold back the other.
    DataContral::SaveData();
    EXPECT_TRUE(store.Has("GameData"));
    EXPECT_FALSE(store.Has("PlayerInfo"));
    DataContral::Reset();
}

}  // namespace
