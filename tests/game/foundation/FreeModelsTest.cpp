/*
 * Runs the free map's houses and the diamond machine on a hand-fed clock and checks their counts
 * and the events they raise. Run pushes frames through UpdataEvent, DestroyAI makes room in a
 * house's group, and the listeners added in SetUp collect the house indexes that OnAICreat and
 * OnHouseOver carry. The counts live in the saved record, so InitAIMaps with true starts a map
 * afresh and with false continues it. The base SetUp has to come first, because it creates the
 * player and world that the tests reach through World() and Info().
 */
#include "FoundationFixture.h"
#include "game/foundation/FreeModel.h"
#include "game/foundation/UpdataEvent.h"
#include "game/foundation/WorldModel.h"

#include <gtest/gtest.h>

using namespace game;
using testing_foundation::ShippedResources;

namespace {

class FreeModelsTest : public testing_foundation::FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        EvtDispatcher::AddListener(Events::OnAICreat, EvtHandler::Bind(this, "creat", [this](EvtParams p) {
            // -1 stands for an event raised without an argument, so it cannot be mistaken for
            // house 0.
            created.push_back(EvtArg<int>(p, 0, -1));
        }));
        EvtDispatcher::AddListener(Events::OnHouseOver, EvtHandler::Bind(this, "over", [this](EvtParams p) {
            over.push_back(EvtArg<int>(p, 0, -1));
        }));
    }
    // Seconds of game clock in frames of dt.
    static void Run(float seconds, float dt = 0.1f) {
        // The small margin absorbs rounding in the summed t, which could otherwise add a frame at
        // the end. Run(1, 0.25f) makes four frames, at t = 0, 0.25, 0.5 and 0.75.
        for (float t = 0; t < seconds - 1e-4f; t += dt) UpdataEvent::Inst().Invoke(dt);
    }
    FreeModel& Free() { return *World().FreeModel; }
    std::vector<int> created, over;
};

// Two seconds between releases, ten people in all and three out at once, so a fresh map starts
// with 3 outside and 7 inside.
const HouseData TestHouse{1, 2.0f, 10, 3};

TEST_F(FreeModelsTest, HouseReleasesOnePersonPerIntervalWhileBelowItsGroup) {
    Free().InitAIMaps({TestHouse}, true);
    AIMapModel& house = *Free().AIMapModels[0];
    EXPECT_EQ(house.HouseAINum(), 7);
    EXPECT_EQ(house.GroupAINum(), 3);
    EXPECT_TRUE(Free().IsFull());
    Run(10);
    EXPECT_TRUE(created.empty());  // the full group is out
    house.DestroyAI();
    // Stops short of the two-second interval; the next 0.3 seconds carry the timer past it.
    Run(1.9f);
    EXPECT_TRUE(created.empty());
    EXPECT_TRUE(house.IsCreatIng);
    Run(0.3f);
    EXPECT_EQ(created, (std::vector<int>{0}));
    EXPECT_EQ(house.HouseAINum(), 6);
    EXPECT_FALSE(house.IsCreatIng);
    // Ten people gone in all: the house reports it is over after the last one.
    for (int gone = 1; gone < 10; ++gone) {
        house.DestroyAI();
        Run(2.2f);
    }
    // One release above and six in the loop. The last three departures find nobody inside to take
    // their place, and the final one leaves both counts at 0.
    EXPECT_EQ(int(created.size()), 7);
    EXPECT_EQ(over, (std::vector<int>{0}));
    EXPECT_EQ(house.HouseAINum() + house.GroupAINum(), 0);
}

TEST_F(FreeModelsTest, DestroyAIReportsOverOnlyWhenNobodyIsLeft) {
    Free().InitAIMaps({TestHouse, TestHouse}, true);
    Free().AIMapModels[0]->HouseAINum(0);
    Free().AIMapModels[0]->GroupAINum(1);
    Free().AIMapModels[1]->HouseAINum(1);
    Free().AIMapModels[1]->GroupAINum(1);
    Free().AIMapModels[0]->DestroyAI();
    Free().AIMapModels[1]->DestroyAI();
    // Both houses lose their last person outside, but house 1 still has one inside, so only house
    // 0 reports.
    EXPECT_EQ(over, (std::vector<int>{0}));
}

TEST_F(FreeModelsTest, EnteringTheSameMapAgainDoesNotDoubleTheRate) {
    Free().InitAIMaps({TestHouse}, true);
    Free().AIMapModels[0]->DestroyAI();
    Free().AIMapModels[0]->DestroyAI();
    Free().InitAIMaps({TestHouse}, false);  // the saved counts carry over
    EXPECT_EQ(Free().AIMapModels[0]->GroupAINum(), 1);
    Run(2.1f);
    // If the tick of the first map were still registered beside the new one, two people would come
    // out in this interval.
    EXPECT_EQ(created.size(), 1u);
    Run(2.1f);
    EXPECT_EQ(created.size(), 2u);
    EXPECT_EQ(UpdataEvent::Inst().Count(), 2);  // one house and the diamond machine
}

TEST_F(FreeModelsTest, ReleaseNoticeMayRebuildTheMapDuringTheTick) {
    Free().InitAIMaps({TestHouse, TestHouse}, true);
    Free().AIMapModels[0]->DestroyAI();
    Free().AIMapModels[1]->DestroyAI();
    int rebuilt = 0;
    EvtDispatcher::AddListener(Events::OnAICreat, EvtHandler::Bind(this, "rebuild", [this, &rebuilt](EvtParams) {
        if (rebuilt++ == 0) Free().InitAIMaps({TestHouse, TestHouse}, false);  // destroys the ticking models
    }));
    Run(2.1f);
    EXPECT_EQ(rebuilt, 1);  // the rebuilt houses start their own timers next frame
    Run(2.1f);
    // One more notice and not two: the house that released before the rebuild has its full group
    // again, so just the other one has a place to fill.
    EXPECT_EQ(rebuilt, 2);
}

TEST_F(FreeModelsTest, CarriedPeopleAndMapProgress) {
    Free().InitAIMaps({TestHouse}, true);
    EXPECT_FALSE(Free().HasFinishLevel());  // no map yet
    const AIData& walker = *DataContral::ExcleData().FindAIData(1);
    const AIData& guard = *DataContral::ExcleData().FindAIData(4);
    Free().AddAI(walker);
    Free().AddAI(guard);
    EXPECT_EQ(Free().AllMeatNum(), walker.MeatNum + guard.MeatNum);
    Free().RemoveFirstAI();
    // The person added first leaves first. The save holds only the kind's number, here 4 for the
    // guard.
    EXPECT_EQ(Info().FreeInfo.AIDataList, (std::vector<int>{4}));
    // The carried kinds are rebuilt from the save, unknown kinds as empty records.
    Info().FreeInfo.AIDataList = {4, 99};
    Free().InitAIMaps({TestHouse}, false);
    ASSERT_EQ(Free().AIDataList.size(), 2u);
    EXPECT_EQ(Free().AIDataList[0].Name, guard.Name);
    EXPECT_EQ(Free().AIDataList[1].Lv, 0);
    Free().CurrentIndex(2);
    // One below the target of map 2; the next call reaches it exactly, which already counts as
    // finished.
    Free().EatAICount(ShippedResources().LevelTargetNum[2] - 1);
    EXPECT_FALSE(Free().HasFinishLevel());
    Free().EatAICount(Free().EatAICount() + 1);
    EXPECT_TRUE(Free().HasFinishLevel());
}

TEST_F(FreeModelsTest, DiamondMachineProducesFromTheSecondMapUntilFull) {
    DiamondMachineModel& machine = *World().DiamondMachineModel;
    // Fixed numbers in place of the table row, so the results do not move with the shipped data.
    // At one diamond per 5 seconds, 25 seconds make 5.
    machine.Data.Value = 5;
    machine.Data.MaxCapacity = 20;
    int added = 0;
    EvtDispatcher::AddListener(Events::OnDiamondAdd, EvtHandler::Bind(this, "add", [&added](EvtParams) { ++added; }));
    Free().CurrentIndex(0);
    Run(30);
    EXPECT_EQ(machine.Num(), 0.0f);
    Free().CurrentIndex(1);
    Run(25.0f, 0.25f);  // exact in binary: one diamond every 20 frames
    EXPECT_EQ(machine.Num(), 5.0f);
    EXPECT_EQ(added, 5);
    // Long enough for 40 more diamonds, so the stock stops at the capacity of 20 and not for lack
    // of time.
    Run(200);
    EXPECT_EQ(machine.Num(), 20.0f);
    EXPECT_TRUE(machine.IsFull());
    float progress = machine.Progress();
    Run(10);
    EXPECT_EQ(machine.Progress(), progress);  // the timer stops while full
}

TEST_F(FreeModelsTest, UpgradeToASmallerCapacityCutsTheStock) {
    DiamondMachineModel& machine = *World().DiamondMachineModel;
    // A reference, because RefreshData must see the edit. The tables are copied in again by the
    // next SetUp, so the change stays within this test.
    auto& table = DataContral::m_data.m_DiamondMachineData;
    table[1].MaxCapacity = 8;
    Info().diamondMachineInfo.DiamondNum = 15;
    World().DiamondMachine.LV(1);
    machine.RefreshData();
    // The saved 15 diamonds exceed the new capacity of 8 and are cut to it on refresh.
    EXPECT_EQ(machine.Num(), 8.0f);
    EXPECT_EQ(machine.MaxNum(), 8.0f);
    // A saved level past the table reads its last row.
    World().DiamondMachine.LV(99);
    machine.RefreshData();
    EXPECT_EQ(machine.Data.Lv, table.back().Lv);
}

}  // namespace
