/*
 * Checks the world model's rules for hands, levels, skins, hats, offers and end numbers, and the
 * player model's event counts and scene choice. A case writes the saved state directly through
 * Info(), then calls World() and reads the result back from either side, as both look at the same
 * data. Expected values come partly from the shipped resources and tables, so those cases follow
 * content changes, while others hold fixed numbers that must be edited with the content. Order
 * matters inside a case, because later steps build on the state that earlier ones left.
 */
#include "FoundationFixture.h"
#include "game/foundation/PlayerModel.h"
#include "game/foundation/WorldModel.h"

#include <gtest/gtest.h>

#include <set>

using namespace game;
using testing_foundation::ShippedResources;
using testing_foundation::ShippedTables;

namespace {

class WorldModelTest : public testing_foundation::FoundationTest {
protected:
    // The offers chosen, by the index each choice leaves behind (the interface root queues
    // the panel; the level controller's tests see it there).
    std::vector<std::string> QueueOffers(int count) {
        // The order must match the values of ShowPanelIndex, 0 to 2, since the index picks the
        // name. GetShowPanel moves that index on as a side effect, so each pass of the loop
        // depends on the one before.
        static const char* const names[] = {"UpChangePanel", "UpDoorPanel", "AddYearPanel"};
        std::vector<std::string> shown;
        for (int i = 0; i < count; ++i) {
            World().GetShowPanel();
            shown.emplace_back(names[Info().ShowPanelIndex]);
        }
        return shown;
    }
};

TEST_F(WorldModelTest, HandsAndPowerByLevel) {
    EXPECT_EQ(World().MaxHandIndex(), 19);
    EXPECT_EQ(World().GetHandIndex(250), 2);
    // 5000 would lie beyond the last hand, so the index stops at the same 19 that MaxHandIndex
    // reports.
    EXPECT_EQ(World().GetHandIndex(5000), 19);
    EXPECT_EQ(World().GetPower(250), ShippedResources().PowerList[2]);
    World().MaxHandIndex(40);
    EXPECT_EQ(World().MaxHandIndex(), 19);  // at most AllHandNum - 1
    // A saved value below the floor is raised when the model is built.
    Info().MaxHandIndex = 3;
    // InitData applies the floor again to the saved 3, which gives 19 without building a new
    // model.
    World().InitData();
    EXPECT_EQ(World().MaxHandIndex(), 19);
}

TEST_F(WorldModelTest, InitLevelAddsSkinItemAndAddition) {
    Info().UnlockSkinIndex = 2;
    Info().Level.Lv = 5;
    Info().LevelAddition = 3;
    // Three parts add up: the level of the skin at the unlocked index, the table value at Lv 5 cut
    // to a whole number before adding, and the bonus of 3.
    int expected = ShippedTables().m_SkinData[2].Level + int(ShippedTables().m_LVData[5].Value) + 3;
    EXPECT_EQ(World().GetInitLevel(), expected);
    EXPECT_EQ(World().NextSkinData().Lv, 3);
}

TEST_F(WorldModelTest, UnlockSkinWearsItAndAdvancesTheColourUpToEight) {
    World().UnlockSkin(4);
    EXPECT_TRUE(Info().SkinStates[4]);
    EXPECT_EQ(Info().CurrentColorIndex, 4);
    EXPECT_EQ(Info().UnlockColorIndex, 2);
    // At 8 the colour index has reached its cap: unlocking skin 5 still wears that skin but leaves
    // the colour index where it is.
    Info().UnlockColorIndex = 8;
    World().UnlockSkin(5);
    EXPECT_EQ(Info().UnlockColorIndex, 8);
    World().UnlockSkin(30);  // out of range: refused, nothing changes
    EXPECT_EQ(Info().CurrentColorIndex, 5);
}

TEST_F(WorldModelTest, RandomLockedPicksOnlyLockedEntries) {
    Info().SkinStates = {true, true, false, true, false, true, true, true, true};
    std::set<int> seen;
    for (int i = 0; i < 50; ++i) seen.insert(World().GetRandomLockSkinIndex());
    // Equality demands both that no unlocked index was drawn and that 2 and 4 each came up at
    // least once in the 50 draws.
    EXPECT_EQ(seen, (std::set<int>{2, 4}));
    Info().HatStates = std::vector<bool>(9, true);
    EXPECT_TRUE(World().IsAllHatUnlock());
    // With nothing left to unlock, the draw still has to give a usable index from 0 to 8, not a
    // marker such as -1.
    for (int i = 0; i < 50; ++i) {
        int hat = World().GetRandomLockHatIndex();
        EXPECT_TRUE(hat >= 0 && hat <= 8) << hat;
    }
    // An empty list holds no locked entry, so it counts as fully unlocked.
    Info().SkinStates.clear();
    EXPECT_TRUE(World().IsAllSkinUnlock());
}

TEST_F(WorldModelTest, SelectHatRaisesTheEvent) {
    int raised = 0;
    EvtDispatcher::AddListener(Events::OnHatChange, EvtHandler::Bind(this, "hat", [&raised](EvtParams) { ++raised; }));
    World().SelectHat(3);
    EXPECT_EQ(World().HatIndex(), 3);
    EXPECT_EQ(raised, 1);
}

TEST_F(WorldModelTest, OfferRotationSkipsFinishedUpgrades) {
    EXPECT_EQ(QueueOffers(4), (std::vector<std::string>{"UpChangePanel", "UpDoorPanel", "AddYearPanel", "UpChangePanel"}));
    // Machine at its last stage and gate upgrade done: straight to the level-addition offer.
    Info().ShowPanelIndex = -1;
    Info().DNAMachineIndex = int(ShippedResources().MachineData.size()) - 1;
    Info().DNAItemIndex = 3;
    EXPECT_EQ(QueueOffers(1), (std::vector<std::string>{"AddYearPanel"}));
    EXPECT_EQ(Info().ShowPanelIndex, 2);
    // From index 2 the search wraps to 0 and 1, skips both as finished and lands on 2 again, so
    // the same offer repeats.
    EXPECT_EQ(QueueOffers(2), (std::vector<std::string>{"AddYearPanel", "AddYearPanel"}));
    // Only the machine finished: gate and level offers alternate.
    Info().DNAItemIndex = 0;
    EXPECT_EQ(QueueOffers(3), (std::vector<std::string>{"UpDoorPanel", "AddYearPanel", "UpDoorPanel"}));
}

TEST_F(WorldModelTest, EndNumbersParsedFromTheContent) {
    ASSERT_EQ(World().LevelEndNums.size(), ShippedResources().LevelEndNum.size());
    EXPECT_EQ(World().GetEndNums().front(), 20);
    Info().EndNumIndex = 1;
    EXPECT_EQ(World().GetEndNums().front(), 40);
}

TEST_F(WorldModelTest, EventCountsAndSceneNames) {
    PlayerModel& player = *DataContral::Player;
    EXPECT_EQ(player.GetEventNum("level_start", false), 0);
    // Passing true adds one and returns the new count; passing false only reads, and gives 0 for a
    // name not yet counted.
    EXPECT_EQ(player.GetEventNum("level_start", true), 1);
    EXPECT_EQ(player.GetEventNum("level_start", true), 2);
    EXPECT_EQ(player.GetEventNum("level_start", false), 2);
    EXPECT_EQ(DataContral::playerData->EvtNum.at("level_start"), 2);
    struct Case {
        int level;
        const char* scene;
    };
    for (const Case& c : {Case{0, "S1"}, {4, "S1"}, {6, "S1"}, {14, "S1"}, {5, "Boss"}, {15, "Boss"}, {25, "Boss"}}) {
        DataContral::playerData->Level = c.level;
        EXPECT_EQ(player.GetSceneName(), c.scene) << c.level;
    }
}

}  // namespace
