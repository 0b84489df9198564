// The start-up benchmark: the frame rate chosen from a score, and the measuring procedure
// on a scripted clock.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "game/fx/GPUPerformance.h"
#include "game/fx/TargetFrameRate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(GPUPerformance, ScoreChoosesTheFrameRate) {
    struct Case {
        float score;
        int fps;
    } cases[] = {{151, 60}, {150, 45}, {101, 45}, {100, 30}, {0, 30}};
    for (const Case& c : cases) {
        game::TargetFrameRate::Value = 0;
        game::GPUPerformance::Set(c.score);
        EXPECT_EQ(c.fps, game::TargetFrameRate::Value) << c.score;
    }
    game::TargetFrameRate::Value = 0;
}

int64_t g_Now = 0;
int64_t ScriptedClock() { return g_Now += 2'500'000; }  // every reading is 2.5 ms later

TEST(GPUPerformance, MeasuresElevenFramesWithTheRunningStopwatchThenStops) {
    std::vector<std::string> lines;
    int sink = engine::Log::AddSink([&](engine::LogLevel, std::string_view line) {
        if (line.find("Performance test") != std::string_view::npos) lines.emplace_back(line);
    });
    game::Stopwatch::Now = &ScriptedClock;
    game::TargetFrameRate::Value = 0;
    {
        engine::World world(5);
        auto& render = world.AddSystem<engine::RenderSystem>();
        auto& bench = world.CreateObject("Camera").AddComponent<game::GPUPerformance>();
        bench.mesh = engine::Mesh::Box();
        bench.mat = std::make_shared<engine::Material>("Test");

        bench.OnPostRender();  // the first frame only announces the test
        EXPECT_EQ(1, bench._State);
        EXPECT_EQ(0u, render.QueuedMeshCount());
        // Each batch is 2.5 ms, so the stopwatch reads 2, 5, 7, 10 ms after batches 1 to 4 and
        // the running sum 2, 7, 14, 24 passes 16 after the fourth batch.
        bench.OnPostRender();
        EXPECT_EQ(400u, render.QueuedMeshCount());
        EXPECT_EQ(400, bench._TotalDrawTimes);
        EXPECT_EQ(24, bench._TotalDrawMilliseconds);
        for (int frame = 2; frame <= 11; ++frame) bench.OnPostRender();
        EXPECT_EQ(2, bench._State);
        EXPECT_EQ(11, bench._FrameCount);
        EXPECT_FLOAT_EQ(16.0f, bench.TestScore);  // 4400 draws / 264 ms, whole draws
        bench.OnPostRender();
        EXPECT_EQ(11, bench._FrameCount) << "no measuring once done";
    }
    game::Stopwatch::Now = &game::Stopwatch::SteadyNow;
    engine::Log::RemoveSink(sink);
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ("Performance test begin----------------", lines[0]);
    EXPECT_EQ("Performance test draw mesh time(MS): 26, draw times: 440, score: 16", lines[1]);
    EXPECT_EQ(30, game::TargetFrameRate::Value);
    game::TargetFrameRate::Value = 0;
}

}  // namespace
