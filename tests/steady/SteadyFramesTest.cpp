// No heap allocation in a steady frame of either world: the game booted headless as
// `venom --headless --autoplay` runs it, the bot's frames included, every frame of a few
// hundred counted one by one. A frame that allocates fails the test with its number and the
// call stacks of its first allocations.
#include "app/AllocationHook.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/autoplay/FreeAutoplayBot.h"
#include "game/free/AI.h"
#include "game/free/AIMap.h"
#include "game/free/FreeControl.h"
#include "game/run/GameContral.h"
#include "game/run/MainPlayer.h"
#include "game/ui/root/UIRoot.h"
#include "tests/game/boot/BootFixture.h"

#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

namespace {

constexpr float Dt = 1.0f / 60.0f;

class SteadyFrames : public testing_boot::BootTest {
protected:
    void SetUp() override { engine::Log::SetConsoleLevel(engine::LogLevel::Error); }
    // A fresh save folder on disk, as the game has: the log, the analytics lines and the
    // saves are written to files.
    void BootOnDisk(const char* name) {
        game::GameHostOptions options;
        options.saveDir = testing_boot::TempDir(name);
        Boot(options);
    }

    // Runs step() for `frames` frames, or until done() holds, each frame counted; a failure
    // names how many frames allocated and, for each place the allocations came from (the
    // innermost calls of their stacks), the first frame and how many frames it was seen in.
    // Returns the frames run.
    // A frame for which excluded() holds after its step is run but not counted.
    int ExpectNoAllocation(int frames, const std::function<bool()>& step, const std::function<bool()>& done = {},
                           const std::function<bool()>& excluded = {}) {
        struct Site {
            int first = 0, frames = 0;
        };
        std::map<std::string, Site> sites;
        int allocating = 0, run = 0;
        uint64_t total = 0;
        for (; run < frames && !(done && done()); ++run) {
            app::SetAllocationTrap(true);
            const uint64_t before = app::AllocationCount();
            const bool going = step();
            const uint64_t made = app::AllocationCount() - before;
            app::SetAllocationTrap(false);
            EXPECT_TRUE(going) << "the bot stopped at frame " << run;
            if (!going) break;
            const bool left = excluded && excluded();  // asked every frame: it may count them
            if (made == 0 || left) continue;
            ++allocating;
            total += made;
            std::set<std::string> seen;
            for (int k = 0; k < app::AllocationTrapCount(); ++k) {
                const std::string stack = app::AllocationTrapStack(k, 12);
                if (!seen.insert(stack).second) continue;
                auto [it, added] = sites.try_emplace(stack, Site{run, 0});
                ++it->second.frames;
            }
        }
        std::string report;
        for (const auto& [stack, site] : sites)
            report += "from (first in frame " + std::to_string(site.first) + ", in " + std::to_string(site.frames) +
                      " frames):\n" + stack;
        EXPECT_EQ(0, allocating) << total << " allocations in " << allocating << " of " << run << " frames\n" << report;
        return run;
    }

    // The bot plays that level (1-based) and its runner is past the start line, running.
    static bool Running(const game::AutoplayBot& bot, size_t level) {
        game::GameContral* c = game::GameContral::Inst;
        return bot.Levels().size() == level && c && c->player && !c->player->IsStop &&
               c->player->GetTransform().Position().z > 1.0f;
    }
};

TEST_F(SteadyFrames, ARunLevelAllocatesNothing) {
    BootOnDisk("steady_run");
    // The second and third levels: the first grows the effect pools to what a run needs.
    game::AutoplayBot bot(*host, 4, Dt);
    auto running = [&](size_t level) { return Running(bot, level); };
    for (size_t level : {2u, 3u}) {
        SCOPED_TRACE("level " + std::to_string(level));
        for (int i = 0; i < 60 * 120 && !running(level); ++i) ASSERT_TRUE(bot.Step());
        ASSERT_TRUE(running(level)) << "the runner never got going";
        // Ten seconds from the start line: gates, rivals, traps, pickups, the bot steering.
        const int frames = ExpectNoAllocation(600, [&] { return bot.Step(); }, [&] { return !running(level); });
        EXPECT_EQ(600, frames) << "a run lasts longer than ten seconds";
    }
}

// A whole level, from the start line to the frame the payout panel opens: the run, the
// attack form, the end rows, the level end and its event, the screens between. Left out:
// the level's start (the scene load and the Start tap build the level: objects, pools,
// bodies) and each frame in which a panel is built from its prefab, a load of its own.
TEST_F(SteadyFrames, AWholeRunLevelAllocatesNothing) {
    BootOnDisk("steady_level");
    game::AutoplayBot bot(*host, 4, Dt);
    auto running = [&](size_t level) { return Running(bot, level); };
    auto atPayout = [] { return game::UIRoot::Inst && game::UIRoot::Inst->IsOpen("NextFinishPanel"); };
    auto newest = [] {
        game::UIRoot* ui = game::UIRoot::Inst;
        const size_t n = ui ? ui->OpenCount() : 0;
        return n ? ui->OpenAt(n - 1) : nullptr;
    };
    // The first level grows the effect pools and the save's records to what a run needs.
    for (size_t level : {2u, 3u}) {
        SCOPED_TRACE("level " + std::to_string(level));
        for (int i = 0; i < 60 * 120 && !running(level); ++i) ASSERT_TRUE(bot.Step());
        ASSERT_TRUE(running(level)) << "the runner never got going";
        const game::BasePanel* before = newest();
        int panelsBuilt = 0;
        const int frames = ExpectNoAllocation(
            60 * 120,
            [&] {
                before = newest();
                return bot.Step();
            },
            atPayout,
            [&] {
                const bool built = newest() != before;
                panelsBuilt += built;
                return built;
            });
        EXPECT_TRUE(atPayout()) << "the payout panel did not open within " << frames << " frames";
        EXPECT_GT(frames, 1800) << "the level ended early: the attack form and the end rows were not counted";
        EXPECT_LE(panelsBuilt, 4) << "more frames left out than the level-end panels";
    }
}

TEST_F(SteadyFrames, TheFreeWorldAllocatesNothing) {
    BootOnDisk("steady_free");
    game::FreeAutoplayBot bot(*host, 60.0, Dt);
    for (int i = 0; i < 60 * 60 && !bot.Entered(); ++i) bot.Step();
    ASSERT_TRUE(bot.Entered() && game::FreeControl::Inst) << "the free world never opened";
    // A full map: the houses topped up to 40 people.
    auto& houses = game::FreeControl::Inst->AIMaps;
    ASSERT_FALSE(houses.empty());
    auto people = [&] {
        int n = 0;
        for (const auto& ref : houses)
            if (game::AIMap* house = ref.Get())
                for (const auto& p : house->AIList) n += p.Get() ? 1 : 0;
        return n;
    };
    for (size_t i = 0; people() < 40 && i < 400; ++i)
        if (game::AIMap* house = houses[i % houses.size()].Get()) house->CreatAI(true);
    // Half a minute first, so the pools, the first catches, shots, videos and deliveries
    // have warmed up; then ten seconds of hunting, catching, carrying and delivering counted.
    for (int i = 0; i < 1800; ++i) ASSERT_TRUE(bot.Step());
    ExpectNoAllocation(600, [&] { return bot.Step(); });
}

}  // namespace
