/*
 * Checks coroutines that a component starts and the World resumes as it ticks. StartRoutine runs a
 * body at once up to its first wait; each Tick then resumes those whose wait is over. The host
 * component's routines append to a shared log, so a test can compare both the order of steps and
 * the frame number on which they ran. Other tests cover the ways a routine ends: finishing, being
 * stopped, throwing, or losing its host.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

class Host : public Component {
public:
    // Shared by the routines of one host, so its order shows how they interleave.
    std::vector<std::string> log;

    Routine AfterSeconds(float seconds) {
        log.push_back("begin");
        co_await WaitSeconds(seconds);
        log.push_back("scaled@" + std::to_string(GetWorld().GetTime().frameCount));
    }
    Routine AfterRealSeconds(float seconds) {
        co_await WaitRealSeconds(seconds);
        log.push_back("real@" + std::to_string(GetWorld().GetTime().frameCount));
    }
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame();
            log.push_back("frame");
        }
    }
    Routine Until(const bool* flag) {
        // The lambda holds only the pointer, so the caller's flag has to outlive the wait.
        co_await WaitUntil([flag] { return *flag; });
        log.push_back("until");
    }
    Routine Child() {
        log.push_back("child-begin");
        co_await NextFrame();
        log.push_back("child-end");
    }
    Routine Parent() {
        log.push_back("parent-begin");
        // The child runs to its own first wait within this call, and the parent goes on in the
        // same tick in which the child ends.
        co_await Child();
        log.push_back("parent-end");
    }
    // Takes a pointer because the id exists only once StartRoutine has returned; the first wait
    // puts off reading it until then.
    Routine StopsItself(RoutineId* self) {
        co_await NextFrame();
        log.push_back("stopping");
        StopRoutine(*self);
        co_await NextFrame();
        log.push_back("never");
    }
    Routine Throws() {
        // Waiting first makes the throw happen inside Tick, not inside StartRoutine.
        co_await NextFrame();
        throw std::runtime_error("boom");
    }
};

constexpr float Frame = 0.1f;

}  // namespace

TEST(Routine, RunsAtOnceToItsFirstWait) {
    World world;
    auto& host = world.CreateObject("H").AddComponent<Host>();
    host.StartRoutine(host.AfterSeconds(0.25f));
    EXPECT_EQ(std::vector<std::string>{"begin"}, host.log);
}

TEST(Routine, ScaledWaitFreezesAtTimeScaleZeroAndRealWaitDoesNot) {
    World world;
    auto& host = world.CreateObject("H").AddComponent<Host>();
    world.GetTime().timeScale = 0.0f;
    host.StartRoutine(host.AfterSeconds(0.25f));
    host.StartRoutine(host.AfterRealSeconds(0.25f));
    for (int i = 0; i < 5; ++i) world.Tick(Frame);
    // Only the scaled routine logs "begin". Real time passes 0.25 s on the third tick of 0.1 s,
    // while scaled time has not moved.
    EXPECT_EQ((std::vector<std::string>{"begin", "real@3"}), host.log) << "0.3 s of real time by frame 3";
    world.GetTime().timeScale = 1.0f;
    for (int i = 0; i < 3; ++i) world.Tick(Frame);
    EXPECT_EQ("scaled@8", host.log.back()) << "scaled time resumed at frame 6: 0.3 s at frame 8";
}

TEST(Routine, SecondsAtScaleOneResumeOnTheFirstFrameReachingTheTime) {
    World world;
    auto& host = world.CreateObject("H").AddComponent<Host>();
    host.StartRoutine(host.AfterSeconds(0.3f));
    for (int i = 0; i < 4; ++i) world.Tick(Frame);
    // The fourth tick is a spare: a routine resuming one frame late would log "scaled@4" here.
    EXPECT_EQ("scaled@3", host.log.back());
    host.log.clear();
    host.StartRoutine(host.AfterSeconds(0.0f));
    EXPECT_EQ(1u, host.log.size()) << "a zero wait still yields to the next frame";
    world.Tick(Frame);
    EXPECT_EQ(2u, host.log.size());
}

TEST(Routine, FramesConditionsAndNesting) {
    World world;
    auto& host = world.CreateObject("H").AddComponent<Host>();
    bool flag = false;
    host.StartRoutine(host.Frames(2));
    host.StartRoutine(host.Until(&flag));
    host.StartRoutine(host.Parent());
    EXPECT_EQ((std::vector<std::string>{"parent-begin", "child-begin"}), host.log);
    world.Tick(Frame);
    // One tick resumes the routines in the order they were started, and the unset flag holds the
    // second one back.
    EXPECT_EQ((std::vector<std::string>{"parent-begin", "child-begin", "frame", "child-end", "parent-end"}), host.log);
    flag = true;
    world.Tick(Frame);
    // The second tick completes what is left; this third one shows that finished routines do not
    // run again.
    world.Tick(Frame);
    EXPECT_EQ(1, std::count(host.log.begin(), host.log.end(), "until"));
    EXPECT_EQ(2, std::count(host.log.begin(), host.log.end(), "frame"));
    EXPECT_EQ(0, world.Routines().ActiveCount());
}

TEST(Routine, StopOneStopAllAndStopFromInside) {
    World world;
    auto& host = world.CreateObject("H").AddComponent<Host>();
    RoutineId a = host.StartRoutine(host.Frames(10));
    host.StartRoutine(host.Frames(10));
    RoutineId self = host.StartRoutine(host.StopsItself(&self));
    world.Tick(Frame);
    host.StopRoutine(a);
    // StopRoutine also clears the caller's id, so it tests false afterwards.
    EXPECT_FALSE(a);
    world.Tick(Frame);
    // Two routines log on the first tick, and only the one not stopped logs on the second: 2 + 1 =
    // 3.
    EXPECT_EQ(3, std::count(host.log.begin(), host.log.end(), "frame"));
    EXPECT_EQ(0, std::count(host.log.begin(), host.log.end(), "never"));
    host.StopAllRoutines();
    EXPECT_EQ(0, world.Routines().ActiveCount());
}

TEST(Routine, EndsWhenTheHostIsDestroyedOrDeactivated) {
    World world;
    auto& object = world.CreateObject("H");
    auto& host = object.AddComponent<Host>();
    host.StartRoutine(host.Frames(100));
    world.Tick(Frame);
    object.SetActive(false);
    // Checked without a tick in between: deactivation ends the routines at once.
    EXPECT_EQ(0, world.Routines().ActiveCount());
    object.SetActive(true);
    // A host that is active again can start routines as before.
    EXPECT_TRUE(host.StartRoutine(host.Frames(100)));
    world.Destroy(object);
    world.Tick(Frame);
    EXPECT_EQ(0, world.Routines().ActiveCount());

    auto& off = world.CreateObject("Off");
    auto& offHost = off.AddComponent<Host>();
    off.SetActive(false);
    EXPECT_FALSE(offHost.StartRoutine(offHost.Frames(1))) << "an inactive host starts nothing";
}

TEST(Routine, AFailingRoutineIsLoggedAndEnded) {
    World world;
    // Has to exist before the tick that logs the failure.
    LogCapture capture;
    auto& host = world.CreateObject("H").AddComponent<Host>();
    host.StartRoutine(host.Throws());
    // The exception must not escape Tick, or the test would end here.
    world.Tick(Frame);
    EXPECT_TRUE(capture.Contains("Routine failed: boom"));
    EXPECT_EQ(0, world.Routines().ActiveCount());
}

TEST(Routine, FramesAreRecycledByTheArena) {
    World world;
    auto& host = world.CreateObject("H").AddComponent<Host>();
    for (int i = 0; i < 10; ++i) host.StartRoutine(host.Frames(1));
    world.Tick(Frame);
    // Measured once ten routines have run and finished. Each later round again needs ten frames at
    // a time and completes them in its tick, so the returned memory suffices and the reserve must
    // not grow.
    size_t reserved = RoutineArena::BytesReserved();
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 10; ++i) host.StartRoutine(host.Frames(1));
        world.Tick(Frame);
    }
    EXPECT_EQ(reserved, RoutineArena::BytesReserved());
}
