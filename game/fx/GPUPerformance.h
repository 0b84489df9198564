// The start-up graphics benchmark, placed on a camera. Each frame, late (after all
// updates, just before the frame is rendered), it draws the test mesh in batches of 100 far
// out of view at (0, 0, -10000) and times them with a stopwatch that is resumed around each
// batch and never reset within the frame; after each batch the stopwatch's whole
// milliseconds so far are added to a sum, and batches go on until the sum exceeds 16 or
// 1000 batches were drawn. After eleven measured frames it logs the result, sets the
// application's target frame rate from the score (Set: 60 above 150, 45 above 100, else 30;
// see TargetFrameRate.h) and stops.
//
// The draws go through RenderSystem::DrawMesh (drawn and culled by the frame's render), so
// the score measures the cost of submitting draws on this machine. Without a mesh, a
// material or a render system it logs once and chooses nothing.
#pragma once

#include "engine/assets/Material.h"
#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

#include <cstdint>

namespace game {

// Whole milliseconds of the intervals between Start and Stop, summed until Reset.
class Stopwatch {
public:
    using Clock = int64_t (*)();  // nanoseconds of a monotonic clock
    static int64_t SteadyNow();
    static inline Clock Now = &SteadyNow;  // tests replace it with a scripted clock

    void Start();
    void Stop();
    void Reset();
    int64_t ElapsedMilliseconds() const;

private:
    int64_t m_Elapsed = 0;  // nanoseconds of finished intervals
    int64_t m_StartedAt = 0;
    bool m_Running = false;
};

class GPUPerformance : public engine::Component {
public:
    static constexpr int BatchSize = 100;
    static constexpr int MaxBatches = 1000;
    static constexpr int64_t FrameBudgetMs = 16;
    static constexpr int MeasuredFrames = 10;  // the result is taken after the 11th

    engine::MeshPtr mesh;
    engine::MaterialPtr mat;
    float TestScore = 0.0f;            // draws per millisecond
    int _TotalDrawTimes = 0;
    int64_t _TotalDrawMilliseconds = 0;
    int _State = 0;                    // 0 not started, 1 measuring, 2 done
    int _FrameCount = 0;

    // One step of the procedure (LateUpdate calls it each frame).
    void OnPostRender();
    // The application's target frame rate from a score: 60 above 150, 45 above 100, else 30.
    static void Set(float score);
    static int FrameRateFor(float score);

    void LateUpdate() override;

private:
    void MeasureFrame();
    void DrawBatch();
    Stopwatch m_Stopwatch;
};

}  // namespace game
