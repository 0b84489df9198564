// Handles to running tweens and sequences, and the options they take. A handle is a
// system id, a pool slot and a generation: once its tween has finished or been killed
// (or its world is gone) every call on it is a harmless no-op and IsActive() is false.
// Setters return the handle so options chain:
//
//   Tweens::Move(t, goal, 0.5f).SetEase(Ease::OutBack).OnComplete([this] { Land(); });
//
// Lifecycle of one tween: created (playing, picked up by the next pass of its update
// phase) -> start delay -> start (reads its start value, OnStart) -> one step per pass
// (OnUpdate after each step) -> complete (end value, OnUpdate, OnComplete) -> killed
// (OnKill). Kill stops it where it is (OnKill only); Complete jumps to the end value of
// the last loop first. Complete has no effect on a tween with infinite loops.
//
// Linked objects: a tween linked to an object or component (SetLink; transform tweens
// link their object themselves) checks the link before every step and every callback.
// Once the link is gone the tween is dropped without running any callback, since its
// callbacks most likely point into the dead object.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/InplaceFunction.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenValue.h"

#include <cstdint>

namespace engine {

class Component;
class GameObject;
class TweenSystem;

// When a tween steps. Normal: after Update and routines. Late: after LateUpdate, so it
// overrides poses written there. Fixed: in each fixed step, by the fixed delta.
enum class UpdatePhase : uint8_t { Normal = 0, Late = 1, Fixed = 2 };

// Restart: every loop plays from start to end. Yoyo: odd loops play back from end to start.
enum class LoopType : uint8_t { Restart, Yoyo };

// Fast: the shortest rotation to the target. FastBeyond360: the Euler angles are
// interpolated as given, so (0, 720, 0) turns twice.
enum class RotateMode : uint8_t { Fast, FastBeyond360 };

using TweenCallback = InplaceFunction<void(), 48>;
using EaseCurve = InplaceFunction<float(float), 48>;  // time fraction [0, 1] -> progress

struct PathOptions {
    int resolution = 10;     // length samples per segment, for constant speed
    float lookAhead = -1.0f; // fraction of the path ahead to face; negative: leave the rotation alone
    Vec3 up = math::Up;      // up vector while facing ahead
    bool local = false;      // waypoints in the parent's space (local position) instead of world space
};

class Tween {
public:
    Tween() = default;

    bool IsActive() const;   // not yet finished or killed
    bool IsPlaying() const;  // active and not paused
    explicit operator bool() const { return IsActive(); }
    float Duration() const;  // seconds of one loop (known for speed-based tweens once started)
    float Elapsed() const;   // seconds into the current loop
    int CompletedLoops() const;

    void Kill(bool complete = false);
    void Complete();
    void Pause();
    void Play();
    void Reset() { *this = Tween(); }  // forgets the tween; it keeps running

    // Options. Delay, loops, speed-based and relative are read when the tween starts (and,
    // for a tween added to a sequence, when it is added).
    Tween& SetEase(Ease ease);
    Tween& SetEase(EaseCurve curve);
    Tween& SetDelay(float seconds);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: forever; at most 32767
    Tween& SetUpdate(UpdatePhase phase, bool ignoreTimeScale = false);
    Tween& SetUpdate(bool ignoreTimeScale);  // keeps the phase
    Tween& SetTimeScale(float scale);        // this tween's own speed factor, >= 0
    // The duration argument is read as units per second: path length for paths, the
    // distance between start and end for values (degrees for rotations).
    Tween& SetSpeedBased(bool speedBased = true);
    Tween& SetRelative(bool relative = true);  // end = start + end (start * end for Quat)
    template <typename T>
    Tween& From(const T& start) {
        return SetStartValue(TweenValueTraits<T>::Pack(start));
    }
    // Identity used by Kill, Complete and IsTweening by target.
    Tween& SetTarget(const void* id);
    Tween& SetLink(const GameObject& owner);
    Tween& SetLink(const Component& owner);
    Tween& SetLink(HandleId owner);

    Tween& OnStart(TweenCallback callback);
    Tween& OnUpdate(TweenCallback callback);
    Tween& OnComplete(TweenCallback callback);
    Tween& OnKill(TweenCallback callback);

    bool operator==(const Tween&) const = default;

protected:
    friend class TweenSystem;
    friend class Sequence;
    Tween(uint32_t system, uint32_t index, uint32_t generation)
        : m_System(system), m_Index(index), m_Generation(generation) {}
    TweenSystem* System() const;  // nullptr when the tween's world is gone
    Tween& SetStartValue(const TweenValue& value);

    uint32_t m_System = 0;
    uint32_t m_Index = 0;
    uint32_t m_Generation = 0;
};

// A timeline of tweens and callbacks played as one tween (it takes every option above;
// its default ease is Linear). Children are laid out when added, from their delay,
// duration and loops (infinite loops count as one); they start (read their start value)
// when the timeline first reaches them. Only tweens that have not started and are not in
// another sequence can be added, and only before the sequence starts. Children are run by
// the sequence alone: Kill and Complete by target see the sequence, not its children.
// Callbacks fire when the timeline passes them going forward.
class Sequence : public Tween {
public:
    Sequence() = default;

    Sequence& Append(Tween tween);                 // at the end
    Sequence& Join(Tween tween);                   // at the start of the last added item
    Sequence& Insert(float atSeconds, Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(TweenCallback callback);
    Sequence& InsertCallback(float atSeconds, TweenCallback callback);

private:
    friend class TweenSystem;
    Sequence(uint32_t system, uint32_t index, uint32_t generation) : Tween(system, index, generation) {}
};

}  // namespace engine
