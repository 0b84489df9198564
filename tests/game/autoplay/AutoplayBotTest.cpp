// The bot in a booted game: it plays the first maps to their ends through pointer input
// alone, punching through the end rows, and moves on to the next map through the level-end
// screens; a level it cannot end in time is given up and reported unfinished.
#include "game/autoplay/AutoplayBot.h"
#include "game/foundation/DataContral.h"
#include "tests/game/boot/BootFixture.h"

#include "game/course/DNAMachine.h"
#include "game/course/Gates.h"
#include "game/course/Traps.h"
#include "game/foundation/SaveRecords.h"
#include "game/run/AIPlayer.h"
#include "game/run/GameContral.h"
#include "game/run/MainPlayer.h"
#include "game/foundation/WorldModel.h"
#include "game/ui/panels/FinishPanels.h"
#include "game/ui/root/UIRoot.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <set>

using namespace game;

namespace {

class AutoplayBotTest : public testing_boot::BootTest {
protected:
    // Steps until the bot is done; false when it was still playing after maxFrames.
    bool Play(AutoplayBot& bot, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i)
            if (!bot.Step()) return true;
        return false;
    }
    // Boots on a fresh save folder `name` whose player has reached the saved level `level`;
    // returns the folder.
    std::string BootAtSavedLevel(const char* name, int level) {
        const std::string dir = testing_boot::TempDir(name);
        {
            engine::KeyValueStore store;
            EXPECT_TRUE(store.Open(dir + "/save.db"));
            PlayerInfo saved;
            saved.Level = level;
            DataContral::Store = &store;
            DataContral::Save(saved);
            DataContral::Save(GameData());
            DataContral::Store = nullptr;
        }
        GameHostOptions options;
        options.saveDir = dir;
        Boot(options);
        return dir;
    }
};

TEST_F(AutoplayBotTest, PlaysTheFirstTwoMapsThroughTheEndRowsAndTheLevelEndScreens) {
    Boot();
    AutoplayBot bot(*host, 2, 1.0f / 60.0f);
    ASSERT_TRUE(Play(bot, 60 * 200));
    ASSERT_EQ(2u, bot.Levels().size());
    EXPECT_TRUE(bot.AllFinished());
    for (int i = 0; i < 2; ++i) {
        const AutoplayLevel& level = bot.Levels()[i];
        EXPECT_EQ(i + 1, level.number);
        EXPECT_EQ("Map" + std::to_string(i + 1), level.map);
        EXPECT_TRUE(level.result == "won" || level.result == "lost") << level.result;
        EXPECT_GT(level.seconds, 5.0);
        EXPECT_GT(level.level, 0) << "the bot took no gain on " << level.map;
        EXPECT_TRUE(level.hasEndRow);
        EXPECT_GE(level.endRow, 4) << "the bot broke few end rows on " << level.map;
        // Every broken end block paid its reward into the money.
        EXPECT_GT(level.moneyAfter, level.moneyBefore + 3.0f * float(level.endRow) - 0.5f);
    }
    // Both maps are won through all eight rows. On the second the weakest block of a row
    // changes lanes from row to row: the bot keeps to the lane with the least left to break
    // rather than chasing each row's weakest block.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ("won", bot.Levels()[i].result) << bot.Levels()[i].map;
        EXPECT_EQ(8, bot.Levels()[i].endRow) << bot.Levels()[i].map;
    }
    EXPECT_EQ(2, DataContral::playerData->Level);  // the first finish panel raised it after each level
    nlohmann::json report = bot.Report(1);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(bot.Levels()[i].endRow, report["levels"][i]["endRow"].get<int>());
}

// The two machine maps (levels 4 and 5) are won: on each the bot punches the
// strand clusters empty into the DNA machine, goes through one of its open gates, and
// punches the towers down.
TEST_F(AutoplayBotTest, WinsTheMachineMapsThroughAnOpenMachineGate) {
    const std::string dir = BootAtSavedLevel("autoplaymachines", 3);
    AutoplayBot bot(*host, 2, 1.0f / 60.0f);
    std::set<std::string> gatePassed, clustersEmptied, towersDown;
    std::vector<OnlyNumDoor*> gates;
    std::vector<DNAItem*> clusters;
    std::vector<TowerTrap*> towers;
    bool done = false;
    for (int i = 0; i < 60 * 250 && !done; ++i) {
        done = !bot.Step();
        GameContral* c = GameContral::Inst;
        if (!c || !c->Map) continue;
        gates.clear();
        clusters.clear();
        towers.clear();
        c->Map->GetComponentsInChildren(gates, true);
        c->Map->GetComponentsInChildren(clusters, true);
        c->Map->GetComponentsInChildren(towers, true);
        const std::string map = c->Map->Name();
        for (OnlyNumDoor* g : gates)
            if (!g->GetGameObject().IsActiveSelf()) gatePassed.insert(map);
        if (!clusters.empty() && std::all_of(clusters.begin(), clusters.end(), [](DNAItem* d) { return d->Items.empty() && d->Num > 0; }))
            clustersEmptied.insert(map);
        if (!towers.empty() && std::all_of(towers.begin(), towers.end(), [](TowerTrap* t) { return t->CubeList.empty(); }))
            towersDown.insert(map);
    }
    ASSERT_TRUE(done);
    ASSERT_EQ(2u, bot.Levels().size());
    for (const AutoplayLevel& level : bot.Levels()) {
        SCOPED_TRACE(level.map);
        EXPECT_EQ("won", level.result);
        EXPECT_EQ(8, level.endRow);
        EXPECT_TRUE(gatePassed.count(level.map)) << "no machine gate taken";
        EXPECT_TRUE(clustersEmptied.count(level.map)) << "strands left in a cluster";
        EXPECT_TRUE(towersDown.count(level.map)) << "a tower still stands";
    }
    EXPECT_EQ("MachineMap", bot.Levels()[0].map);
    EXPECT_EQ("HazardMap", bot.Levels()[1].map);
    host.reset();
    std::filesystem::remove_all(dir);
}

// The boss level (the sixth): the bot stands in the attack form, lines up with the soldiers
// and the gates coming down through the pointer alone, and kills the boss.
TEST_F(AutoplayBotTest, PlaysTheBossLevelToTheBossesDeath) {
    const std::string dir = BootAtSavedLevel("autoplayboss", 5);
    AutoplayBot bot(*host, 1, 1.0f / 60.0f);
    ASSERT_TRUE(Play(bot, 60 * 200));
    ASSERT_EQ(1u, bot.Levels().size());
    const AutoplayLevel& level = bot.Levels()[0];
    EXPECT_EQ("Boss", level.map);
    EXPECT_EQ("Boss", level.scene);
    EXPECT_EQ("won", level.result);
    EXPECT_FALSE(level.hasEndRow);
    EXPECT_GT(level.level, 10) << "the bot took no Level gate";
    EXPECT_GT(level.moneyAfter, level.moneyBefore) << "the soldiers and the boss paid nothing";
    EXPECT_EQ(1, DataContral::playerData->BossIndex);
    host.reset();
    std::filesystem::remove_all(dir);
}

// With AcceptOffers the bot takes what the screens offer for a video: the offer before the
// third level, and the multiplied payout after it (more than the plain amount).
TEST_F(AutoplayBotTest, AcceptingOffersWatchesTheirVideosAndTakesTheMultipliedPayout) {
    const std::string dir = BootAtSavedLevel("autoplayaccept", 2);  // an offer comes before the run
    ASSERT_LT(0, TickUntil([] { return DataContral::CurrentWorld() != nullptr; }));
    auto offered = [] {
        const WorldModel* w = DataContral::CurrentWorld();
        return w->DNAMachineIndex() + w->DNAItemIndex() + w->LevelAddition();
    };
    const int before = offered();
    AutoplayBot bot(*host, 2, 1.0f / 60.0f);
    bot.AcceptOffers = true;
    ASSERT_TRUE(Play(bot, 60 * 300));
    ASSERT_EQ(2u, bot.Levels().size());
    EXPECT_TRUE(bot.AllFinished());
    EXPECT_GT(offered(), before) << "the offer before the run was not taken";
    const float income = DataContral::CurrentWorld()->Income.Value();
    const float payout = bot.Levels()[1].moneyBefore - bot.Levels()[0].moneyAfter;
    EXPECT_GT(payout, NextFinishPanel::PlainMoney(income, 2) + 0.5f) << "the plain payout was taken";
    host.reset();
    std::filesystem::remove_all(dir);
}

// Where the bot's runner crosses the track at depth z on the first map, and whether it was
// thrown back before getting there; with strongRivalX set, a rival far stronger than the
// runner stands just beyond that place.
struct Crossing {
    float x = 0;
    bool thrownBack = false;
};

class AutoplayRivalTest : public AutoplayBotTest {
protected:
    Crossing CrossAt(float z, const float* strongRivalX) {
        Boot();
        EXPECT_LT(0, TickUntil([] { return GameContral::Inst && GameContral::Inst->IsReady && GameContral::Inst->Map; }));
        GameContral* c = GameContral::Inst;
        if (strongRivalX) {
            engine::ContentErrors errors;
            engine::InstantiateOptions options;
            options.world = &World();
            options.parent = &c->Map->GetTransform();
            engine::GameObject* rival = UIRoot::Templates().Instantiate("Run/AIPlayer", options, errors);
            EXPECT_NE(nullptr, rival) << (errors.Empty() ? std::string() : errors.All()[0].ToString());
            if (!rival) return {};
            AIPlayer* ai = rival->GetComponent<AIPlayer>();
            ai->InitNum = 50;
            rival->GetTransform().SetPosition(engine::Vec3(*strongRivalX, 0.65f, z + 1.0f));
            ai->TargetPos = rival->GetTransform().Position();  // it waits where it stands
            c->AIs.emplace_back(rival->GetComponent<AIPlayer>());
        }
        AutoplayBot bot(*host, 1, 1.0f / 60.0f);
        Crossing result;
        float maxZ = -1e9f;
        for (int i = 0; i < 60 * 60 && bot.Step(); ++i) {
            const engine::Vec3 p = c->player->GetTransform().Position();
            if (p.z < maxZ - 0.3f) result.thrownBack = true;
            maxZ = std::max(maxZ, p.z);
            if (p.z >= z) {
                result.x = p.x;
                return result;
            }
        }
        ADD_FAILURE() << "the runner never reached z " << z;
        return result;
    }
};

// A rival stronger than the body would knock the runner back: the bot reads its sign and
// takes another lane rather than the one it would have run down.
TEST_F(AutoplayRivalTest, StepsAroundARivalStrongerThanTheBody) {
    const float z = 15.0f;
    const Crossing free = CrossAt(z, nullptr);
    ASSERT_FALSE(free.thrownBack);
    host.reset();
    testing_boot::ClearHubs();
    const Crossing blocked = CrossAt(z, &free.x);
    EXPECT_FALSE(blocked.thrownBack);
    EXPECT_GT(std::abs(blocked.x - free.x), 1.0f) << "the bot ran into the rival's lane";
}

TEST_F(AutoplayBotTest, GivesUpALevelAfterItsTimeLimit) {
    Boot();
    AutoplayBot bot(*host, 3, 1.0f / 60.0f, 3.0);
    ASSERT_TRUE(Play(bot, 60 * 60));
    ASSERT_EQ(1u, bot.Levels().size());  // the run stops at the first level not ended
    EXPECT_EQ("unfinished", bot.Levels()[0].result);
    EXPECT_FALSE(bot.AllFinished());
    EXPECT_NEAR(3.0, bot.Levels()[0].seconds, 0.05);
}

}  // namespace
