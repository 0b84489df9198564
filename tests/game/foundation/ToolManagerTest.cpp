/*
 * Runs ToolManager and SceneExtension against a small three-layer setup: a world with two empty
 * scenes, a handful of objects and hand-driven ticks. The tests that need a live instance get it
 * through inst(), which looks for a component in the current world or makes one, so the world has
 * to exist first. Delayed work moves only when a test calls Tick, which is why elapsed time can be
 * worked out exactly from the tick counts. The parsing and min/max tests call static helpers and
 * need no world.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/foundation/SceneExtension.h"
#include "game/foundation/ToolManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace game;

namespace {

class ToolManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The loaders build nothing and just report success, so every object in a test comes from
        // the test itself or from ToolManager.
        world.RegisterScene("Level", [](engine::World&, const std::string&) { return true; });
        world.RegisterScene("Other", [](engine::World&, const std::string&) { return true; });
        world.LoadSceneNow("Level");
    }
    // Children are created in index order, so the position in the list returned by Active matches
    // the number in the child's name.
    engine::GameObject& Parent(int children) {
        engine::GameObject& parent = world.CreateObject("Parent");
        for (int i = 0; i < children; ++i) world.CreateObject("Child" + std::to_string(i), &parent.GetTransform());
        return parent;
    }
    // Reads each child's own flag rather than its state in the hierarchy, so switching the parent
    // off would not change the result.
    static std::vector<bool> Active(engine::GameObject& parent) {
        std::vector<bool> out;
        for (auto* child : parent.GetTransform().Children()) out.push_back(child->GetGameObject().IsActiveSelf());
        return out;
    }
    engine::World world{3};
};

TEST_F(ToolManagerTest, FirstUseCreatesOnePersistentObjectThatSurvivesSceneLoads) {
    ToolManager* tools = ToolManager::inst();
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->GetGameObject().Name(), "ToolManager");
    EXPECT_TRUE(tools->GetGameObject().GetScene()->IsPersistent());
    EXPECT_EQ(ToolManager::inst(), tools);
    // The persistent object must outlive the change from Level to Other, and the tick gives the
    // requested load a frame to run in.
    world.LoadScene("Other");
    world.Tick(0.02f);
    EXPECT_EQ(ToolManager::inst(), tools);
    // Destroyed: the next use makes a new one.
    world.Destroy(tools->GetGameObject());
    world.Tick(0.02f);
    // Checked by name and not by comparing pointers, since a new object may be given the address
    // of the destroyed one.
    ToolManager* again = ToolManager::inst();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetGameObject().Name(), "ToolManager");
}

TEST_F(ToolManagerTest, AnExistingActiveComponentIsTaken) {
    engine::GameObject& holder = world.CreateObject("Managers");
    ToolManager& placed = holder.AddComponent<ToolManager>();
    // A fresh world means a fresh singleton: the earlier test's instance is gone.
    EXPECT_EQ(ToolManager::inst(), &placed);
}

TEST_F(ToolManagerTest, DelayedActionsRunOnScaledGameTime) {
    ToolManager& tools = *ToolManager::inst();
    std::vector<std::string> ran;
    tools.DoAction(0.0f, [&] { ran.push_back("zero"); });
    tools.DoAction([&] { ran.push_back("frame"); });
    tools.DoAction(1.0f, [&] { ran.push_back("second"); });
    tools.DoAction(0.5f, nullptr);  // an empty action is allowed
    EXPECT_TRUE(ran.empty());       // never synchronously
    world.Tick(0.1f);
    // One 0.1 s tick is enough for both the zero delay and the overload without a delay, and they
    // run in the order they were queued. The 1 s action is still waiting.
    EXPECT_EQ(ran, (std::vector<std::string>{"zero", "frame"}));
    world.GetTime().timeScale = 0;
    // Thirty ticks are 3 s unscaled, far more than the 0.9 s the last action still needs, so a
    // timer on real time would fire here.
    for (int i = 0; i < 30; ++i) world.Tick(0.1f);
    EXPECT_EQ(ran.size(), 2u);  // paused with the game
    world.GetTime().timeScale = 1;
    // With the first tick this makes 1.1 s of scaled time, a little over the 1 s delay so that
    // float rounding cannot decide the result.
    for (int i = 0; i < 10; ++i) world.Tick(0.1f);
    EXPECT_EQ(ran.back(), "second");
    // Stopping the host's routines cancels what is pending.
    tools.DoAction(0.2f, [&] { ran.push_back("cancelled"); });
    tools.StopAllRoutines();
    // 0.5 s passes, well beyond the 0.2 s delay, so the action would have run if it were still
    // pending.
    for (int i = 0; i < 5; ++i) world.Tick(0.1f);
    EXPECT_EQ(ran.back(), "second");
}

TEST_F(ToolManagerTest, DestroyObjAfterADelay) {
    engine::GameObject& doomed = world.CreateObject("Doomed");
    // The weak reference tells whether the object still exists; the plain reference must not be
    // used once the delay has run out.
    engine::WeakRef<engine::GameObject> ref(doomed);
    ToolManager::inst()->DestroyObj(0.3f, &doomed);
    world.Tick(0.2f);
    EXPECT_TRUE(ref);
    // Total time is now 0.4 s, past the 0.3 s delay; the check before it was made at 0.2 s.
    world.Tick(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(ToolManagerTest, ChildActivationHelpers) {
    engine::GameObject& four = Parent(4);
    const int listed[] = {2};
    // Listed children get the opposite of the flag and the others get the flag itself: with false,
    // child 2 is switched on and 0, 1 and 3 off.
    ToolManager::SetAllChildActiveState(&four, false, listed);
    EXPECT_EQ(Active(four), (std::vector<bool>{false, false, true, false}));
    ToolManager::SetAllChildActiveState(&four, true, listed);
    EXPECT_EQ(Active(four), (std::vector<bool>{true, true, false, true}));
    engine::GameObject& five = Parent(5);
    // The flag goes to the children from index 3 onward, and the first three get its opposite.
    // False therefore leaves 0 to 2 on and 3 and 4 off.
    ToolManager::SetSomeChildActiveState(false, &five, 3);
    EXPECT_EQ(Active(five), (std::vector<bool>{true, true, true, false, false}));
    ToolManager::SetSomeChildActiveState(true, &five, 3);
    EXPECT_EQ(Active(five), (std::vector<bool>{false, false, false, true, true}));
    SceneExtension::SetActiveBetter(nullptr, true);  // harmless
    SceneExtension::SetActiveBetter(&five, false);
    EXPECT_FALSE(five.IsActiveSelf());
    std::vector<ToolManager*> found;
    ToolManager::AddChildrenToList(found, &four);
    // One entry is added per child even when the component is absent, so callers must expect null
    // entries.
    EXPECT_EQ(found, std::vector<ToolManager*>(4, nullptr));  // children without the component
    // Keys count from 1, unlike the zero-based child indexes used by the activation helpers.
    EXPECT_EQ(ToolManager::AddChildrenToDictionary<ToolManager>(&four).begin()->first, 1);
}

TEST(ToolManagerText, ListParsing) {
    // This parser drops empty parts, both in the middle and after a trailing separator, while
    // GetListByStr below keeps them and so preserves positions.
    EXPECT_EQ(ToolManager::GetListIntByStr("3,,5,", ','), (std::vector<int>{3, 5}));
    EXPECT_EQ(ToolManager::GetListIntByStr("", ','), std::vector<int>{});
    EXPECT_EQ(ToolManager::GetListIntByStr("7;-2", ';'), (std::vector<int>{7, -2}));
    EXPECT_EQ(ToolManager::GetListFloatByStr("1.5,2", ','), (std::vector<float>{1.5f, 2.0f}));
    std::vector<int> ints;
    ToolManager::GetListByStr(ints, "1,,2", ',');  // empty parts are kept (as 0)
    EXPECT_EQ(ints, (std::vector<int>{1, 0, 2}));
}

TEST(ToolManagerValues, MaxAndMinIndexes) {
    struct Case {
        std::vector<int> values;
        int max;
        int min;
    };
    // Ties go to the first index: {3, 7, 7} gives 1 for the maximum, and {5, -1, 9, -1} gives 1
    // for the minimum. Where no value stands out, because the list is empty, has one entry or is
    // all equal, the answer is -1, so callers must test for it before indexing.
    const Case cases[] = {
        {{3, 7, 7}, 1, 0}, {{4, 4, 4}, -1, -1}, {{9}, -1, -1}, {{}, -1, -1}, {{5, -1, 9, -1}, 2, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToolManager::GetMaxValue(std::span<const int>(c.values)), c.max);
        EXPECT_EQ(ToolManager::GetMinValue(std::span<const int>(c.values)), c.min);
    }
    const float floats[] = {0.5f, 2.5f, 2.5f};
    EXPECT_EQ(ToolManager::GetMaxValue(std::span<const float>(floats)), 1);
    // 2^40 does not fit in 32 bits; narrowed to int it would become 0 and index 1 would win.
    const int64_t big[] = {int64_t(1) << 40, 3};
    EXPECT_EQ(ToolManager::GetMaxValue(std::span<const int64_t>(big)), 0);
}

TEST_F(ToolManagerTest, WeightedDraws) {
    ToolManager& tools = *ToolManager::inst();
    const int weights[] = {0, 5, 5};
    std::set<int> seen;
    // A weight of 0 must not be drawn. With two equal weights, 100 draws make it practically
    // impossible to miss one of them.
    for (int i = 0; i < 100; ++i) seen.insert(tools.GetIndexByWeight(weights));
    EXPECT_EQ(seen, (std::set<int>{1, 2}));
    engine::LogCapture log;
    // With a total weight of zero there is nothing to draw, so the result is -1 and a log line is
    // written.
    const int none[] = {0, 0};
    EXPECT_EQ(tools.GetIndexByWeight(none), -1);
    EXPECT_TRUE(log.Contains("---1"));  // r, "--", then the index -1
    int drawn[] = {1, 0, 3, 2};
    // Three draws without repetition from exactly three non-zero weights must return all three,
    // whatever the random order. The caller's array is changed, so pass a copy if the weights are
    // needed again.
    std::vector<int> picks = tools.GetIndexByWeight(3, drawn);
    EXPECT_EQ(std::set<int>(picks.begin(), picks.end()), (std::set<int>{0, 2, 3}));
    EXPECT_EQ(drawn[0] + drawn[2] + drawn[3], 0);  // each drawn weight was zeroed
    const float fractions[] = {0.0f, 1.0f};
    EXPECT_EQ(tools.GetIndexByProbability(fractions), 1);
    EXPECT_TRUE(tools.Probability(100));
    EXPECT_FALSE(tools.Probability(-5));
    // The upper bound is exclusive: 10 to 14 are just five values, so five distinct draws must
    // return the whole range.
    std::vector<int> distinct = tools.getRandoms(5, 10, 15);
    EXPECT_EQ(std::set<int>(distinct.begin(), distinct.end()), (std::set<int>{10, 11, 12, 13, 14}));
    // Asking for five distinct values from a range of two yields the two that exist, plus a logged
    // error, rather than looping for more.
    EXPECT_EQ(tools.getRandoms(5, 0, 2).size(), 2u);
    EXPECT_TRUE(log.Contains("参数不对！"));
}

TEST_F(ToolManagerTest, FlatDistancesAndSingleCoordinates) {
    // Differences of 3 in x and 4 in z give 5; the heights 5 and -2 play no part.
    EXPECT_FLOAT_EQ(ToolManager::DistanceXZ({0, 5, 0}, {3, -2, 4}), 5.0f);
    EXPECT_FLOAT_EQ(SceneExtension::DistanceXZ({1, 0, 1}, {4, 9, 5}), 5.0f);
    const engine::Vec3 path[] = {{0, 0, 3}, {4, 0, 3}};
    // The start point counts as the first leg: 3 units to (0, 0, 3), then 4 to (4, 0, 3), so 7
    // units at speed 2 take 3.5.
    EXPECT_FLOAT_EQ(ToolManager::GetMoveTime({0, 0, 0}, 2.0f, path), 3.5f);
    EXPECT_TRUE(ToolManager::InOffsetRange(1.0f, 1.4f, 0.5f));
    engine::GameObject& go = world.CreateObject("Mover");
    engine::Transform& t = go.GetTransform();
    t.SetPosition({1, 2, 3});
    SceneExtension::SetXZ(t, {7, 100, 9});
    // The 100 passed as y is ignored and the old height of 2 stays.
    EXPECT_EQ(t.Position(), engine::Vec3(7, 2, 9));
    ToolManager::SetLocalScaleY(t, 4);
    EXPECT_EQ(t.LocalScale(), engine::Vec3(1, 4, 1));
    SceneExtension::LookAtXZ(t, {7, 50, 20});  // straight ahead in +z, ignoring height
    engine::Vec3 forward = t.Rotation() * engine::math::Forward;
    EXPECT_NEAR(forward.z, 1.0f, 1e-5f);
    // The target is 48 units higher, so a plain look-at would tilt the forward vector upward.
    EXPECT_NEAR(forward.y, 0.0f, 1e-5f);
}

}  // namespace
