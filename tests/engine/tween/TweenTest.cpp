/*
 * Ticks a world by hand and checks what its tweens write to plain variables and transforms, when
 * their callbacks fire and when their handles go inactive. A test body starts tweens through the
 * world's tween system, advances time in whole ticks and compares the result with values worked
 * out from the ease, duration and loop count. Plain variables serve as targets through references,
 * so they have to stay in scope while a tween may still write to them. The last test needs no
 * world and feeds the ease and path functions directly.
 */
#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The fixed-phase test relies on this ratio: a tick of 0.1 must give exactly five fixed steps.
constexpr float Frame = 0.1f;  // five fixed steps per frame

class TweenTest : public ::testing::Test {
protected:
    // Rounds to the nearest whole number of ticks, because a float quotient such as 0.3 / 0.1 can
    // land just under 3 and plain truncation would then lose a tick. Pick seconds as a multiple of
    // dt, or the time simulated differs from the time asked for.
    void Run(float seconds, float dt = Frame) {
        for (int i = 0, n = int(std::lround(seconds / dt)); i < n; ++i) world.Tick(dt);
    }
    Transform& Make(const char* name = "Node", Transform* parent = nullptr) {
        return world.CreateObject(name, parent).GetTransform();
    }

    World world;
    // Must stay declared after world: members are initialised in declaration order, and this
    // reference is taken from the world that has just been built.
    TweenSystem& tweens = TweenSystem::Of(world);
};

void ExpectVec(const Vec3& expected, const Vec3& actual, float tolerance = 1e-4f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// Writes `value` to a variable in LateUpdate, as an animation pose would.
class LateWriter : public Component {
public:
    // Keeps a reference to the target, so the variable must outlive any tick in which this
    // component still runs.
    LateWriter(float& target, float value) : m_Target(target), m_Value(value) {}
    void LateUpdate() override { m_Target = m_Value; }
    float seenInLateUpdate = 0;

private:
    float& m_Target;
    float m_Value;
};

}  // namespace

TEST_F(TweenTest, DefaultEaseIsOutQuadAndCallbacksRunInOrder) {
    float value = 0;
    std::vector<std::string> calls;
    int updates = 0;
    Tween t = tweens.To(value, 10.0f, 1.0f)
                  .OnStart([&] { calls.push_back("start"); })
                  .OnUpdate([&] { ++updates; })
                  .OnComplete([&] { calls.push_back("complete"); })
                  .OnKill([&] { calls.push_back("kill"); });
    Run(0.5f);
    // Out-quad is 1 - (1 - u)^2, so u = 0.5 gives 0.75 and 10 * 0.75 = 7.5. A linear default would
    // read 5 here.
    EXPECT_NEAR(7.5f, value, 1e-4f);  // out-quad at half time
    EXPECT_TRUE(t.IsActive());
    Run(0.5f);
    EXPECT_FLOAT_EQ(10.0f, value);
    EXPECT_FALSE(t.IsActive());
    // A tween that finishes by itself also raises OnKill, after OnComplete.
    EXPECT_EQ((std::vector<std::string>{"start", "complete", "kill"}), calls);
    // Ten ticks of 0.1 s give ten updates, so the tick that completes the tween counts as well.
    EXPECT_EQ(10, updates);
}

TEST_F(TweenTest, EveryValueTypeInterpolates) {
    float f = 0;
    int i = 0;
    Vec2 v2(0);
    Vec4 v4(0);
    Color c = Color::Black();
    Quat q(1, 0, 0, 0);
    tweens.To(f, 4.0f, 1.0f).SetEase(Ease::Linear);
    // The int is driven through a getter and a setter instead of a reference; halfway from 0 to 9
    // is 4.5, which the tween has to round before it can store it.
    tweens.To<int>([&] { return i; }, [&](int v) { i = v; }, 9, 1.0f).SetEase(Ease::Linear);
    tweens.To(v2, Vec2(2, -2), 1.0f).SetEase(Ease::Linear);
    tweens.To(v4, Vec4(1, 2, 3, 4), 1.0f).SetEase(Ease::Linear);
    tweens.To(c, Color::White(), 1.0f).SetEase(Ease::Linear);
    tweens.To(q, math::AngleAxis(90, math::Up), 1.0f).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_NEAR(2.0f, f, 1e-4f);
    EXPECT_EQ(5, i);  // 4.5 rounds away from zero
    EXPECT_NEAR(1.0f, v2.x, 1e-4f);
    EXPECT_NEAR(-1.0f, v2.y, 1e-4f);
    EXPECT_NEAR(2.0f, v4.w, 1e-4f);
    EXPECT_NEAR(0.5f, c.g, 1e-4f);
    EXPECT_NEAR(1.0f, c.a, 1e-6f);
    EXPECT_NEAR(45.0f, math::Angle(Quat(1, 0, 0, 0), q), 1e-2f);  // along the arc, not a straight lerp
    Run(0.5f);
    EXPECT_EQ(9, i);
    EXPECT_NEAR(90.0f, math::Angle(Quat(1, 0, 0, 0), q), 1e-2f);
}

TEST_F(TweenTest, TransformShortcutsDriveTheirChannel) {
    Transform& parent = Make("Parent");
    parent.SetPosition({10, 0, 0});
    Transform& child = Make("Child", &parent);
    Transform& other = Make("Other");
    // The target is a world position: with the parent at x = 10 the child has to end at local
    // (-10, 5, 0) for its world position to read (0, 5, 0).
    tweens.Move(child, {0, 5, 0}, 0.5f);        // world space under a moved parent
    // Three tweens share this transform, one per channel, and the final checks show that none of
    // them overwrites another's result.
    tweens.LocalMoveZ(other, 3.0f, 0.5f);
    tweens.ScaleY(other, 0.7f, 0.5f);
    tweens.LocalRotate(other, {0, 90, 0}, 0.5f);
    Transform& spinner = Make("Spinner");
    // Two full turns end where they began, so the end check alone could not tell this from a tween
    // that never moved. The reading at a quarter of the time does: 720 * 0.25 = 180 degrees.
    tweens.Rotate(spinner, {0, 720, 0}, 0.5f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Run(0.125f, 0.025f);
    EXPECT_NEAR(180.0f, math::Angle(Quat(1, 0, 0, 0), spinner.Rotation()), 1e-2f);  // half of the first turn
    Run(0.125f, 0.025f);
    // Brings the total to 0.55 s, a tick past the 0.5 s durations, so that rounding in the summed
    // time cannot leave a tween just short of its end.
    Run(0.3f, 0.05f);
    ExpectVec({0, 0, 3}, other.LocalPosition());
    ExpectVec({1, 0.7f, 1}, other.LocalScale());
    ExpectVec({0, 90, 0}, other.LocalEulerAngles(), 1e-2f);
    ExpectVec({0, 5, 0}, child.Position(), 1e-3f);
    EXPECT_NEAR(0.0f, math::Angle(Quat(1, 0, 0, 0), spinner.Rotation()), 1e-2f);
}

TEST_F(TweenTest, RelativeFromAndSpeedBasedValues) {
    Transform& t = Make();
    t.SetPosition({1, 0, 0});
    // With SetSpeedBased the 4.0 is a speed, so the duration becomes 8 / 4 = 2 s; with SetRelative
    // the end is 1 + 8 = 9 on x.
    Tween move = tweens.Move(t, {8, 0, 0}, 4.0f).SetRelative().SetSpeedBased().SetEase(Ease::Linear);  // 8 units at 4/s
    float f = 0;
    // From replaces the current value 0 as the start, so a tenth of the way reads 0.5 + 0.1 * 0.5
    // = 0.55.
    tweens.To(f, 1.0f, 1.0f).From(0.5f).SetEase(Ease::Linear);
    Run(0.1f);
    EXPECT_FLOAT_EQ(2.0f, move.Duration());
    EXPECT_NEAR(0.55f, f, 1e-4f);
    Run(1.8f);
    EXPECT_TRUE(move.IsActive());
    Run(0.1f);
    EXPECT_FALSE(move.IsActive());
    ExpectVec({9, 0, 0}, t.Position());
}

TEST_F(TweenTest, DelayReadsTheStartValueWhenTheDelayEnds) {
    float value = 0;
    Tween t = tweens.To(value, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Run(0.3f);
    EXPECT_EQ(0.0f, value);
    value = 6.0f;  // moved by someone else during the delay
    Run(0.7f);     // 0.5 s into the tween
    // Halfway from 6 to 10 is 8. Had the start been read when the tween was created, this would be
    // 5.
    EXPECT_NEAR(8.0f, value, 1e-3f);
    EXPECT_TRUE(t.IsActive());
}

TEST_F(TweenTest, CustomCurve) {
    float value = 0;
    // A step curve with its jump at 0.5; the samples at 0.4 and 0.6 stay clear of the jump, where
    // rounding could decide the outcome.
    tweens.To(value, 1.0f, 1.0f).SetEase([](float u) { return u < 0.5f ? 0.0f : 1.0f; });
    Run(0.4f);
    EXPECT_EQ(0.0f, value);
    Run(0.2f);
    EXPECT_EQ(1.0f, value);
}

TEST_F(TweenTest, PunchesReturnExactlyToTheirStart) {
    enum Kind { Position, Rotation, Scale };
    struct Case {
        Kind kind;
        int vibrato;
        float elasticity;
    };
    for (Case c : {Case{Position, 10, 1.0f}, Case{Rotation, 20, 1.0f}, Case{Scale, 1, 0.0f}, Case{Scale, 10, 1.0f}}) {
        Transform& t = Make();
        t.SetLocalPosition({1.25f, -2.5f, 3.1f});
        t.SetLocalRotation(math::EulerDegrees({10, 20, 30}));
        t.SetLocalScale({0.3f, 1.7f, 1.0f});
        // The comparisons below are exact. Values such as 3.1 and 0.3 have no exact float form, so
        // adding an offset and taking it away again could miss them by a last bit; the punch has
        // to put back the stored start.
        const Vec3 p0 = t.LocalPosition(), s0 = t.LocalScale();
        const Quat q0 = t.LocalRotation();
        Tween punch = c.kind == Position   ? tweens.PunchPosition(t, {0, 0, 0.2f}, 0.3f, c.vibrato, c.elasticity)
                      : c.kind == Rotation ? tweens.PunchRotation(t, {30, 0, 0}, 0.3f, c.vibrato, c.elasticity)
                                           : tweens.PunchScale(t, {0.2f, 0.2f, 0.2f}, 0.3f, c.vibrato, c.elasticity);
        float farthest = 0;
        // 35 ticks of 0.01 s run past the 0.3 s punch, so the loop sees both the swing and the
        // rest after it.
        for (int i = 0; i < 35; ++i) {
            world.Tick(0.01f);
            farthest = std::max({farthest, glm::length(t.LocalPosition() - p0), glm::length(t.LocalScale() - s0),
                                 math::Angle(q0, t.LocalRotation())});
        }
        EXPECT_GT(farthest, 0.1f) << "kind " << c.kind;  // it did move
        EXPECT_FALSE(punch.IsActive());
        // All three channels are compared for each kind, so a punch must also leave the two
        // channels it does not drive untouched.
        EXPECT_EQ(p0, t.LocalPosition());
        EXPECT_EQ(s0, t.LocalScale());
        EXPECT_EQ(q0, t.LocalRotation());
    }
}

TEST_F(TweenTest, LoopsRestartYoyoAndForever) {
    float restart = 0, yoyo = 0, even = 0, forever = 0;
    tweens.To(restart, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2);
    Tween y = tweens.To(yoyo, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(3, LoopType::Yoyo);
    tweens.To(even, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    Tween f = tweens.To(forever, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    Run(1.3f);
    // At 1.3 s both are 0.3 into their second loop: the restarting one reads 0.3, the yoyo one
    // runs backwards and reads 1 - 0.3 = 0.7.
    EXPECT_NEAR(0.3f, restart, 1e-3f);
    EXPECT_NEAR(0.7f, yoyo, 1e-3f);  // on the way back
    EXPECT_EQ(1, y.CompletedLoops());
    Run(0.9f);
    // At 2.2 s the third loop runs forward again, hence 0.2.
    EXPECT_NEAR(0.2f, yoyo, 1e-3f);  // forward again
    Run(0.8f);
    EXPECT_FLOAT_EQ(1.0f, yoyo);     // odd count ends at the end
    EXPECT_FLOAT_EQ(0.0f, even);     // even count ends back at the start
    EXPECT_FLOAT_EQ(1.0f, restart);
    EXPECT_FALSE(y.IsActive());

    f.Complete();  // no effect on an endless tween
    EXPECT_TRUE(f.IsActive());
    Run(10.0f);
    EXPECT_TRUE(f.IsActive());
    f.Kill();
    EXPECT_FALSE(f.IsActive());
}

TEST_F(TweenTest, KillAndCompleteByTarget) {
    Transform& a = Make("A");
    Transform& b = Make("B");
    int completes = 0, kills = 0;
    tweens.MoveX(a, 10.0f, 1.0f).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    tweens.ScaleZ(a, 2.0f, 1.0f).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    Tween patrol = tweens.MoveY(a, 1.0f, 1.0f).SetLoops(-1, LoopType::Yoyo);
    Tween onB = tweens.MoveX(b, 10.0f, 2.0f);
    Run(0.5f);
    const float x = a.Position().x;

    // The return value counts the tweens completed: the move and the scale, but not the patrol on
    // the same target.
    EXPECT_EQ(2, tweens.Complete(&a));  // the endless patrol is left running
    EXPECT_FLOAT_EQ(10.0f, a.Position().x);
    EXPECT_FLOAT_EQ(2.0f, a.LocalScale().z);
    EXPECT_EQ(2, completes);
    // Completing by hand raises OnKill too, just as a natural finish does.
    EXPECT_EQ(2, kills);
    EXPECT_TRUE(patrol.IsActive());
    EXPECT_TRUE(tweens.IsTweening(&a));

    // x was saved at half time, before Complete moved the object to its end value; starting from
    // there gives the new move some way to go.
    a.SetPosition({x, 0, 0});
    tweens.MoveX(a, 20.0f, 1.0f).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    EXPECT_EQ(2, tweens.Kill(&a));  // the new move and the patrol; kill stops where it is
    EXPECT_FALSE(patrol.IsActive());
    EXPECT_EQ(2, completes);
    // The two kills from Complete plus the new move. The patrol has no callback, so its end does
    // not show in the count.
    EXPECT_EQ(3, kills);
    EXPECT_FALSE(tweens.IsTweening(&a));
    const Vec3 stopped = a.Position();
    Run(0.5f);
    EXPECT_EQ(stopped, a.Position());
    EXPECT_TRUE(onB.IsActive());
    // The tween on b went on through all of this: 1 s of its 2 s gives 10 * 0.75 = 7.5 under the
    // default ease.
    EXPECT_GT(b.Position().x, 5.0f);

    bool completed = false;
    // Callbacks can still be attached while the tween is running.
    onB.OnComplete([&] { completed = true; });
    EXPECT_EQ(1, tweens.Kill(&b, true));  // kill with completion: end value and OnComplete
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(10.0f, b.Position().x);
    Tween last = tweens.MoveZ(b, 1.0f, 1.0f);
    // The count of 1 also shows that nothing from the earlier steps is still alive in the system.
    EXPECT_EQ(1, tweens.KillAll());
    EXPECT_FALSE(last.IsActive());
}

// A three-step pop: every step first completes what runs on the target, then starts
// the next step from its completion callback.
struct Pop {
    TweenSystem& tweens;
    Transform& root;
    float steps[3] = {1.4f, 0.9f, 1.0f};
    int started = 0;
    // k runs from 0 to 3, where 3 means the chain is over; the test for it also keeps steps[k] in
    // range. The callback captures this, so a Pop must stay where it is until its chain has ended.
    void Step(int k) {
        // From the second step on this runs inside the completion callback of the previous tween,
        // so the system is entered again on the same target. The tween just finishing must not
        // complete a second time, or started would go past 3.
        tweens.Complete(&root);
        if (k == 3) return;
        ++started;
        tweens.Scale(root, steps[k], 0.2f).OnComplete([this, k] { Step(k + 1); });
    }
};

TEST_F(TweenTest, CompletingAChainByTargetRunsTheNextStep) {
    Transform& root = Make("Root");
    Pop pop{tweens, root};
    pop.Step(0);
    Run(0.1f);
    // Only the tween present at the time of the call is counted and completed, not the one its
    // callback starts.
    EXPECT_EQ(1, tweens.Complete(&root));
    EXPECT_FLOAT_EQ(1.4f, root.LocalScale().x);  // step 1 jumped to its end...
    EXPECT_EQ(2, pop.started);                   // ...and its completion started step 2,
    EXPECT_TRUE(tweens.IsTweening(&root));       // which this Complete left running
    Run(0.1f);
    // Step 2 is half done: 1.4 - 0.5 * 0.75 = 1.025, between its start and its end.
    EXPECT_LT(root.LocalScale().x, 1.4f);
    EXPECT_GT(root.LocalScale().x, 0.9f);
    Run(0.1f);
    EXPECT_EQ(3, pop.started);
    Run(0.2f);
    EXPECT_FLOAT_EQ(1.0f, root.LocalScale().x);
    EXPECT_FALSE(tweens.IsTweening(&root));

    // Asked for, the whole chain completes at once.
    root.SetLocalScale(Vec3(1));
    Pop again{tweens, root};
    again.Step(0);
    // With the flag, tweens started by completion callbacks are completed as well, so one call
    // goes through all three steps and returns 3.
    EXPECT_EQ(3, tweens.Complete(&root, true));
    EXPECT_EQ(3, again.started);
    EXPECT_FLOAT_EQ(1.0f, root.LocalScale().x);
    EXPECT_FALSE(tweens.IsTweening(&root));
}

TEST_F(TweenTest, ATweenOnADestroyedObjectNeverTouchesItAgain) {
    // Under the sanitizer build any late write into the freed object is reported.
    GameObject& object = world.CreateObject("Doomed");
    struct Holder : Component {
        float value = 0;
    };
    Holder* holder = &object.AddComponent<Holder>();
    // Kept as a bare address because the transform is gone by the time of the last check; it
    // serves there as a lookup key and must not be dereferenced.
    const void* transform = &object.GetTransform();
    int callbacks = 0, writes = 0;
    tweens.Move(object.GetTransform(), {5, 5, 5}, 1.0f).OnUpdate([&] { ++callbacks; }).OnKill([&] { ++callbacks; });
    // The lambdas reach the component through a raw pointer, so SetLink is what ties this tween to
    // the component's life. Without it the setter would write into freed memory after the Destroy.
    tweens.To<float>([holder] { return holder->value; }, [holder, &writes](float v) { holder->value = v, ++writes; }, 1.0f, 1.0f)
        .SetLink(*holder)
        .OnComplete([&] { ++callbacks; })
        .OnKill([&] { ++callbacks; });
    Sequence sequence = tweens.CreateSequence();
    // The appended callback is due after 1 s, well after the object is gone, so it must not add to
    // the count.
    sequence.Append(tweens.ScaleX(object.GetTransform(), 3.0f, 1.0f)).AppendCallback([&] { ++callbacks; });
    sequence.SetLink(object);
    Run(0.2f);
    EXPECT_EQ(2, writes);
    const int before = callbacks;
    world.Destroy(object);
    Run(2.0f);  // freed at the end of the first of these frames
    // The one extra call is the move's OnUpdate. Destroying the target therefore ends its tweens
    // without raising OnKill or OnComplete; either would push the count higher.
    EXPECT_EQ(before + 1, callbacks);  // the frame of the Destroy call still ran one step
    EXPECT_EQ(2 + 1, writes);
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_FALSE(tweens.IsTweening(transform));
}

TEST_F(TweenTest, LateTweensOverrideLateUpdateWritesAndNormalOnesDoNot) {
    float normal = 0, late = 0;
    GameObject& object = world.CreateObject("Animator");
    object.AddComponent<LateWriter>(normal, 100.0f);
    object.AddComponent<LateWriter>(late, 100.0f);
    world.Tick(Frame);  // Start runs
    tweens.To(normal, 1.0f, 1.0f).SetEase(Ease::Linear);
    tweens.To(late, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(UpdatePhase::Late);
    world.Tick(Frame);
    // The normal tween did write in this tick, but LateUpdate ran after it and put 100 back.
    EXPECT_EQ(100.0f, normal);
    EXPECT_NEAR(100.0f + (1.0f - 100.0f) * 0.1f, late, 1e-3f);  // started from the pose, then moved
}

TEST_F(TweenTest, FixedPhaseStepsByTheFixedDelta) {
    float fixed = 0;
    int updates = 0;
    tweens.To(fixed, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(UpdatePhase::Fixed).OnUpdate([&] { ++updates; });
    world.Tick(0.1f);
    // Five updates within one tick, each advancing 0.02 s, add up to the 0.1 checked next.
    EXPECT_EQ(5, updates);
    EXPECT_NEAR(0.1f, fixed, 1e-4f);
}

TEST_F(TweenTest, TimeScaleFreezesScaledTweensOnly) {
    float scaled = 0, unscaled = 0, doubled = 0;
    tweens.To(scaled, 1.0f, 1.0f).SetEase(Ease::Linear);
    // The bool makes the tween ignore the world's time scale.
    tweens.To(unscaled, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    tweens.To(doubled, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(UpdatePhase::Late, true).SetTimeScale(2.0f);
    world.GetTime().timeScale = 0.0f;
    Run(0.3f);
    EXPECT_EQ(0.0f, scaled);
    EXPECT_NEAR(0.3f, unscaled, 1e-4f);
    // The tween's own time scale still applies to unscaled time: 0.3 s * 2 = 0.6.
    EXPECT_NEAR(0.6f, doubled, 1e-4f);
    world.GetTime().timeScale = 0.5f;
    Run(0.2f);
    // 0.2 s at half speed is 0.1, so the time spent frozen is not caught up afterwards.
    EXPECT_NEAR(0.1f, scaled, 1e-4f);
}

TEST_F(TweenTest, StaleHandlesAreHarmless) {
    float a = 0, b = 0;
    Tween old = tweens.To(a, 1.0f, 0.1f);
    Run(0.2f);  // finished and released: the slot is free for the next tween
    Tween fresh = tweens.To(b, 1.0f, 1.0f);
    old.Kill();
    // Setters on a finished tween must do nothing. If the old handle reached a reused slot, these
    // calls would alter or end the fresh tween.
    old.SetEase(Ease::InBack).SetLoops(-1).OnComplete([] { FAIL(); });
    old.Complete();
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(fresh.IsActive());
    // A handle that was never given a tween reports a duration of 0.
    EXPECT_EQ(0.0f, Tween().Duration());

    auto other = std::make_unique<World>();
    float c = 0;
    Tween orphan = TweenSystem::Of(*other).To(c, 1.0f, 1.0f);
    // Destroys the tween system while a handle to one of its tweens is still held; the handle must
    // then read as inactive and accept Kill without touching the system.
    other.reset();
    EXPECT_FALSE(orphan.IsActive());
    orphan.Kill(true);
}

TEST_F(TweenTest, PoolsStayAtTheirPeakInSteadyState) {
    Transform& t = Make();
    std::vector<float> values(300);
    const Vec3 waypoints[] = {{0, 2, 1}, {0, 0, 2}};
    auto cycle = [&] {
        // The callback sets the value back to 0 so that the next cycle again starts from 0.
        for (float& v : values) tweens.To(v, 1.0f, 0.2f).OnComplete([&v] { v = 0; });
        for (int i = 0; i < 20; ++i) tweens.Path(t, waypoints, 0.2f);
        Sequence s = tweens.CreateSequence();
        s.Append(tweens.ScaleX(t, 2.0f, 0.1f)).AppendCallback([] {}).Join(tweens.ScaleY(t, 2.0f, 0.1f));
        // Longer than the 0.2 s tweens and the sequence, so a cycle ends with its work finished
        // and its slots free for the next one.
        Run(0.3f);
        tweens.Kill(&t);
    };
    cycle();
    // The first cycle sets the high-water mark. Slots that were not given back would make the ten
    // cycles after it raise the capacity.
    const TweenSystem::Stats peak = tweens.GetStats();
    for (int i = 0; i < 10; ++i) cycle();
    const TweenSystem::Stats now = tweens.GetStats();
    EXPECT_EQ(peak.capacity, now.capacity);
    EXPECT_EQ(peak.pathCapacity, now.pathCapacity);
    EXPECT_EQ(0, now.active);
}

TEST_F(TweenTest, FacadeUsesTheCurrentWorld) {
    Transform& t = Make();
    float v = 0;
    Tweens::To(v, 1.0f, 0.2f);
    Tweens::Scale(t, 2.0f, 0.2f);
    // A tween on a plain variable is looked up by that variable's address.
    EXPECT_TRUE(Tweens::IsTweening(&v));
    EXPECT_EQ(1, Tweens::Complete(&t));
    Run(0.2f);
    EXPECT_FLOAT_EQ(1.0f, v);
    EXPECT_FLOAT_EQ(2.0f, t.LocalScale().y);
}

// Durations, delays, rates, insert times and curve values from bad data (NaN, infinities)
// read as 0 or the plain value: the tween ends on a finite value and a step never spins.
TEST_F(TweenTest, NonFiniteTimesAndRatesNeverBreakATween) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::function<void(float&)> make;
        // False where the value need not arrive at 1 within the 0.5 s run, because the tween is
        // endless, its rate is not a finite number or its start lies too far off; then the value
        // just has to stay finite.
        bool finishes;
    };
    const Case cases[] = {
        {"duration nan", [&](float& v) { tweens.To(v, 1.0f, nan); }, true},
        {"duration inf", [&](float& v) { tweens.To(v, 1.0f, inf); }, true},
        {"delay nan", [&](float& v) { tweens.To(v, 1.0f, 0.2f).SetDelay(nan); }, true},
        {"delay inf", [&](float& v) { tweens.To(v, 1.0f, 0.2f).SetDelay(inf); }, true},
        {"time scale nan", [&](float& v) { tweens.To(v, 1.0f, 0.2f).SetTimeScale(nan); }, false},
        {"time scale inf", [&](float& v) { tweens.To(v, 1.0f, 0.2f).SetTimeScale(inf); }, false},
        {"curve gives nan", [&](float& v) { tweens.To(v, 1.0f, 0.2f).SetEase([nan](float) { return nan; }); }, true},
        {"sequence insert at nan", [&](float& v) { tweens.CreateSequence().Insert(nan, tweens.To(v, 1.0f, 0.2f)); }, true},
        {"sequence interval inf",
         [&](float& v) { tweens.CreateSequence().AppendInterval(inf).Append(tweens.To(v, 1.0f, 0.2f)); }, true},
        {"sequence intervals past the float range",
         [&](float& v) { tweens.CreateSequence().AppendInterval(3e38f).AppendInterval(3e38f).Append(tweens.To(v, 1.0f, 0.2f)); },
         false},
        {"time scale past the float range", [&](float& v) { tweens.To(v, 1.0f, 0.2f).SetLoops(-1).SetTimeScale(3e38f); }, false},
        // Endless loops at an absurd rate: whole loops are skipped instead of walked one by one.
        {"endless loop at 1e30 x", [&](float& v) { tweens.To(v, 1.0f, 0.2f).SetLoops(-1).SetTimeScale(1e30f); }, false},
        {"endless yoyo at 1e30 x",
         [&](float& v) { tweens.To(v, 1.0f, 0.2f).SetLoops(-1, LoopType::Yoyo).SetTimeScale(1e30f); }, false},
    };
    for (const Case& c : cases) {
        float v = 0.0f;
        // The tween keeps hold of v beyond this call, so v must live until the Kill below.
        c.make(v);
        Run(0.5f);
        EXPECT_TRUE(std::isfinite(v)) << c.name;
        if (c.finishes) {
            EXPECT_FLOAT_EQ(1.0f, v) << c.name;
        }
        // v goes out of scope at the end of this pass while endless tweens would still be writing
        // to it, so they are stopped first.
        tweens.Kill(&v);
        Run(0.1f);
    }
}

TEST(TweenCurves, NonFiniteFractionsReadAsTheStart) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Custom is included, so asking for it without a curve must also give a usable value. A NaN
    // result would fail the comparison even against another NaN.
    for (int e = 0; e <= int(Ease::Custom); ++e)
        EXPECT_EQ(EvaluateEase(Ease(e), 0.0f), EvaluateEase(Ease(e), nan)) << EaseName(Ease(e));
    CatmullRomPath path;
    const Vec3 points[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    path.Build(points, 10);
    // A NaN fraction falls back to the first point, while infinity is clamped to the last; both
    // must match the given points exactly.
    EXPECT_EQ(points[0], path.Evaluate(nan));
    EXPECT_EQ(points[2], path.Evaluate(std::numeric_limits<float>::infinity()));
}
