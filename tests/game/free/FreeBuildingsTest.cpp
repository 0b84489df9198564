// The free world's buildings in Play1: the meat grinder's stack (layout, saved count,
// production, collection for money), the diamond machine (a display on the first map,
// drained a tenth of its capacity at a time elsewhere), and a lock paid into with money.
#include "engine/core/World.h"
#include "engine/render/WorldText.h"
#include "game/foundation/Const.h"
#include "game/foundation/DiamondMachineModel.h"
#include "game/free/Areas.h"
#include "game/free/FreeCameraControl.h"
#include "game/free/Machines.h"
#include "tests/game/free/FreeFixture.h"

#include <set>

using namespace game;
using engine::Vec3;

namespace {

// Gives the building cases direct access to the saved world, so that they can set up a state
// before the map opens and compare it with what the buildings write back.
class FreeBuildings : public testing_free::FreeTest {
protected:
    // Looks a building up by its type under the free world's control object, so a case needs no
    // object names. It gives the first match, which suits types that stand once on the map.
    template <typename T>
    T& Building() {
        T* found = Control().GetComponentInChildren<T>(true);
        EXPECT_NE(nullptr, found);
        return *found;
    }
    // Returns a reference to the live saved state: writes take effect at once, and later reads see
    // what the buildings stored.
    WorldInfo& Saved() { return *DataContral::CurrentWorld()->Info; }
    float Money() { return DataContral::CurrentWorld()->Money(); }
    // Enters the free world with the saved state prepared by before (after the boot's load).
    bool EnterWith(const std::function<void()>& before) {
        Boot();
        if (TickUntil([] { return GameContral::Inst && GameContral::Inst->IsReady; }) < 0) return false;
        // The place of this call matters: before the load is done the prepared values would be
        // lost, and after GoHome the buildings would already have read the old ones.
        before();
        return GoHome() && WaitLoadScreenGone();
    }
};

TEST_F(FreeBuildings, TheStackFillsRowsOfFourFourRowsBackAndLayersOfSixteen) {
    ASSERT_TRUE(EnterFreeWorld());
    MeatArea& area = Building<MeatArea>();
    ASSERT_NE(nullptr, area.StartPoint);
    const Vec3 start = area.StartPoint->Position();
    const struct {
        int index;
        Vec3 offset;
    } cases[] = {{0, {0, 0, 0}}, {5, {0.7f, 0, -0.7f}}, {16, {0, 0.4f, 0}}, {31, {2.1f, 0.4f, -2.1f}}};
    for (const auto& c : cases) {
        const Vec3 d = area.TargetPos(c.index) - start - c.offset;
        EXPECT_LT(glm::length(d), 1e-4f) << "item " << c.index;
    }
}

TEST_F(FreeBuildings, ASavedStackIsRebuiltOnLoadAndCollectedForFiveMoneyEachDownToZero) {
    ASSERT_TRUE(EnterWith([this] { Saved().DiamondAreaNum[0] = 7; }));
    MeatArea& area = Building<MeatArea>();
    EXPECT_EQ(7, area.Num());
    // Rebuilding the stack must not count the items a second time, so the saved number is still 7
    // and not 14.
    EXPECT_EQ(7, Saved().DiamondAreaNum[0]);
    const float before = Money();
    PlaceVenom(area.GetTransform().Position());
    Seconds(1.5f);
    EXPECT_EQ(0, area.Num());
    EXPECT_EQ(0, Saved().DiamondAreaNum[0]) << "the saved count follows the last item taken";
    EXPECT_FLOAT_EQ(before + 7 * Const::DiamondPrice, Money());
}

TEST_F(FreeBuildings, TheGrinderTurnsItsStockIntoStackedItemsOneEveryThreeTenths) {
    ASSERT_TRUE(EnterFreeWorld());
    MeatArea& area = Building<MeatArea>();
    EXPECT_EQ(0, area.Num());
    area.AddMeatStock(3);
    // Items start at about 0, 0.3 and 0.6 s and ride for 1.1 s, so they reach the stack at about
    // 1.1, 1.4 and 1.7 s. The checks fall between these moments, at 0.05, 0.65, 1.15 and 1.75 s;
    // changing either duration means moving them.
    Seconds(0.05f);
    EXPECT_EQ(2, area.MeatStock) << "the first item starts at once";
    Seconds(0.3f * 2);
    EXPECT_EQ(0, area.MeatStock);
    EXPECT_EQ(0, area.Num()) << "riding the conveyor (1.1 s), not yet on the stack";
    Seconds(0.5f);
    EXPECT_EQ(1, area.Num()) << "counted from the moment it leaves the conveyor";
    Seconds(0.6f);
    EXPECT_EQ(3, area.Num());
    EXPECT_EQ(3, Saved().DiamondAreaNum[0]);
    // An item counts as soon as it leaves the conveyor, while it is still flying. This wait lets
    // the third one land before its position is compared.
    Seconds(0.5f);
    EXPECT_LT(glm::length(area.Meats[2]->Position() - area.TargetPos(2)), 1e-3f) << "the arc ends on its place";
}

TEST_F(FreeBuildings, OnTheFirstMapTheDiamondMachineIsOnlyADisplay) {
    ASSERT_TRUE(EnterWith([this] { Saved().diamondMachineInfo.DiamondNum = 5; }));
    DiamondMachine& machine = Building<DiamondMachine>();
    // Of the three looks a machine can have, only the display is on; both the working and the
    // locked one are off.
    EXPECT_TRUE(machine.ShowTra->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(machine.UnlockTra->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(machine.LockTra->GetGameObject().IsActiveSelf());
    const float before = Money();
    PlaceVenom(machine.GetTransform().Position());
    // Long enough to show both that standing there pays nothing and that no stock is produced
    // meanwhile: the saved 5 remains 5.
    Seconds(20);
    EXPECT_FLOAT_EQ(before, Money()) << "it cannot be entered";
    EXPECT_EQ(5, Saved().diamondMachineInfo.DiamondNum) << "and the stock does not fill on the first map";
}

TEST_F(FreeBuildings, TheDiamondMachineDrainsATenthOfItsCapacityEveryTenthOfASecond) {
    ASSERT_TRUE(EnterFreeWorld());
    DiamondMachine& machine = Building<DiamondMachine>();
    DiamondMachineModel& model = *machine.diamondMachineModel;
    // As on a later map: the machine works and holds 7.
    Free().CurrentIndex(1);
    // The machine was first set up as a display, so it has to be initialised again after the map
    // index changes.
    machine.Init();
    // Cleared first, so that SetNum(7) leaves exactly 7 whatever the model held before.
    model.Info->DiamondNum = 0;
    model.SetNum(7);
    ASSERT_EQ(20, int(model.MaxNum()));  // level 0
    // A tenth of the capacity of 20 is 2, the amount taken in one step.
    EXPECT_EQ(2, machine.Once());
    ASSERT_NE(nullptr, machine.DiamondNum);
    EXPECT_EQ("7/20", machine.DiamondNum->Text());
    const float before = Money();
    PlaceVenom(machine.GetTransform().Position());
    // Steps fall at about 1.0, 1.1, 1.2 and 1.3 s and take 2, 2, 2 and 1, each unit paying one
    // money. The waits add up to 1.02, 1.12 and 1.32 s, just past the first, second and fourth
    // step.
    Seconds(1.02f);
    EXPECT_FLOAT_EQ(before + 2, Money()) << "nothing for the first second, then one step";
    Seconds(0.1f);
    EXPECT_FLOAT_EQ(before + 4, Money());
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(before + 7, Money()) << "the last step takes what is left";
    EXPECT_TRUE(model.IsNull());
    // Standing on at an empty machine pays nothing more.
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(before + 7, Money());
}

TEST_F(FreeBuildings, PayingTwentyThreeIntoALockTakesFiveObjectsAndOpensTheRoom) {
    // Entry 1 is the gene room's price. 23 is not a multiple of 5, so the last payment has to be a
    // smaller one.
    ASSERT_TRUE(EnterWith([] { DataContral::CurrentWorld()->MachineUnlockNeedNum[1] = 23; }));
    GeneModificationRoom& room = Building<GeneModificationRoom>();
    ASSERT_FALSE(room.IsUnlock());
    EXPECT_TRUE(room.LockTra->GetGameObject().IsActiveSelf());
    ASSERT_NE(nullptr, room.Scale);
    EXPECT_EQ("0/23", room.Scale->Text());
    const float before = Money();
    // Without enough money the lock could not be paid off and the steps below would come out
    // differently.
    ASSERT_GE(before, 23.0f);
    PlaceVenom(room.LockTra->Position());
    // Keeps each distinct amount seen at the end of a tick. Two payments within one tick would
    // leave out a value, so the comparison also proves that they are spread over time.
    std::set<float> steps;
    for (int i = 0; i < 120; ++i) {
        Tick();
        steps.insert(Money());
    }
    // 5, 5, 5, 5 and the last 3: the money steps down five times.
    EXPECT_EQ((std::set<float>{before - 23, before - 20, before - 15, before - 10, before - 5, before}), steps);
    EXPECT_TRUE(room.IsUnlock());
    // A paid-off lock is stored as -1 and not as the sum paid, so later code must not read this
    // entry as an amount.
    EXPECT_EQ(-1, Saved().MachineUnlockNum[1]) << "paid off for good";
    EXPECT_EQ(1, Saved().MachineUnlockIndex);
    EXPECT_TRUE(room.UnlockTra->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(room.LockTra->GetGameObject().IsActiveSelf());
}

TEST_F(FreeBuildings, ALockShowsWhatIsPaidAgainstThePrice) {
    ASSERT_TRUE(EnterWith([] { DataContral::CurrentWorld()->MachineUnlockNeedNum[1] = 100; }));
    GeneModificationRoom& room = Building<GeneModificationRoom>();
    room.SetValue(30);
    EXPECT_EQ("30/100", room.Scale->Text());
    EXPECT_EQ("30%", room.ProgressTxt->Text());
    EXPECT_NEAR(0.3f, room.ProgressValue->LocalScale().x, 1e-5f);
    EXPECT_FALSE(room.IsUnlock());
    // SetValue adds to what is already paid: 30 and then 70 reach the price of 100, and the lock
    // opens within that call.
    room.SetValue(70);
    EXPECT_TRUE(room.IsUnlock());
    // Read before any tick has passed, so the height is still close to 0; after 0.6 s the growth
    // must have ended at full size.
    EXPECT_NEAR(0.0f, room.UnlockTra->LocalScale().z, 0.05f) << "the building pops up from flat";
    Seconds(0.6f);
    EXPECT_NEAR(1.0f, room.UnlockTra->LocalScale().z, 1e-4f);
}

TEST_F(FreeBuildings, SavedCountsBeyondTheirHouseAreaOrMachineAreHeldToThemWhenTheMapOpens) {
    GameHostOptions options;
    options.saveDir = testing_boot::TempDir("held_counts");
    Boot(options);
    ASSERT_GE(TickUntil([] { return GameContral::Inst && GameContral::Inst->IsReady; }), 0);
    WorldInfo& w = Saved();
    w.FreeInfo.Index = 0;  // the map in play, so its houses keep their saved counts
    w.FreeInfo.AIMapInfos.assign(4, AIMapInfo{});
    // Both counts lie far above what a house can hold, so each has to be brought down by its own
    // limit.
    for (AIMapInfo& house : w.FreeInfo.AIMapInfos) house.HouseAINum = house.GroupAINum = 100000000;
    w.DiamondAreaNum = {5000, 100};
    w.MachineUnlockNum = {7, 7, 7};
    // Must exist before the map opens, because the repairs are made and logged during that step.
    engine::LogCapture log;
    ASSERT_TRUE(GoHome() && WaitLoadScreenGone());
    ASSERT_EQ(4u, Free().AIMapModels.size());
    for (size_t k = 0; k < 4; ++k) {
        const AIMapModel& house = *Free().AIMapModels[k];
        EXPECT_EQ(house.Data.GroupNum, house.GroupAINum()) << "house " << k;
        // The people of a house are split in two: those in the group and those still inside. With
        // 10 people and a group of 4, at most 6 remain inside.
        EXPECT_EQ(house.Data.PeopleNum - house.Data.GroupNum, house.HouseAINum()) << "house " << k;
        // Counts the people really placed on the map, so a huge saved number must not reach the
        // spawning.
        EXPECT_EQ(house.Data.GroupNum, int(People(k).size())) << "house " << k;
    }
    EXPECT_EQ(999, Building<MeatArea>().Num());
    // The repaired number also goes back into the saved state, so the stack and the save agree.
    EXPECT_EQ(999, w.DiamondAreaNum[0]);
    // (The first map's diamond machine is a display: it and its area read nothing saved.)
    MeatGrinder& grinder = Building<MeatGrinder>();
    // The saved 7 is more than this price, so it is lowered to the price itself.
    EXPECT_EQ(grinder.NeedNum(), grinder.SaveNum()) << "paid beyond the price";
    // The message gives the path of the value in the save, the old number and the limit used, so
    // its wording is part of what is checked.
    EXPECT_TRUE(log.Contains("PlayerInfo/WorldInfos/0/FreeInfo/AIMapInfos/0/GroupAINum: 100000000 is out of range; brought to " +
                             std::to_string(Free().AIMapModels[0]->Data.GroupNum) + " (its house's GroupNum)"));
    EXPECT_TRUE(log.Contains("PlayerInfo/WorldInfos/0/DiamondAreaNum/0: 5000 is out of range; brought to 999"));
    EXPECT_TRUE(log.Contains("PlayerInfo/WorldInfos/0/MachineUnlockNum/"));
    // Several values are repaired here, yet the original text is set aside a single time.
    EXPECT_EQ(1, log.Count("the saved text as it was is kept under 'PlayerInfo.damaged'")) << "kept once for all repairs";
}

}  // namespace

namespace {

TEST_F(FreeBuildings, ADiamondStackOfThirtyTwoStopsItsMachineAndTakingOneRestartsIt) {
    ASSERT_TRUE(EnterFreeWorld());
    DiamondArea& area = Building<DiamondArea>();
    DiamondMachine& machine = Building<DiamondMachine>();
    ASSERT_EQ(&machine, area.Machine);
    EXPECT_TRUE(machine.IsWork);
    // Adds 31 items, one short of the limit, to show that the machine does not stop early. No
    // ticks run in this case, so the stop and the restart both happen inside the calls.
    for (int i = 0; i < DiamondArea::Capacity - 1; ++i) area.CreatMeat(true);
    EXPECT_TRUE(machine.IsWork);
    area.CreatMeat(true);
    EXPECT_TRUE(area.IsFull());
    EXPECT_FALSE(machine.IsWork) << "full at 32";
    // Entry 1 of DiamondAreaNum belongs to this area, entry 0 to the grinder's stack. The count is
    // stored on adding as well as on removing.
    EXPECT_EQ(32, Saved().DiamondAreaNum[1]);
    ASSERT_NE(nullptr, area.Remove());
    EXPECT_TRUE(machine.IsWork);
    EXPECT_EQ(31, Saved().DiamondAreaNum[1]);
}

}  // namespace

namespace {

TEST_F(FreeBuildings, AfterASecondInTheGeneRoomTheListIsAskedForAndTheCameraTurnsUntilTheCreatureLeaves) {
    ASSERT_TRUE(EnterFreeWorld());
    GeneModificationRoom& room = Building<GeneModificationRoom>();
    int asked = 0;
    int token = 0;
    // The address of the local token serves as the listener's key, and the handler keeps a
    // reference to the local counter. It therefore has to be removed before the case ends.
    EvtDispatcher::AddListener(Events::OnShowFreeItemList, EvtHandler::Bind(this, &token, [&asked](EvtParams) { ++asked; }));
    PlaceVenom(room.GetTransform().Position() + Vec3(1, 0, 0));
    // 0.9 s is still short of the one second needed, and the next 0.3 s bring the stay to 1.2 s,
    // so the request must come in between.
    Seconds(0.9f);
    EXPECT_EQ(0, asked);
    Seconds(0.3f);
    EXPECT_EQ(1, asked);
    EXPECT_EQ(FreeCameraType::Focus, FreeCameraControl::Inst->m_CameraAnglePreset);
    Seconds(0.6f);
    const Vec3 target = room.TargetPoint->Position(), at = Venom().GetTransform().Position();
    // Only x and z are compared, so a difference in height between the creature and the point does
    // not matter.
    EXPECT_LT(std::hypot(target.x - at.x, target.z - at.z), 0.3f) << "the creature is walked to the room's point";
    PlaceVenom(Vec3(0, 0, 1));
    Seconds(0.2f);
    EXPECT_EQ(FreeCameraType::Normal, FreeCameraControl::Inst->m_CameraAnglePreset);
    // The handler built here has an empty function, so it is named by the same owner and token as
    // the one added.
    EvtDispatcher::RemoveListener(Events::OnShowFreeItemList, EvtHandler::Bind(this, &token, [](EvtParams) {}));
    // Staying on and then leaving raised no second request: the list is asked for once per stay.
    EXPECT_EQ(1, asked);
}

}  // namespace
