/*
 * Drives the buff manager by hand and records start, extend and end calls in a journal, so tests
 * can check both which callbacks ran and in what order. AddBuff takes ownership and decides by
 * class whether to start the buff or extend the one already running; BuffUpdate then counts time
 * down and ends what has expired. The manager is a singleton shared by the tests, so each one
 * begins and finishes by stopping all buffs.
 */
#include "game/free/BuffMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace game;

namespace {

// Buffs that write what happens to them into a shared journal.
struct Journal {
    std::vector<std::string> lines;
};

class ProbeBuff : public BaseBuff {
public:
    // The callbacks capture this, so a probe must stay at one address; the tests hold it by
    // unique_ptr for its whole life.
    ProbeBuff(Journal& j, std::string name, float seconds) : m_Journal(&j) {
        Name = std::move(name);
        duration = seconds;
        StartCB = [this] { m_Journal->lines.push_back("start " + Name); };
        EndCB = [this] { m_Journal->lines.push_back("end " + Name); };
    }
    void DurationAdd() override { m_Journal->lines.push_back("extend " + Name); }

private:
    Journal* m_Journal;
};

// Adds no behaviour; its separate type is what lets it run beside a ProbeBuff instead of extending
// it.
class OtherBuff : public ProbeBuff {
public:
    using ProbeBuff::ProbeBuff;
};

class BuffMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Stopping comes before Init and the journal is cleared last, so end lines from leftover
        // buffs cannot show up in a test.
        mgr.StopAllBuff();
        mgr.Init();
        journal.lines.clear();
    }
    // Running buffs point into this fixture's journal, so they must end before it is destroyed.
    void TearDown() override { mgr.StopAllBuff(); }
    BuffMgr& mgr = BuffMgr::Inst();
    Journal journal;
};

TEST_F(BuffMgrTest, ASecondBuffOfTheSameClassExtendsTheRunningOne) {
    mgr.AddBuff(std::make_unique<ProbeBuff>(journal, "a", 60.0f));
    mgr.BuffUpdate(10.0f);
    mgr.AddBuff(std::make_unique<ProbeBuff>(journal, "b", 60.0f));
    ASSERT_EQ(mgr.allbuffs.size(), 1u);
    EXPECT_FLOAT_EQ(mgr.allbuffs[0]->duration, 120.0f);
    // startTime holds the time left, not a moment: 60 - 10 + 60 = 110, while duration grows to the
    // full 120.
    EXPECT_FLOAT_EQ(mgr.allbuffs[0]->startTime, 110.0f);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"start a", "extend a"}));
    // A subclass is another class; an endless buff is never extended.
    mgr.AddBuff(std::make_unique<OtherBuff>(journal, "c", -1.0f));
    mgr.AddBuff(std::make_unique<OtherBuff>(journal, "d", 30.0f));
    ASSERT_EQ(mgr.allbuffs.size(), 2u);
    // The 30 s buff is dropped and the endless one keeps its -1, so adding a timed buff cannot
    // make it finite.
    EXPECT_FLOAT_EQ(mgr.GetBuff<OtherBuff>()->duration, -1.0f);
    EXPECT_TRUE(mgr.HasBuff("c"));
    EXPECT_FALSE(mgr.HasBuff("d"));
}

TEST_F(BuffMgrTest, BuffsCountDownOnGameTimeAndEndOnce) {
    auto timed = std::make_unique<ProbeBuff>(journal, "timed", 1.0f);
    std::vector<float> remaining;
    timed->UpdataCB = [&](float t) { remaining.push_back(t); };
    mgr.AddBuff(std::move(timed));
    auto endless = std::make_unique<OtherBuff>(journal, "endless", -1.0f);
    endless->UpdataCB = [&](float t) { remaining.push_back(t); };
    mgr.AddBuff(std::move(endless));
    mgr.BuffUpdate(0.6f);
    mgr.GetBuff<ProbeBuff>()->Pause();
    mgr.BuffUpdate(5.0f);  // paused: not counted
    EXPECT_TRUE(mgr.HasBuff<ProbeBuff>());
    // A paused buff is still held by the manager, so HasBuff and IsBuffRuning give different
    // answers.
    EXPECT_FALSE(mgr.IsBuffRuning<ProbeBuff>());
    mgr.GetBuff<ProbeBuff>()->Restore();
    mgr.BuffUpdate(0.6f);
    EXPECT_FALSE(mgr.HasBuff<ProbeBuff>());
    mgr.BuffUpdate(0.6f);
    // Two calls in the first frame, one while paused, two after the restore and one after the
    // timed buff is gone make six.
    ASSERT_EQ(remaining.size(), 6u);
    EXPECT_FLOAT_EQ(remaining[0], 0.4f);
    EXPECT_FLOAT_EQ(remaining[1], -1.0f);
    EXPECT_FLOAT_EQ(remaining[2], -1.0f);  // the paused frame: the endless one only
    // 1.0 - 0.6 - 0.6 = -0.2: the update callback still runs in the final frame and gets the
    // overshoot without clamping.
    EXPECT_NEAR(remaining[3], -0.2f, 1e-5f);
    // 0.6 + 5.0 + 0.6 + 0.6 = 6.8: pausing one buff does not stop the manager's own clock.
    EXPECT_FLOAT_EQ(mgr.GameTime, 6.8f);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"start timed", "start endless", "end timed"}));
    EXPECT_TRUE(mgr.IsBuffRuning<OtherBuff>());
}

TEST_F(BuffMgrTest, StopAllBuffEndsEveryBuffInOrder) {
    mgr.AddBuff(std::make_unique<ProbeBuff>(journal, "first", 60.0f));
    mgr.AddBuff(std::make_unique<OtherBuff>(journal, "second", -1.0f));
    mgr.StopAllBuff();
    EXPECT_FALSE(mgr.HasBuff());
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"start first", "start second", "end first", "end second"}));
    mgr.BuffUpdate(1.0f);  // nothing left to run
    EXPECT_EQ(journal.lines.size(), 4u);
}

}  // namespace
