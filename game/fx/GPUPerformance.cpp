/*
 * Times batches of mesh submissions over several frames and turns the result into a target frame
 * rate. LateUpdate drives a small state machine: the first call only logs and arms it, the
 * following calls each measure one frame, and the last one publishes the rate. Draw counts and
 * times accumulate across frames, so the score is always computed from the totals so far and not
 * from one frame.
 */
#include "game/fx/GPUPerformance.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "game/fx/TargetFrameRate.h"

#include <algorithm>
#include <chrono>

namespace game {

// ---- Stopwatch ----

int64_t Stopwatch::SteadyNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void Stopwatch::Start() {
    // A second Start keeps the first start time, so the interval under way is not cut short.
    if (m_Running) return;
    m_StartedAt = Now();
    m_Running = true;
}

void Stopwatch::Stop() {
    if (!m_Running) return;
    m_Elapsed += Now() - m_StartedAt;
    m_Running = false;
}

// Also drops an interval still running, without adding it to the total.
void Stopwatch::Reset() {
    m_Elapsed = 0;
    m_Running = false;
}

int64_t Stopwatch::ElapsedMilliseconds() const {
    // Includes the interval still running, so it can be read without stopping. The division
    // truncates: 999,999 ns reads as 0.
    int64_t total = m_Elapsed + (m_Running ? Now() - m_StartedAt : 0);
    return total / 1'000'000;
}

// ---- GPUPerformance ----

int GPUPerformance::FrameRateFor(float score) {
    // The bounds are strict: a score of exactly 150 gives 45, and exactly 100 gives 30.
    if (score > 150.0f) return 60;
    if (score > 100.0f) return 45;
    return 30;
}

void GPUPerformance::Set(float score) { TargetFrameRate::Value = FrameRateFor(score); }

void GPUPerformance::LateUpdate() {
    if (_State < 2) OnPostRender();
}

void GPUPerformance::OnPostRender() {
    switch (_State) {
        case 0:
            engine::Log::Info("Performance test begin----------------");
            _State = 1;
            break;
        case 1:
            MeasureFrame();
            if (_FrameCount > MeasuredFrames) {
                engine::Log::Info("Performance test draw mesh time(MS): {}, draw times: {}, score: {}",
                                  _TotalDrawMilliseconds / 10, _TotalDrawTimes / 10, TestScore);
                Set(TestScore);
                _State = 2;
            }
            break;
        default:
            break;
    }
}

void GPUPerformance::MeasureFrame() {
    if (!mesh || !mat || !GetWorld().GetSystem<engine::RenderSystem>()) {
        engine::Log::WarningOnce("GPUPerformance:" + Name(),
                                 "GPUPerformance: no test mesh, material or renderer on '" + Name() + "'; frame rate left as is");
        // Ends the test with _FrameCount not advanced, so the check in OnPostRender fails and Set
        // is not called.
        _State = 2;
        return;
    }
    m_Stopwatch.Reset();
    int64_t sum = 0;
    int batches = 0;
    // Batches under a millisecond may add 0 at first, so the batch limit also bounds the loop.
    while (sum <= FrameBudgetMs && batches < MaxBatches) {
        m_Stopwatch.Start();
        DrawBatch();
        m_Stopwatch.Stop();
        // With 3 ms batches the readings are 3, 6 and 9, so sum goes 3, 9, 18 and the loop ends
        // after three batches. That is 300 draws over 18, a score of 16 for a first frame.
        sum += m_Stopwatch.ElapsedMilliseconds();  // the running total, so later batches weigh more
        ++batches;
    }
    _TotalDrawTimes += BatchSize * batches;
    _TotalDrawMilliseconds += sum;
    // Whole draws per millisecond; a machine too fast to register a millisecond counts as 1 ms.
    TestScore = float(int64_t(_TotalDrawTimes) / std::max<int64_t>(_TotalDrawMilliseconds, 1));
    ++_FrameCount;
}

void GPUPerformance::DrawBatch() {
    auto* render = GetWorld().GetSystem<engine::RenderSystem>();
    static const engine::Mat4 farAway = engine::math::TRS(engine::Vec3(0, 0, -10000), engine::Quat(1, 0, 0, 0), engine::Vec3(1));
    for (int i = 0; i < BatchSize; ++i) render->DrawMesh(mesh, farAway, mat, GetGameObject().Layer());
}

}  // namespace game
