/*
 * Checks the level, price and displayed value of upgradable items against the shipped tables, and
 * the short number format used for amounts. The fixture gives each item test a fresh player over
 * default records, with items at level 0; World() reaches the items and Info() the saved record
 * beneath them. A level is used directly as a row index, so expected values are mostly read from
 * that same row. Items built by hand work on a BaseItemInfo owned by the test, which must outlive
 * them.
 */
#include "FoundationFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/ads/MediationADHandler.h"
#include "game/ads/SDKManager.h"
#include "game/foundation/BaseItemModel.h"
#include "game/foundation/FreeItemModel.h"
#include "game/foundation/NumberFormat.h"

#include <gtest/gtest.h>

using namespace game;
using testing_foundation::ShippedTables;

namespace {

class ItemModelTest : public testing_foundation::FoundationTest {};

TEST_F(ItemModelTest, RunItemAtFirstAndLastLevel) {
    BaseItemModel& level = World().Level;
    EXPECT_EQ(level.MaxLv(), 110);
    EXPECT_EQ(level.Progress(), 0.0f);
    EXPECT_FALSE(level.IsMax());
    EXPECT_EQ(level.Index(), 0);
    EXPECT_EQ(level.Consume(), ShippedTables().m_LVData[0].Consume);
    level.LV(110);
    EXPECT_TRUE(level.IsMax());
    EXPECT_EQ(level.Progress(), 1.0f);
    EXPECT_FALSE(level.CanAdvanced());
    engine::LogCapture log;
    // At the top level AddLV changes nothing and reports nothing.
    level.AddLV();
    EXPECT_EQ(level.LV(), 110);
    EXPECT_FALSE(log.Contains("SendEvent:"));
}

TEST_F(ItemModelTest, RanksAdvanceThroughTheMaxList) {
    BaseItemInfo info{};
    info.Rank = 1;
    info.Lv = 15;
    BaseItemModel item;
    // The item keeps the address of info, so the later writes to info.Lv take effect without
    // another Init. Rank 1 picks the second limit, 20, and the ten levels of the rank before are
    // subtracted: level 15 has index 5 and progress 5 / (20 - 10) = 0.5.
    item.Init(1, &info, {10, 20, 30});
    EXPECT_EQ(item.MaxLv(), 20);
    EXPECT_EQ(item.Index(), 5);
    EXPECT_FLOAT_EQ(item.Progress(), 0.5f);
    // NeedAdvanced asks whether a further rank exists; CanAdvanced also wants the current rank's
    // limit to be reached, which level 15 of 20 is not.
    EXPECT_TRUE(item.NeedAdvanced());
    EXPECT_FALSE(item.CanAdvanced());
    info.Lv = 20;
    EXPECT_TRUE(item.CanAdvanced());
    item.Advanced();
    EXPECT_EQ(item.MaxLv(), 30);
    EXPECT_FALSE(item.NeedAdvanced());
    info.Lv = 30;
    EXPECT_FALSE(item.CanAdvanced());  // last rank
}

TEST_F(ItemModelTest, PricesAndValuesComeFromTheRowOfTheCurrentLevel) {
    struct Case {
        ItemModel* item;
        float value;
        float consume;
    };
    const GameConfigurations& t = ShippedTables();
    for (int lv : {0, 7, 20}) {
        World().Speed.LV(lv);
        World().Income.LV(lv);
        World().Range.LV(lv);
        World().Attack.LV(lv);
        World().Capacity.LV(lv);
        // The machine table ends at level 10 where the others used here reach 20, so the level is
        // halved: 0, 3 and 10.
        World().DiamondMachine.LV(lv / 2);
        const Case cases[] = {
            {&World().Speed, t.m_SpeedData[lv].Value, t.m_SpeedData[lv].Consume},
            {&World().Income, t.m_IncomeData[lv].Value, t.m_IncomeData[lv].Consume},
            {&World().Range, t.m_RangeData[lv].Value, t.m_RangeData[lv].Consume},
            {&World().Attack, t.m_AttackData[lv].Value, t.m_AttackData[lv].Consume},
            {&World().Capacity, t.m_CapacityData[lv].Value, t.m_CapacityData[lv].Consume},
            // The machine's price is its fourth field.
            {&World().DiamondMachine, t.m_DiamondMachineData[lv / 2].Value, t.m_DiamondMachineData[lv / 2].Consume},
        };
        for (const Case& c : cases) {
            EXPECT_EQ(c.item->Value(), c.value) << "item " << c.item->ID << " lv " << lv;
            EXPECT_EQ(c.item->Consume(), c.consume) << "item " << c.item->ID << " lv " << lv;
        }
    }
    // An item number without a table falls back to 1 for both value and price.
    BaseItemModel unknown;
    BaseItemInfo info{};
    unknown.Init(9, &info, {5});
    EXPECT_EQ(unknown.Value(), 1.0f);
    EXPECT_EQ(unknown.Consume(), 1.0f);
}

TEST_F(ItemModelTest, CanUpComparesThePriceWithTheRightWallet) {
    // Level is paid from Money and Attack from Currency. One unit short refuses the upgrade, and
    // the exact price is enough.
    Info().Money = World().Level.Consume();
    Info().Currency = World().Attack.Consume() - 1;
    EXPECT_TRUE(World().Level.CanUp());
    EXPECT_FALSE(World().Attack.CanUp());
    Info().Currency += 1;
    EXPECT_TRUE(World().Attack.CanUp());
    World().Level.LV(110);  // maxed, but the row still has a price
    Info().Money = 1e9f;
    // CanUp compares the price with the wallet and nothing else, so a caller must ask IsMax()
    // separately.
    EXPECT_TRUE(World().Level.CanUp());
}

// An upgrade reaches the analytics facade: a free-world item also as a design event.
TEST_F(ItemModelTest, AddLVReportsTheUpgrade) {
    engine::GameObject& facade = world->CreateObject("SDKManager");
    facade.AddComponent<MediationADHandler>();
    facade.AddComponent<SDKManager>();
    ASSERT_NE(nullptr, SDKManager::Inst());
    engine::LogCapture log;
    World().Income.AddLV();
    World().Capacity.AddLV();
    std::vector<std::string> sent;
    for (const auto& [level, line] : log.Lines())
        if (line.rfind("SendEvent:", 0) == 0) sent.push_back(line);
    // The whole list is compared: the income upgrade must add no event line, and the capacity
    // upgrade reports its new level, 1.
    EXPECT_EQ(sent, (std::vector<std::string>{"SendEvent:Free:Upgrade:capacity:1"}));
    EXPECT_EQ(Info().Income.Lv, 1);  // the saved record changed
}

// The plus sign is fixed text in front of the number, so income's negative value at level 0 reads
// "+-1%". Items with no display text return an empty string.
TEST_F(ItemModelTest, ValueStrPerItem) {
    EXPECT_EQ(World().Income.ValueStr(), "+-1%");
    World().Income.LV(6);
    EXPECT_EQ(World().Income.ValueStr(), "+5%");
    World().Capacity.LV(3);
    EXPECT_EQ(World().Capacity.ValueStr(), "Capacity <color=#3CE51E>7</color> ");
    World().Range.LV(5);
    EXPECT_EQ(World().Range.ValueStr(), "ATK <color=#3CE51E>20</color> ");
    EXPECT_EQ(World().Level.ValueStr(), "");
    EXPECT_EQ(World().DiamondMachine.ValueStr(), "");
    EXPECT_EQ(World().Speed.ValueStr(), "+0");  // speed value 10 at level 0
}

TEST_F(ItemModelTest, FinalValueReadsTheLastLevelRow) {
    // The current level is still 0 here; FinalValue does not depend on it.
    EXPECT_EQ(World().Capacity.FinalValue(), ShippedTables().m_CapacityData[20].Value);
    EXPECT_EQ(World().DiamondMachine.FinalValue(), ShippedTables().m_DiamondMachineData[10].Value);
}

TEST(NumberFormat, ShortForms) {
    struct Case {
        double num;
        int index;
        const char* text;
    };
    // The second argument is the number of decimals below 1000; from there on two are shown. The
    // suffix is chosen before rounding, so 999.5 gives "1000" and 999999 gives "1000.00K".
    // Negative amounts are not shortened. Letter pairs start at 1e15 and advance every three
    // powers of ten: 1e42 is nine steps on, "aj", and 1e93 is 26 steps on, "ba".
    const Case cases[] = {
        {999, 0, "999"}, {999.5, 0, "1000"}, {1000, 0, "1.00K"}, {12.34, 1, "12.3"}, {12, 1, "12.0"}, {12.5, 0, "13"},
        {-5000, 0, "-5000"}, {1500, 0, "1.50K"}, {2e6, 0, "2.00m"}, {3.5e9, 0, "3.50b"}, {1e15, 0, "1.00aa"},
        {1e42, 0, "1.00aj"}, {1e93, 0, "1.00ba"}, {999999, 0, "1000.00K"},
    };
    for (const Case& c : cases) EXPECT_EQ(GetNumStr(c.num, c.index), c.text) << c.num;
}

}  // namespace
