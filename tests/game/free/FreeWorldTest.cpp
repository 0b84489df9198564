// The free world played headless through the real boot: houses and their people, the
// creature's catches, load and capacity, delivery at the nest, and the map's progress.
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "game/foundation/AIMapModel.h"
#include "game/foundation/IAnalytics.h"
#include "game/foundation/UpdataEvent.h"
#include "game/course/Fragment.h"
#include "game/free/DiamondObj.h"
#include "game/free/LookAtArrow.h"
#include "tests/game/free/FreeFixture.h"

#include <algorithm>
#include <cmath>

using namespace game;
using engine::Vec3;

namespace {

// Adds nothing to the fixture beyond a suite name. Every test gets a fresh fixture object, so each
// boots its own game and leaves no state in the fixture for the next.
class FreeWorld : public testing_free::FreeTest {};

TEST_F(FreeWorld, HomeOpensMapZeroWithEveryHouseStartedAfresh) {
    ASSERT_TRUE(EnterFreeWorld());
    EXPECT_EQ("Play1", SceneName());
    EXPECT_EQ(0, Free().CurrentIndex());
    EXPECT_EQ(1, Free().LevelCount());
    ASSERT_EQ(4u, Control().AIMaps.size());
    // A house splits its PeopleNum in two: GroupNum people stand outside and the rest wait inside.
    // With 10 people and a group of 3, People() must list 3 and HouseAINum() must say 7.
    for (size_t i = 0; i < Control().AIMaps.size(); ++i) {
        const AIMapModel& model = *Free().AIMapModels[i];
        EXPECT_EQ(model.Data.GroupNum, int(People(i).size())) << "house " << i;
        EXPECT_EQ(model.Data.PeopleNum - model.Data.GroupNum, model.HouseAINum()) << "house " << i;
    }
}

}  // namespace

namespace {

// A person of the house taken out of play as a finished catch leaves it.
void Eat(AI& ai) {
    // Tests count on the model's group number dropping during this call, before the next tick: one
    // below checks it straight after.
    ai.DestroySelf();
    ai.GetGameObject().SetActive(false);
}

// The lookup's result is dereferenced unchecked, so lv has to be a level that the table holds.
const AIData& Kind(int lv) { return *DataContral::ExcleData().FindAIData(lv); }

TEST_F(FreeWorld, AHouseOfTenReleasesOneAfterEachEatenPersonAndTurnsToRuinAfterTheTenth) {
    ASSERT_TRUE(EnterFreeWorld());
    AIMap& house = House(0);  // LV 1: 10 people, 3 out at once, one every 4 s
    AIMapModel& model = *house.MapModel();
    ASSERT_EQ(10, model.Data.PeopleNum);
    ASSERT_EQ(3, model.Data.GroupNum);
    EXPECT_EQ(7, model.HouseAINum());
    EXPECT_EQ(3, int(People(0).size()));
    // Six seconds outlasts the 4 s release interval, so a timer that ignored the size of the group
    // would already have let a fourth person out.
    Seconds(6);
    EXPECT_EQ(3, int(People(0).size())) << "no release while the group is out";

    Eat(*People(0)[0]);
    EXPECT_EQ(2, model.GroupAINum());
    // The release is bracketed by half a second on each side: with an interval of 4 s the group is
    // still 2 at 3.5 s and back to 3 at 4.5 s.
    Seconds(model.Data.NpcCreatTime - 0.5f);
    EXPECT_EQ(2, int(People(0).size()));
    Seconds(1.0f);
    EXPECT_EQ(3, int(People(0).size())) << "one walks out of the door NpcCreatTime after the catch";
    EXPECT_EQ(6, model.HouseAINum());

    ASSERT_NE(nullptr, house.fragment);
    EXPECT_FALSE(house.fragment->GetGameObject().IsActiveSelf()) << "the pieces wait hidden";
    // A weak reference, because the object is expected to be destroyed while the loop below runs.
    // A raw pointer would dangle, whereas this one turns null.
    engine::WeakRef<engine::GameObject> pieces(house.fragment->GetGameObject());
    engine::LogCapture log;
    // One person was eaten above, so nine rounds make ten. The first six rounds each draw a
    // replacement from the 6 still inside; the last three take the group from 3 to 0. Each wait
    // lasts 4.5 s, so the final one also covers the 3 s that the pieces stay.
    for (int eaten = 1; eaten < 10; ++eaten) {
        ASSERT_FALSE(People(0).empty()) << "after " << eaten;
        Eat(*People(0)[0]);
        Seconds(model.Data.NpcCreatTime + 0.5f);
    }
    EXPECT_EQ(0, model.HouseAINum() + model.GroupAINum());
    EXPECT_TRUE(People(0).empty());
    EXPECT_FALSE(house.IsUnlock());
    EXPECT_TRUE(house.LockTra->GetGameObject().IsActiveSelf()) << "the ruin shows";
    EXPECT_FALSE(house.UnlockTra->GetGameObject().IsActiveSelf());
    EXPECT_EQ(nullptr, pieces.Get()) << "the house shattered and its pieces are gone 3 s later";
}

TEST_F(FreeWorld, HouseTimersRunWhileARunLevelIsPlayedAndReenteringKeepsTheMap) {
    ASSERT_TRUE(EnterFreeWorld());
    // House 0 goes from 3 outside and 7 inside to 1 outside and 7 inside. Two releases bring it to
    // 3 and 5, the figures expected both during the run level and after the return.
    Eat(*People(0)[0]);
    Eat(*People(0)[0]);
    Eat(*People(1)[0]);
    Control().Level();
    ASSERT_GE(TickUntil([] { return GameContral::Inst && GameContral::Inst->IsReady; }), 0);
    EXPECT_EQ("S1", SceneName());
    Seconds(12);  // house 0 needs two releases of 4 s, house 1 one of 3.75 s
    // The counts come from the models in FreeModel rather than from People(), since the timers
    // have to advance while the map itself is not open.
    EXPECT_EQ(3, Free().AIMapModels[0]->GroupAINum());
    EXPECT_EQ(3, Free().AIMapModels[1]->GroupAINum());
    EXPECT_EQ(5, Free().AIMapModels[0]->HouseAINum());

    ASSERT_TRUE(GoHome());
    EXPECT_EQ(1, Free().LevelCount()) << "the same map again: no reset";
    EXPECT_EQ(3, int(People(0).size()));
    EXPECT_EQ(3, int(People(1).size()));
    EXPECT_EQ(5, Free().AIMapModels[0]->HouseAINum());
}

TEST_F(FreeWorld, PeopleFleeFromTheCreatureWithinItsReachButShootersNever) {
    ASSERT_TRUE(EnterFreeWorld());
    Venom().IsPause = true;  // keep the arm from catching them
    PlaceVenom({0, 0, 20});
    Tick();
    struct Case {
        size_t house;
        float distance;
        bool flees;
    };
    // 3.9 is the edge (not below it: no flight); 3.901 stands for it because world positions
    // under nested parents carry a few 1e-7 of rounding.
    const Case cases[] = {{0, 3.8f, true}, {0, 3.901f, false}, {1, 2.0f, true}, {3, 2.0f, false}, {3, 0.5f, false}};
    // Houses 0 and 3 appear twice and each time supply their last person, so the flag is cleared
    // first, or an earlier flight could pass for a new one.
    for (const Case& c : cases) {
        AI& ai = *People(c.house).back();
        ai.IsRunAway = false;
        PlaceVenom({0, 0, 20});
        Place(ai, Vec3(c.distance, 0, 20));
        // Update is called directly instead of ticking the world, so nothing else moves between
        // the placing and the check and the distance stays the one in the table.
        ai.Update();
        EXPECT_EQ(c.flees, ai.IsRunAway) << "house " << c.house << " at " << c.distance << " measured "
                                         << glm::distance(ai.GetTransform().Position(), Venom().GetTransform().Position());
        // Moved far off so that this person is not left beside the creature's spot during the
        // later cases.
        Place(ai, Vec3(-20, 0, -20));
    }
}

TEST_F(FreeWorld, AFleeWithNoMeshAroundLeavesThePersonWhereItStandsAndLogs) {
    ASSERT_TRUE(EnterFreeWorld());
    Venom().IsPause = true;
    AI& ai = *People(0).back();
    // Far outside the fenced field every candidate lies off the mesh.
    PlaceVenom({200, 0, 200});
    // Just the transform is moved. Place would also warp the agent, and there is no mesh here to
    // put it on.
    ai.GetTransform().SetPosition({201, 0, 200});
    engine::LogCapture log;
    ai.RunAway();
    EXPECT_TRUE(log.Contains("!!!!!!!!!!!!!!!!!!!!!!!!!!"));
    EXPECT_FALSE(ai.IsRunAway) << "the flee ends at once, where the person stands";
    EXPECT_FLOAT_EQ(201.0f, ai.GetTransform().Position().x);
}

TEST_F(FreeWorld, ACatchHoldsForHPOverAttackThenTheLoadGrowsAndTheCountMoves) {
    ASSERT_TRUE(EnterFreeWorld());
    const float attack = DataContral::CurrentWorld()->Attack.Value();
    EXPECT_FLOAT_EQ(12.0f / attack, Venom().GetAttackTime(12.0f));
    AI& walker = *People(0).back();
    const float hold = walker.HP() / attack;  // 20 / 10 = 2 s
    PlaceVenom({0, 0, 20});
    // The person starts out of reach and comes close two ticks later, because the catch sphere
    // reacts to a body entering it, not to one already inside. The ticks also let the physics take
    // in the creature's new position.
    Place(walker, {-20, 0, -20});
    Tick(2);
    Place(walker, {1.5f, 0, 20});
    int frames = 0;
    // The limit of 600 frames is 10 s of game time. If no catch happens the loop still ends, and
    // the expectations below report it.
    while (Free().EatAICount() == 0 && frames < 600) {
        Place(walker, {1.5f, 0, 20});  // stands still beside the creature
        Tick();
        ++frames;
    }
    const float seconds = float(frames) * testing_free::Dt;
    // With a hold of 2 s the whole catch should take 2.5 s, so between 141 and 159 frames pass.
    EXPECT_NEAR(0.25f + hold + 0.25f, seconds, 0.15f) << "reach, hold, reel in";
    EXPECT_EQ(1, Free().EatAICount());
    ASSERT_EQ(1u, Free().AIDataList.size());
    EXPECT_EQ(walker.Data.Lv, Free().Info->AIDataList[0]);
    EXPECT_EQ(walker.Data.MeatNum, Venom().MeatNum());
    EXPECT_EQ(2, int(People(0).size())) << "the eaten person left its house";
}

TEST_F(FreeWorld, CapacityTenWithNineCarriedStillCatchesAThreeMeatPersonAndIsThenFull) {
    ASSERT_TRUE(EnterFreeWorld());
    // Level 6 is picked for its capacity of 10. The next line asserts that, because the sums below
    // depend on it.
    DataContral::CurrentWorld()->Capacity.LV(6);
    ASSERT_EQ(10, Venom().Capacity());
    Free().AddAI(Kind(2));
    Free().AddAI(Kind(2));
    Free().AddAI(Kind(2));  // 3 + 3 + 3 = 9
    ASSERT_EQ(9, Venom().MeatNum());
    // The space left is smaller than the next person's 3 meat. A catch needs some room, not enough
    // for the whole person, so the load may end above the capacity: 9 + 3 = 12.
    EXPECT_EQ(1, Venom().FreeSpace());
    int full = 0;
    EvtDispatcher::AddListener(Events::OnVenomFull, EvtHandler::Bind(this, &full, [&full](EvtParams) { ++full; }));
    AI& jogger = *People(1).back();  // MeatNum 3
    ASSERT_EQ(3, jogger.Data.MeatNum);
    PlaceVenom({0, 0, 20});
    for (int i = 0; i < 600 && Free().EatAICount() == 0; ++i) {
        Place(jogger, {1.5f, 0, 20});
        Tick();
    }
    EXPECT_EQ(12, Venom().MeatNum());
    EXPECT_TRUE(Venom().IsFull());
    EXPECT_GE(full, 1);
    EXPECT_TRUE(Venom().Arrow->GetGameObject().IsActiveSelf()) << "the arrow shows the way to the nest";

    // Full: the next person in reach is left alone.
    AI& other = *People(1).front();
    // Called directly, so the refusal does not depend on the physics reporting a contact.
    Venom().EnterAttackRange(&other);
    EXPECT_FALSE(Venom().IsAttack);
}

TEST_F(FreeWorld, TheNestUnloadsOldestFirstAfterHalfASecondOneEveryTenthAndStopsWhenLeft) {
    ASSERT_TRUE(EnterFreeWorld());
    Free().AddAI(Kind(1));  // 2 meat: 10 diamonds
    Free().AddAI(Kind(2));  // 3 meat: 15
    Free().AddAI(Kind(3));  // 4 meat: 20
    WorldModel& world = *DataContral::CurrentWorld();
    // Currency is compared with this starting value. Each meat pays 5 diamonds, so the load of 2 +
    // 3 + 4 must add 45.
    const float before = world.Currency();
    const Vec3 nest = Control().venomBase->GetTransform().Position();
    PlaceVenom(nest);
    // Diamonds come 0.5 s (the wait) + 0.5 s (the flight) after arriving, then every 0.1 s.
    std::vector<float> paid;
    float last = before;
    // 120 ticks are 2 s, well past the last payment, due at about 1.2 s. Two payments landing in
    // one tick would be recorded as one entry and fail the count of three.
    for (int i = 0; i < 120; ++i) {
        Tick();
        if (world.Currency() != last) {
            paid.push_back(float(i + 1) * testing_free::Dt);
            last = world.Currency();
        }
    }
    ASSERT_EQ(3u, paid.size());
    EXPECT_NEAR(1.0f, paid[0], 0.1f);
    EXPECT_NEAR(0.1f, paid[1] - paid[0], 0.04f);
    EXPECT_NEAR(0.1f, paid[2] - paid[1], 0.04f);
    EXPECT_FLOAT_EQ(before + 45.0f, world.Currency());
    EXPECT_EQ(0, Venom().MeatNum());

    // Leaving after the first: the rest stays carried.
    Free().AddAI(Kind(1));
    Free().AddAI(Kind(1));
    Free().AddAI(Kind(1));
    // The creature still stands on the nest from the first half. It is moved away before any tick
    // can unload the new load, and the half second apart makes the next arrival start a new wait.
    PlaceVenom(nest + Vec3(0, 0, 15));
    Seconds(0.5f);
    PlaceVenom(nest);
    // The first unload is due at 0.5 s and the second at 0.6 s, so leaving at 0.55 s falls between
    // them.
    Seconds(0.55f);  // the wait and the first unload
    PlaceVenom(nest + Vec3(0, 0, 15));
    // Long enough for the other two to be unloaded as well if leaving did not stop it.
    Seconds(1.0f);
    EXPECT_EQ(2u, Free().AIDataList.size());
}

}  // namespace

namespace {

// Keeps the messages with parameters that reach the analytics facade.
struct ParameterRecorder : IAnalytics {
    std::vector<std::pair<std::string, EventParameters>> events;
    // Messages with plain string parameters are dropped, since the test looks at typed values.
    void SendEvent(const std::string&, const std::string&, const std::string&, const std::string&) override {}
    void SendEvent(const std::string& message, const EventParameters& parameters) override {
        events.emplace_back(message, parameters);
    }
};

TEST_F(FreeWorld, TheStageStartCarriesItsNumberAsAWholeNumber) {
    // Boots step by step instead of through EnterFreeWorld, so the recorder can be put in place
    // after the boot but before the map opens and sends its message.
    Boot();
    ASSERT_GE(TickUntil([] { return GameContral::Inst && GameContral::Inst->IsReady; }), 0);
    // Static because the lambda installed below captures nothing and so cannot refer to an
    // ordinary local. It keeps its contents if the test is repeated in one process, hence the
    // clear.
    static ParameterRecorder recorder;
    recorder.events.clear();
    auto* const facade = IAnalytics::Find;
    IAnalytics::Find = [] { return static_cast<IAnalytics*>(&recorder); };
    const bool entered = GoHome();
    // Put back before the assertion, which returns from the test on failure and would otherwise
    // leave later tests talking to the recorder.
    IAnalytics::Find = facade;
    ASSERT_TRUE(entered);
    auto start = std::find_if(recorder.events.begin(), recorder.events.end(), [](const auto& e) { return e.first == "stage_start"; });
    ASSERT_NE(start, recorder.events.end());
    EXPECT_EQ(EventValue(std::string("level1")), start->second.at("stage_name"));
    EXPECT_EQ(EventValue(int64_t(1)), start->second.at("stage_number"));
}

TEST_F(FreeWorld, OnAFinishedMapEnteredAgainTheArrowPointsAtTheNextMapSignAndStaysShown) {
    ASSERT_TRUE(EnterFreeWorld());
    // Setting the count to the target finishes map 0 without any catches. The map is then left and
    // entered again, so the arrow's state comes from opening an already finished map.
    Free().EatAICount(DataContral::Config.LevelTargetNum.at(0));
    Control().Level();
    ASSERT_GE(TickUntil([] { return GameContral::Inst && GameContral::Inst->IsReady; }), 0);
    ASSERT_TRUE(GoHome());
    ASSERT_TRUE(Free().HasFinishLevel());
    ASSERT_FALSE(Venom().IsFull());
    auto* arrow = Venom().Arrow->GetGameObject().GetComponent<LookAtArrow>();
    ASSERT_NE(nullptr, arrow);
    EXPECT_EQ(&Control().NextLevel->GetGameObject(), arrow->Target.Get());
    EXPECT_TRUE(Venom().Arrow->GetGameObject().IsActiveSelf()) << "shown with nobody carried";
    // A second of updates with a creature that is not full shows that the arrow is not hidden
    // again after the opening.
    Seconds(1);
    EXPECT_TRUE(Venom().Arrow->GetGameObject().IsActiveSelf());
}

TEST_F(FreeWorld, TheBossRoamsOnlyWhenTheSavedStateAsksAndBurstsIntoFortyPickups) {
    ASSERT_TRUE(EnterFreeWorld());
    ASSERT_NE(nullptr, Control().Boss);
    EXPECT_FALSE(Control().Boss->GetGameObject().IsActiveSelf()) << "a fresh save has no boss";

    // The saved state is changed while the map is open, so the test leaves and returns to have the
    // boss set up from it.
    DataContral::playerData->BossIndex = 7;
    DataContral::playerData->BossState = true;
    Control().Level();
    ASSERT_GE(TickUntil([] { return GameContral::Inst && GameContral::Inst->IsReady; }), 0);
    ASSERT_TRUE(GoHome());
    FreeBoss* boss = Control().Boss->GetGameObject().GetComponent<FreeBoss>();
    ASSERT_NE(nullptr, boss);
    ASSERT_TRUE(boss->GetGameObject().IsActiveInHierarchy());
    // The saved index counts from one: 6 gives model 5, 7 wraps round to model 0, and 0 falls back
    // to the first model as well.
    EXPECT_EQ(0, FreeBoss::ModelIndex(7));
    EXPECT_EQ(5, FreeBoss::ModelIndex(6));
    EXPECT_EQ(0, FreeBoss::ModelIndex(0));
    const Vec3 from = boss->GetTransform().Position();
    Seconds(3);
    EXPECT_GT(glm::length(boss->GetTransform().Position() - from), 1.0f) << "it wanders";
    EXPECT_FLOAT_EQ(1000.0f, boss->HP());

    // Caught, the boss counts as an eaten person, but it is not carried and makes no eating sound.
    auto eatingSounds = [this] {
        std::vector<engine::AudioSource*> sources;
        World().FindObjectsOfType(sources);
        // Sound objects that exist but are switched off are not counted. The number is compared
        // before and after the catch, so sounds already present do no harm.
        return std::count_if(sources.begin(), sources.end(), [](engine::AudioSource* s) {
            return s->GetGameObject().Name() == "EatPerson" && s->GetGameObject().IsActiveInHierarchy();
        });
    };
    const int eaten = Free().EatAICount();
    const size_t carried = Free().AIDataList.size();
    const auto soundsBefore = eatingSounds();
    // Finishing the attack by hand skips the hold, which would be long for 1000 HP. The eaten
    // count must rise by one while the carried list keeps its size.
    Venom().FinishAttack(boss);
    EXPECT_EQ(eaten + 1, Free().EatAICount());
    EXPECT_EQ(carried, Free().AIDataList.size());
    EXPECT_EQ(soundsBefore, eatingSounds());

    // The arm's catch completes: pickups scatter and the boss does not come back.
    boss->EndCaptured(true);
    Seconds(1.2f);
    int pickups = 0;
    std::vector<DiamondObj*> found;
    World().FindObjectsOfType(found);
    // Inactive pickups are left out, so just those scattered and still lying on the map make up
    // the 40.
    for (DiamondObj* p : found) pickups += p->GetGameObject().IsActiveInHierarchy() ? 1 : 0;
    EXPECT_EQ(40, pickups);
    // With the flag cleared in the saved data, the next entry to the map has no request for a
    // boss.
    EXPECT_FALSE(DataContral::playerData->BossState);
    EXPECT_FALSE(boss->Model->GetGameObject().IsActiveSelf());
}

}  // namespace
