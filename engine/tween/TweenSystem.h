// The tween system of one world: it owns every tween and sequence (pooled: the pool grows
// to the peak count and is reused, so creating and finishing tweens in steady state
// allocates nothing), and steps them in the frame loop: fixed-phase tweens in each fixed
// step, normal ones after Update and routines, late ones after LateUpdate. Get it with
// TweenSystem::Of(world) (added on first use) or use the Tweens facade.
//
// Targets. Every tween may carry a target id (transform tweens: the Transform's address;
// To(value, ...): the value's address) used by Kill, Complete and IsTweening.
//
// Complete(target) completes the tweens on the target that exist when it is called: each
// jumps to its end value and runs OnComplete. A tween created during that call (typically
// the next step of a chain, started from a completion callback) is not completed by it and
// runs normally; pass includeChained = true to keep completing the target's new tweens
// until none is left (at most 64 rounds). Kill(target, true) follows the same rule.
//
// A tween created before a pass of its phase is stepped by that pass with the frame's
// delta; one created during a pass (from a callback) waits for the next pass. Kill,
// Complete and IsTweening by target walk the active tweens: O(active) per call.
//
// Not thread-safe; callbacks run on the frame loop's thread, inside the passes above or
// inside Kill and Complete. Callbacks may create, kill and complete tweens freely (a
// callback must not replace itself through its own tween's handle). Getters, setters and
// callbacks are stored inline: each may capture up to 48 bytes (a compile error beyond).
#pragma once

#include "engine/core/WorldSystem.h"
#include "engine/tween/Tween.h"

#include <memory>
#include <span>
#include <type_traits>
#include <vector>

namespace engine {

class Transform;
class World;
enum class TweenChannel : uint8_t;  // which transform value a tween drives
struct TweenExtra;

class TweenSystem final : public WorldSystem {
public:
    using ValueGetter = InplaceFunction<TweenValue(), 48>;
    using ValueSetter = InplaceFunction<void(const TweenValue&), 48>;

    explicit TweenSystem(World& world);
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    static TweenSystem& Of(World& world);    // adds the system on first use
    static TweenSystem* Find(const World& world);
    World& GetWorld() const { return *m_World; }

    // ---- value tweens through a getter and a setter ----
    // T is one of float, int, Vec2, Vec3, Vec4, Color, Quat and is given explicitly:
    // To<float>(get, set, 1.0f, 0.5f). get() returns T; set(T) writes it.
    template <typename T, typename Get, typename Set>
    Tween To(Get get, Set set, std::type_identity_t<T> to, float duration) {
        using Traits = TweenValueTraits<T>;
        return CreateValue(Traits::Type, ValueGetter([g = std::move(get)]() mutable { return Traits::Pack(T(g())); }),
                           ValueSetter([s = std::move(set)](const TweenValue& v) mutable { s(Traits::Unpack(v)); }),
                           Traits::Pack(to), duration);
    }
    // Tweens a variable in place; the variable's address is the target. Link its owner
    // (SetLink) when the variable lives in an object that may be destroyed.
    template <typename T>
    Tween To(T& value, std::type_identity_t<T> to, float duration) {
        T* p = &value;
        return To<T>([p] { return *p; }, [p](const T& v) { *p = v; }, to, duration).SetTarget(p);
    }

    // ---- transform shortcuts: target = &transform, linked to its object ----
    Tween Move(Transform& t, const Vec3& to, float duration);
    Tween LocalMove(Transform& t, const Vec3& to, float duration);
    Tween MoveX(Transform& t, float to, float duration);
    Tween MoveY(Transform& t, float to, float duration);
    Tween MoveZ(Transform& t, float to, float duration);
    Tween LocalMoveX(Transform& t, float to, float duration);
    Tween LocalMoveY(Transform& t, float to, float duration);
    Tween LocalMoveZ(Transform& t, float to, float duration);
    Tween Rotate(Transform& t, const Vec3& eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
    Tween RotateQuaternion(Transform& t, const Quat& to, float duration);
    Tween LocalRotate(Transform& t, const Vec3& eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
    Tween LocalRotateQuaternion(Transform& t, const Quat& to, float duration);
    Tween Scale(Transform& t, const Vec3& to, float duration);  // local scale
    Tween Scale(Transform& t, float uniform, float duration);
    Tween ScaleX(Transform& t, float to, float duration);
    Tween ScaleY(Transform& t, float to, float duration);
    Tween ScaleZ(Transform& t, float to, float duration);

    // ---- punches: a decaying back-and-forth shake of the local value that ends exactly
    // at the value it started from. vibrato: swings per second (at least 2 in all);
    // elasticity in [0, 1]: how far each swing goes back past the start (0: never).
    // The default ease of a punch is Linear; the swings are eased on their own. ----
    Tween PunchPosition(Transform& t, const Vec3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);
    Tween PunchRotation(Transform& t, const Vec3& punchDegrees, float duration, int vibrato = 10, float elasticity = 1.0f);
    Tween PunchScale(Transform& t, const Vec3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);

    // ---- Catmull-Rom path from the position at start through every waypoint ----
    Tween Path(Transform& t, std::span<const Vec3> waypoints, float duration, const PathOptions& options = {});

    Sequence CreateSequence();

    // ---- by target ----
    int Kill(const void* target, bool complete = false);  // returns how many were killed
    int Complete(const void* target, bool includeChained = false);  // how many completed
    int KillAll(bool complete = false);
    bool IsTweening(const void* target) const;  // an active top-level tween has this target

    struct Stats {
        int capacity = 0;      // pooled tween records
        int active = 0;        // tweens and sequences alive (children included)
        int pathCapacity = 0;  // pooled path records
    };
    Stats GetStats() const;

    // WorldSystem
    int Order() const override { return 100; }  // after physics-like systems in each phase
    void OnFixedStep(World&) override;
    void OnAfterUpdate(World&) override;
    void OnAfterLateUpdate(World&) override;
    void OnEndOfFrame(World&) override;

private:
    friend class Tween;
    friend class Sequence;
    struct Entry;
    struct Chunk;
    struct PathSlot;
    using Channel = TweenChannel;

    static TweenSystem* FromSerial(uint32_t serial);

    Tween CreateValue(TweenValueType type, ValueGetter get, ValueSetter set, const TweenValue& to, float duration);
    Tween CreateTransform(Transform& t, Channel channel, TweenValueType type, const TweenValue& to, float duration);
    Tween CreatePunch(Transform& t, Channel channel, const Vec3& punch, float duration, int vibrato, float elasticity);
    uint32_t Allocate();
    Tween HandleOf(uint32_t index);
    Entry* Resolve(uint32_t index, uint32_t generation);
    Entry& At(uint32_t index) const;
    TweenExtra& ExtraAt(uint32_t index) const;

    // Stepping.
    void RunPass(UpdatePhase phase, float scaledDt, float unscaledDt);
    void Distribute();
    void Compact();
    bool StepPlain(Entry& e, float dt);
    void Advance(uint32_t index, float dt);
    void Startup(uint32_t index);
    void Apply(uint32_t index);
    void Finish(uint32_t index);
    void GotoHead(uint32_t sequence, float head, bool fire);
    void GotoChild(uint32_t child, float localTime, bool fire);
    bool LinkAlive(const Entry& e) const;
    bool IsAlive(uint32_t index, uint32_t generation) const;
    float LegFraction(uint32_t index);
    void MarkDead(uint32_t index);
    void Release(uint32_t index);
    void Fire(uint32_t index, int which);

    // Handle operations.
    bool CompleteEntry(uint32_t index);
    void KillEntry(uint32_t index, bool complete);
    bool AddChild(uint32_t sequence, uint32_t child, float at, bool join);
    template <typename Fn>
    void ForEachTopLevel(Fn&& fn);

    World* m_World;
    uint32_t m_Serial;
    std::vector<std::unique_ptr<Chunk>> m_Chunks;
    std::vector<uint32_t> m_Free;
    std::vector<uint32_t> m_Pending;    // created since the last pass
    std::vector<uint32_t> m_Lists[3];   // top-level tweens by phase
    std::vector<std::unique_ptr<PathSlot>> m_Paths;
    std::vector<uint32_t> m_FreePaths;
    uint64_t m_NextSerial = 1;           // creation order, for Complete's snapshot rule
    int m_Capacity = 0;
    int m_Active = 0;
    bool m_NeedsCompaction = false;
};

}  // namespace engine
