/*
 * Exercises the Animator on a small rig: blending, transitions, events, speeds and non-finite
 * numbers. The fixture parses TestController, builds the rig and binds it with a first tick; its
 * tests then advance it through Step, or through world.Tick as part of a whole world update.
 * Striker receives the clips' events and records them for comparison. Two tests do without the
 * fixture, one loading the shipped controllers and one sampling a bare track and clip. The
 * expected times for Punch rest on the shipped punch clip, so changing its length or events
 * changes them too.
 */
#include "engine/anim/AnimLibrary.h"
#include "engine/anim/AnimMethods.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The environment variable wins. Otherwise the root is derived from this source's path by cutting
// four trailing parts: the file name, anim, engine and tests. That needs a path with something in
// front of tests/; for other builds the variable has to name the folder.
std::string ContentDir() {
    if (const char* env = std::getenv("VENOM_CONTENT_DIR")) return env;
    std::string file = __FILE__;  // <root>/tests/engine/anim/AnimatorTest.cpp
    for (int i = 0; i < 4; ++i) file = file.substr(0, file.find_last_of('/'));
    return file + "/content";
}

// Records the animation events it receives, with the animator's normalised time.
class Striker : public Component {
public:
    // attacks keeps just the arm numbers for the punch tests; calls keeps the names of the
    // received methods in order, so that different events can be compared in one sequence.
    std::vector<int> attacks;
    std::vector<std::string> calls;
    void OnAttack(int arm) { attacks.push_back(arm), calls.push_back("OnAttack" + std::to_string(arm)); }
    void OnStarShoot() { calls.push_back("OnStarShoot"); }
    void Finish() { calls.push_back("Finish"); }
    void End() { calls.push_back("End"); }
};

// Runs before each fixture test and again in the content test, all possibly in one process, so the
// static flag keeps the methods from being registered repeatedly.
void RegisterStriker() {
    static bool once = false;
    if (once) return;
    once = true;
    // The string is the name that an event in a clip gives as its function, so it must match the
    // content exactly.
    AnimMethods::Register<Striker>("OnAttack", &Striker::OnAttack);
    AnimMethods::Register<Striker>("OnStarShoot", &Striker::OnStarShoot);
    AnimMethods::Register<Striker>("Finish", &Striker::Finish);
    AnimMethods::Register<Striker>("End", &Striker::End);
}

// A test controller: Idle and Run on a bool, Hit on a trigger from any state (back to
// Idle at the end of its clip), Punch on the shipped punch clip with a speed parameter.
constexpr const char* TestController = R"({
  "parameters": [ {"name": "IsRun", "type": "bool"}, {"name": "IsStart", "type": "bool"},
                  {"name": "Hit", "type": "trigger"}, {"name": "Speed", "type": "float", "default": 1} ],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "clip": {"length": 1, "loop": true, "tracks": [
      {"path": "Body", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 2, 0]}]}]}},
    {"name": "Run", "clip": {"length": 1, "loop": true, "tracks": [
      {"path": "Body", "property": "position", "interpolation": "smooth",
       "keys": [{"time": 0, "value": [4, 0, 0]}, {"time": 1, "value": [8, 0, 0]}]}]}},
    {"name": "Hit", "clip": {"length": 0.5}},
    {"name": "Punch", "clip": "punch", "speedParameter": "Speed"}
  ],
  "transitions": [
    {"from": "Any", "to": "Hit", "conditions": [{"parameter": "Hit"}]},
    {"from": "Idle", "to": "Run", "duration": 0.5, "conditions": [{"parameter": "IsRun"}]},
    {"from": "Run", "to": "Idle", "conditions": [{"parameter": "IsRun", "mode": "false"}]},
    {"from": "Idle", "to": "Punch", "conditions": [{"parameter": "IsStart"}]},
    {"from": "Hit", "to": "Idle", "exitTime": 1}
  ]
})";

// Gives each test a fresh world with one rig, so that parameters and poses do not carry over. The
// raw pointers refer to objects that live in world and are valid no longer than it is.
class AnimatorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterStriker();
        // Has to come before the parse below, because the Punch state takes its clip from the
        // shared library by name.
        AnimLibrary::Shared().SetContentDir(ContentDir());
        std::string error;
        auto clips = [](const std::string& name, std::string& e) { return AnimLibrary::Shared().Clip(name, &e); };
        controller = ParseAnimController(TestController, "test.controller.json", clips, error);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // pointers without checking them.
        ASSERT_TRUE(controller) << error;
        rig = &world.CreateObject("Rig");
        // The parts must exist before the first tick, which binds the tracks to children by path;
        // "Body" is the one that the Idle and Run tracks move.
        for (const char* child : {"Body", "Head", "ArmL", "ArmR"}) world.CreateObject(child, &rig->GetTransform());
        striker = &rig->AddComponent<Striker>();
        animator = &rig->AddComponent<Animator>();
        animator->SetController(controller);
        world.Tick(0.0f);  // Start: binds the rig
    }
    // Local position, so the value compares directly with the numbers in the tracks.
    Vec3 BodyPosition() const { return rig->Find("Body")->GetTransform().LocalPosition(); }

    World world;
    std::shared_ptr<AnimController> controller;
    GameObject* rig = nullptr;
    Striker* striker = nullptr;
    Animator* animator = nullptr;
};

}  // namespace

TEST_F(AnimatorFixture, PosesChildrenWithLinearAndSmoothKeysAndCrossFades) {
    EXPECT_TRUE(animator->IsInState("Idle"));
    animator->Step(0.25f);
    EXPECT_NEAR(0.5f, BodyPosition().y, 1e-5f);  // linear: a quarter of the way to 2
    animator->SetBool("IsRun", true);
    animator->Step(0.25f);  // the fade starts: Run at time 0, weight 0
    EXPECT_TRUE(animator->IsInState("Run"));
    EXPECT_TRUE(animator->IsInTransition());
    animator->Step(0.25f);  // Idle at 0.75 (y 1.5), Run at 0.25 (smooth: x 4 + 4 * 0.15625), weight 0.5
    // Idle leaves x at 0, so the blend is half of Run's x: 0.5 * 4.625 = 2.3125. The 0.15625 is
    // the smooth curve at a quarter: 3 * 0.0625 - 2 * 0.015625.
    EXPECT_NEAR(0.5f * 4.625f, BodyPosition().x, 1e-4f);
    EXPECT_NEAR(0.5f * 1.5f, BodyPosition().y, 1e-4f);
    animator->Step(0.25f);
    // The fade lasts 0.5 s, and two steps of 0.25 s since its start bring the weight to 1, so Idle
    // no longer takes part in the pose.
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_NEAR(6.0f, BodyPosition().x, 1e-4f);  // smooth at half way is exact
}

TEST_F(AnimatorFixture, TransitionsOnABoolAndAConsumedTrigger) {
    animator->SetBool("IsRun", true);
    world.Tick(0.02f);
    EXPECT_TRUE(animator->IsInState("Run"));
    // The half-second fade into Run is still under way here, so the any-state transition also has
    // to cut into a running fade.
    animator->SetTrigger("Hit");
    world.Tick(0.02f);
    EXPECT_TRUE(animator->IsInState("Hit"));
    EXPECT_FALSE(animator->GetBool("Hit"));  // used up by the transition
    // Cleared so that Idle does not lead straight on to Run once Hit has ended.
    animator->SetBool("IsRun", false);
    for (int i = 0; i < 24; ++i) world.Tick(0.02f);  // 0.48 s: not yet at the exit time
    EXPECT_TRUE(animator->IsInState("Hit"));
    // The 25th step reaches 0.5 s, the full length of Hit, which is what an exit time of 1 asks
    // for.
    world.Tick(0.02f);
    EXPECT_TRUE(animator->IsInState("Idle"));
    animator->SetTrigger("Hit");
    world.Tick(0.02f);
    animator->SetTrigger("Hit");  // any-state to itself is off by default: no restart
    world.Tick(0.02f);
    EXPECT_TRUE(animator->IsInState("Hit"));
    // 0.02 s of a 0.5 s clip is 0.04; a restart by the second trigger would have put it back to 0.
    EXPECT_NEAR(0.04f, animator->NormalizedTime(), 1e-4f);  // one step since it entered
}

// The same events must come out for fine and coarse steps, including a step that jumps over the
// end of the loop.
TEST_F(AnimatorFixture, PunchEventsFireOncePerLoopInOrderWhateverTheStep) {
    struct Case { float step; int steps; std::vector<int> attacks; };
    // The punch clip lasts 0.8 s. 32 steps of 0.05 s make 1.6 s, two full loops; 4 of 0.5 s make 2
    // s, two and a half loops, enough for a fifth event; 4 of 0.2 s end exactly after one loop.
    for (const Case& c : {Case{0.05f, 32, {0, 1, 0, 1}}, Case{0.5f, 4, {0, 1, 0, 1, 0}}, Case{0.2f, 4, {0, 1}}}) {
        striker->attacks.clear();
        animator->Play("Punch");
        for (int i = 0; i < c.steps; ++i) animator->Step(c.step);
        EXPECT_EQ(c.attacks, striker->attacks) << "step " << c.step;
    }
}

TEST_F(AnimatorFixture, PlayRestartsTheStateAndItsEvents) {
    animator->SetBool("IsStart", true);
    // A step of 0 takes the transition without moving the clip on, so the next step starts from
    // time 0.
    animator->Step(0.0f);
    ASSERT_TRUE(animator->IsInState("Punch"));
    animator->Step(0.3f);
    EXPECT_EQ(std::vector<int>{0}, striker->attacks);
    // Back to the start after arm 0 has already struck: the event must count as ahead again and
    // fire a second time.
    animator->Play("Punch", 0, 0.0f);
    EXPECT_FLOAT_EQ(0.0f, animator->NormalizedTime());
    animator->Step(0.3f);
    EXPECT_EQ((std::vector<int>{0, 0}), striker->attacks);
    // 0.3 s of the 0.8 s clip is 0.375, so the time before the restart is not counted.
    EXPECT_NEAR(0.375f, animator->NormalizedTime(), 1e-5f);
}

TEST_F(AnimatorFixture, SpeedParameterAndDisablingScalePlayback) {
    animator->Play("Punch");
    animator->SetFloat("Speed", 2.0f);
    animator->Step(0.1f);
    // 0.1 s at speed 2 covers 0.2 s of the 0.8 s clip, a quarter of it.
    EXPECT_NEAR(0.25f, animator->NormalizedTime(), 1e-5f);
    animator->SetFloat("Speed", 0.0f);
    // At speed 0 even a whole second leaves the time where it was.
    animator->Step(1.0f);
    EXPECT_NEAR(0.25f, animator->NormalizedTime(), 1e-5f);
    animator->SetFloat("Speed", 1.0f);
    animator->speed = 0.5f;
    animator->Step(0.4f);
    // 0.4 s at the overall speed of 0.5 adds 0.2 s, another quarter. The overall speed multiplies
    // the state's own parameter, which is 1 here.
    EXPECT_NEAR(0.5f, animator->NormalizedTime(), 1e-5f);

    animator->SetEnabled(false);  // a disabled animator is frozen
    world.Tick(0.5f);
    EXPECT_NEAR(0.5f, animator->NormalizedTime(), 1e-5f);
    animator->SetEnabled(true);
    world.Tick(0.16f);
    // 0.16 s at half speed adds 0.08 s, a tenth of the clip. Had the 0.5 s spent disabled counted,
    // the time would be well past this.
    EXPECT_NEAR(0.6f, animator->NormalizedTime(), 1e-5f);
}

TEST_F(AnimatorFixture, UnhandledEventsAreLoggedOnceAndUnknownNamesIgnored) {
    LogCapture log;
    // Striker is the one component here that registers OnAttack, so with it disabled the event
    // finds no receiver.
    rig->GetComponent<Striker>()->SetEnabled(false);  // nobody listens now
    AnimMethods::Invoke(*rig, "OnAttack", {});
    AnimMethods::Invoke(*rig, "OnAttack", {});
    EXPECT_EQ(1, log.Count("'OnAttack'"));
    animator->SetBool("NoSuchFlag", true);
    animator->SetBool("NoSuchFlag", true);
    // Setting an unknown parameter must not create it: it still reads as false after being set to
    // true twice, and the two calls leave one log line.
    EXPECT_FALSE(animator->GetBool("NoSuchFlag"));
    EXPECT_EQ(1, log.Count("NoSuchFlag"));
    animator->Play("NoSuchState");
    // An unknown state name leaves the current state playing.
    EXPECT_TRUE(animator->IsInState("Idle"));
}

// The shipped controllers and clips load, and their events reach the right methods.
TEST(AnimContent, ShippedControllersPlayTheirEvents) {
    // This test has no fixture, so it sets up the event methods and the content folder itself.
    RegisterStriker();
    AnimLibrary::Shared().SetContentDir(ContentDir());
    // Loaded one by one so that a failure reports the clip concerned, apart from the controllers
    // further down.
    for (const char* clip : {"idle", "run", "punch", "hit", "death", "shoot", "open", "pulse", "machine"}) {
        std::string error;
        EXPECT_TRUE(AnimLibrary::Shared().Clip(clip, &error)) << error;
    }
    World world;
    GameObject& shooter = world.CreateObject("Shooter");
    // Created before the first tick so that the shooting animation has an arm to bind to; the last
    // check reads its angle.
    world.CreateObject("ArmR", &shooter.GetTransform());
    auto& calls = shooter.AddComponent<Striker>().calls;
    auto& animator = shooter.AddComponent<Animator>("character");
    GameObject& machine = world.CreateObject("Machine");
    auto& machineCalls = machine.AddComponent<Striker>().calls;
    auto& machineAnimator = machine.AddComponent<Animator>("machine");
    ASSERT_TRUE(animator.Controller());
    ASSERT_TRUE(machineAnimator.Controller());
    animator.SetBool("IsShoot", true);
    machineAnimator.SetBool("IsStart", true);
    for (int i = 0; i < 100; ++i) world.Tick(0.02f);  // 2 s
    // IsShoot stays true for the whole 2 s and yields two shots, while the machine's two events
    // come once each, in this order.
    EXPECT_EQ((std::vector<std::string>{"OnStarShoot", "OnStarShoot"}), calls);
    EXPECT_EQ((std::vector<std::string>{"Finish", "End"}), machineCalls);
    // Shows that the clip also moves the arm; the events alone would arrive without a pose.
    EXPECT_NE(0.0f, shooter.Find("ArmR")->GetTransform().LocalEulerAngles().x);
}

// Times, speeds and weights from bad data (NaN, infinities) never index past the keys: the
// clip holds a finite pose and the animator keeps running.
TEST(AnimTrackSample, NonFiniteTimesTakeAnEndKey) {
    AnimTrack track;
    track.keys = {{0.0f, Vec3(1, 0, 0)}, {1.0f, Vec3(3, 0, 0)}};
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // NaN compares false with every number, so a search by key time cannot place it; the first key
    // is the agreed answer. The infinities take the end on their own side.
    EXPECT_EQ(Vec3(1, 0, 0), track.SampleVector(nan));
    EXPECT_EQ(Vec3(3, 0, 0), track.SampleVector(inf));
    EXPECT_EQ(Vec3(1, 0, 0), track.SampleVector(-inf));
    AnimClip loop;
    loop.length = 1.0f;
    loop.loop = true;
    // The remainder of an infinite time is NaN too, so a looping clip cannot wrap it and all three
    // values must give the start.
    for (double t : {double(nan), double(inf), -double(inf)}) EXPECT_EQ(0.0f, loop.LocalTime(t)) << t;
}

TEST_F(AnimatorFixture, NonFiniteSpeedsTimesAndFadesKeepAFinitePose) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        // Applies the one bad value of the case after the loop has put the animator back to
        // normal.
        std::function<void(Animator&)> poke;
    };
    const Case cases[] = {
        {"speed parameter nan", [&](Animator& a) { a.SetFloat("Speed", nan); }},
        {"speed parameter inf", [&](Animator& a) { a.SetFloat("Speed", inf); }},
        {"overall speed nan", [&](Animator& a) { a.speed = nan; }},
        {"overall speed inf", [&](Animator& a) { a.speed = inf; }},
        {"play at nan", [&](Animator& a) { a.Play("Punch", nan); }},
        {"cross-fade of inf", [&](Animator& a) { a.CrossFade("Idle", inf); }},
        {"cross-fade of nan", [&](Animator& a) { a.CrossFade("Run", nan); }},
    };
    for (const Case& c : cases) {
        // One animator serves the whole list, so state and both speeds are reset first; a NaN left
        // by the previous case would otherwise decide the result of the next.
        animator->Play("Punch");
        animator->speed = 1.0f;
        animator->SetFloat("Speed", 1.0f);
        c.poke(*animator);
        // Ordinary steps let the bad value work its way into the time and the pose before the step
        // lengths themselves turn bad.
        for (int i = 0; i < 5; ++i) animator->Step(0.1f);
        animator->Step(nan);
        animator->Step(inf);
        // Where the clip ends up is left open; what counts is that time and position are still
        // finite after the whole sequence.
        EXPECT_TRUE(std::isfinite(animator->NormalizedTime())) << c.name;
        EXPECT_TRUE(std::isfinite(BodyPosition().x) && std::isfinite(BodyPosition().y)) << c.name;
    }
}
