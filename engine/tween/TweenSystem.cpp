/*
 * Creates, steps and retires tweens whose records live in fixed pool chunks and are named by index
 * plus generation. A new record waits in m_Pending, Distribute files it under its update phase,
 * and each RunPass steps that phase's list through StepPlain or Advance. Sequences keep children
 * out of that stepping and drive them by absolute timeline position through GotoHead and
 * GotoChild. Setters and callbacks can kill the running tween, so steps compare the generation
 * again after calling out. A dead record keeps its slot until Compact or Distribute releases it,
 * which lets its last callbacks run in place.
 */
#include "engine/tween/TweenSystem.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/CatmullRomPath.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

// ---- records ----

enum class TweenChannel : uint8_t {
    None,
    Position, LocalPosition,
    PositionX, PositionY, PositionZ,
    LocalPositionX, LocalPositionY, LocalPositionZ,
    Rotation, LocalRotation, RotationEuler, LocalRotationEuler,
    LocalScale, ScaleX, ScaleY, ScaleZ,
};

namespace {

// Marks an absent index: no parent, child, sibling or path slot. Slot 0 is a real record, so zero
// cannot play this part.
constexpr uint32_t None = UINT32_MAX;
// Bounds Complete with includeChained, where an OnComplete that keeps creating a tween on the same
// target would otherwise go on forever.
constexpr int MaxCompleteRounds = 64;

enum class Kind : uint8_t { Value, Transform, Punch, Path, Sequence, Callback };
// A slot goes Free, Alive, Dead and back to Free. Dead means its handles no longer resolve while
// the record and its callables are still intact; only Release makes the slot reusable.
enum class State : uint8_t { Free, Alive, Dead };
enum CallbackSlot { StartSlot = 0, UpdateSlot = 1, CompleteSlot = 2, KillSlot = 3 };

// Bits 8 to 11 belong to the four callback slots as HasCallback0 shifted by the slot, so
// CompleteSlot (2) uses 1 << 10. That is why Linked starts at bit 12.
enum Flag : uint16_t {
    Started = 1 << 0,
    Paused = 1 << 1,
    IgnoreTimeScale = 1 << 2,
    SpeedBased = 1 << 3,
    Relative = 1 << 4,
    HasFrom = 1 << 5,
    CompleteFired = 1 << 6,  // child of a sequence: OnComplete ran at its end
    Nested = 1 << 7,         // run by a sequence
    HasCallback0 = 1 << 8,   // one bit per CallbackSlot, so steps skip the cold record
    Linked = 1 << 12,        // link is set
};

}  // namespace

// The part of a tween read on every step, laid out by cache line: the first holds all a
// plain value step reads besides the setter; the second holds the setter and the link;
// the third what transforms, sequences, punches and paths add.
struct alignas(64) TweenSystem::Entry {
    // A speed-based tween holds its speed here until Startup replaces it with distance divided by
    // speed.
    float duration = 0.0f;   // seconds of one loop (a sequence: its laid-out length)
    float position = 0.0f;   // seconds into the current loop; before the start: minus the delay left
    float timeScale = 1.0f;
    int completedLoops = 0;
    // Survives reuse of the slot and goes up when the tween dies, so a handle from an earlier
    // occupant no longer matches.
    uint32_t generation = 1;
    int16_t loops = 1;       // -1: forever
    uint16_t flags = 0;
    State state = State::Free;
    Kind kind = Kind::Value;
    Ease ease = DefaultEase;
    UpdatePhase phase = UpdatePhase::Normal;
    LoopType loopType = LoopType::Restart;
    TweenValueType valueType = TweenValueType::Float;
    Channel channel = Channel::None;
    TweenValue from, to;     // a punch: start value and punch vector

    ValueSetter setter;
    HandleId link;           // checked when the Linked flag is set

    Transform* transform = nullptr;  // valid while the link resolves
    float delay = 0.0f;              // start delay as set
    // Children form a doubly linked list of pool indices sorted by sequenceStart. GotoHead relies
    // on that order to stop early going forward and to unwind from the tail going back.
    uint32_t parent = None, firstChild = None, lastChild = None, nextSibling = None, prevSibling = None;
    float sequenceStart = 0.0f;   // a child: where it starts in its parent
    float head = -1.0f;           // a sequence: the time it last applied (-1: nothing yet)
    float lastAddedStart = 0.0f;  // a sequence: start of the last added item, for Join
    // Number of intervals the punch curve is cut into, at least 2 so that there is one inner peak.
    int swings = 2;
    float elasticity = 1.0f;
    uint32_t path = None;
};

// The part read at start, on callbacks and by target searches.
struct TweenExtra {
    TweenSystem::ValueGetter getter;
    EaseCurve curve;
    TweenCallback callbacks[4];
    // Only compared as an address, never dereferenced, so it may outlive the object it names.
    const void* target = nullptr;
    // Lets Kill, Complete and KillAll tell tweens that existed when the call began from those its
    // callbacks create.
    uint64_t serial = 0;  // creation order
};

// Chunks are allocated one by one and held by pointer, so growing the pool moves no record.
// References to an Entry therefore stay valid across Allocate, even when a callback creates tweens
// in the middle of a step.
struct TweenSystem::Chunk {
    static constexpr uint32_t Size = 256;
    Entry entries[Size];
    TweenExtra extras[Size];
};

// Slots are recycled through m_FreePaths together with their waypoint storage. The curve is built
// in Startup, because its first point is where the object stands at that moment.
struct TweenSystem::PathSlot {
    std::vector<Vec3> waypoints;
    CatmullRomPath path;
    Vec3 up = math::Up;
    float lookAhead = -1.0f;
    int resolution = 10;
    bool local = false;
};

namespace {

struct Registered {
    TweenSystem* system;
    uint32_t serial;
    const World* world;
};

// A function-local static is constructed on first use, so the list exists whenever the first
// system is created.
std::vector<Registered>& Registry() {
    static std::vector<Registered> registry;
    return registry;
}
// Starts at 1 because a default handle carries system 0, which FromSerial treats as no system.
uint32_t g_NextSystemSerial = 1;

// The factor may leave [0, 1] when an ease overshoots: from 0 to 10 with f = 1.1 gives 11. Int
// shares Float's arithmetic and is not rounded here.
inline TweenValue Interpolate(TweenValueType type, const TweenValue& a, const TweenValue& b, float f) {
    TweenValue r;
    switch (type) {
        case TweenValueType::Float:
        case TweenValueType::Int: r.v[0] = a.v[0] + (b.v[0] - a.v[0]) * f; break;
        case TweenValueType::Quat: {
            using Q = TweenValueTraits<Quat>;
            // Slerp turns at an even rate along the arc, which a blend of the four components
            // would not.
            return Q::Pack(glm::slerp(Q::Unpack(a), Q::Unpack(b), f));
        }
        default:
            for (int i = 0; i < 4; ++i) r.v[i] = a.v[i] + (b.v[i] - a.v[i]) * f;
    }
    return r;
}

// Gives the absolute end of a relative tween: start 2 and by 3 end at 5. For rotations the product
// puts the offset on the right, so it turns about the start's own axes.
TweenValue Combine(TweenValueType type, const TweenValue& start, const TweenValue& by) {
    if (type == TweenValueType::Quat) {
        using Q = TweenValueTraits<Quat>;
        return Q::Pack(Q::Unpack(start) * Q::Unpack(by));
    }
    TweenValue r;
    for (int i = 0; i < 4; ++i) r.v[i] = start.v[i] + by.v[i];
    return r;
}

// Measures the way a speed-based tween has to cover. Rotations count as an angle, other types as
// Euclidean length over four components, so components a type does not use must be equal in both
// values.
float Distance(TweenValueType type, const TweenValue& a, const TweenValue& b) {
    if (type == TweenValueType::Quat) {
        using Q = TweenValueTraits<Quat>;
        return math::Angle(Q::Unpack(a), Q::Unpack(b));
    }
    float sum = 0.0f;
    for (int i = 0; i < 4; ++i) sum += (b.v[i] - a.v[i]) * (b.v[i] - a.v[i]);
    return std::sqrt(sum);
}

// Punch shape at time fraction f: 0 at both ends, 1 at the first swing, then swings of
// decaying size alternating sides (the far side scaled by elasticity), eased within each.
float PunchCurve(float f, int swings, float elasticity) {
    if (f <= 0.0f || f >= 1.0f) return 0.0f;
    // Height at the boundary between swings. With 4 swings and elasticity 1 the keys are 0, 1,
    // -2/3, 1/3, 0: odd keys go with the punch, even ones against it.
    auto key = [&](int i) {
        if (i <= 0 || i >= swings) return 0.0f;
        float size = float(swings - i) / float(swings - 1);
        return (i & 1) ? size : -elasticity * size;
    };
    float x = f * float(swings);
    // The clamp covers f just below 1, where the product can round up to swings and would point
    // past the last interval.
    int k = std::min(int(x), swings - 1);
    // A half cosine runs from 0 to 1 with zero slope at both ends, so the motion comes to rest at
    // each peak instead of bouncing off a corner.
    float w = 0.5f - 0.5f * std::cos(math::Pi * (x - float(k)));
    return key(k) + (key(k + 1) - key(k)) * w;
}

using V3 = TweenValueTraits<Vec3>;
using F1 = TweenValueTraits<float>;
using QV = TweenValueTraits<Quat>;

}  // namespace

// ---- channels of a transform ----

namespace {

using Ch = TweenChannel;

TweenValue ReadChannel(Transform& t, Ch c) {
    switch (c) {
        case Ch::Position: return V3::Pack(t.Position());
        case Ch::LocalPosition: return V3::Pack(t.LocalPosition());
        case Ch::PositionX: return F1::Pack(t.Position().x);
        case Ch::PositionY: return F1::Pack(t.Position().y);
        case Ch::PositionZ: return F1::Pack(t.Position().z);
        case Ch::LocalPositionX: return F1::Pack(t.LocalPosition().x);
        case Ch::LocalPositionY: return F1::Pack(t.LocalPosition().y);
        case Ch::LocalPositionZ: return F1::Pack(t.LocalPosition().z);
        case Ch::Rotation: return QV::Pack(t.Rotation());
        case Ch::LocalRotation: return QV::Pack(t.LocalRotation());
        case Ch::RotationEuler: return V3::Pack(t.EulerAngles());
        case Ch::LocalRotationEuler: return V3::Pack(t.LocalEulerAngles());
        case Ch::LocalScale: return V3::Pack(t.LocalScale());
        case Ch::ScaleX: return F1::Pack(t.LocalScale().x);
        case Ch::ScaleY: return F1::Pack(t.LocalScale().y);
        case Ch::ScaleZ: return F1::Pack(t.LocalScale().z);
        case Ch::None: break;
    }
    return {};
}

// Single-axis channels read the whole vector, replace one component and write it back. The other
// axes keep their current values, so an X tween and a Y tween can run on one transform together.
void WriteChannel(Transform& t, Ch c, const TweenValue& v) {
    const float f = v.v[0];
    switch (c) {
        case Ch::Position: t.SetPosition(V3::Unpack(v)); break;
        case Ch::LocalPosition: t.SetLocalPosition(V3::Unpack(v)); break;
        case Ch::PositionX: { Vec3 p = t.Position(); p.x = f; t.SetPosition(p); break; }
        case Ch::PositionY: { Vec3 p = t.Position(); p.y = f; t.SetPosition(p); break; }
        case Ch::PositionZ: { Vec3 p = t.Position(); p.z = f; t.SetPosition(p); break; }
        case Ch::LocalPositionX: { Vec3 p = t.LocalPosition(); p.x = f; t.SetLocalPosition(p); break; }
        case Ch::LocalPositionY: { Vec3 p = t.LocalPosition(); p.y = f; t.SetLocalPosition(p); break; }
        case Ch::LocalPositionZ: { Vec3 p = t.LocalPosition(); p.z = f; t.SetLocalPosition(p); break; }
        // Interpolation, above all with an overshooting factor, can leave the quaternion slightly
        // off unit length, so it is normalized before it becomes a rotation.
        case Ch::Rotation: t.SetRotation(glm::normalize(QV::Unpack(v))); break;
        case Ch::LocalRotation: t.SetLocalRotation(glm::normalize(QV::Unpack(v))); break;
        case Ch::RotationEuler: t.SetEulerAngles(V3::Unpack(v)); break;
        case Ch::LocalRotationEuler: t.SetLocalEulerAngles(V3::Unpack(v)); break;
        case Ch::LocalScale: t.SetLocalScale(V3::Unpack(v)); break;
        case Ch::ScaleX: { Vec3 s = t.LocalScale(); s.x = f; t.SetLocalScale(s); break; }
        case Ch::ScaleY: { Vec3 s = t.LocalScale(); s.y = f; t.SetLocalScale(s); break; }
        case Ch::ScaleZ: { Vec3 s = t.LocalScale(); s.z = f; t.SetLocalScale(s); break; }
        case Ch::None: break;
    }
}

}  // namespace

// ---- the system ----

TweenSystem::TweenSystem(World& world) : m_World(&world), m_Serial(g_NextSystemSerial++) {
    static_assert(sizeof(Entry) == 192, "tween record: keep the hot fields within their cache lines");
    Registry().push_back({this, m_Serial, &world});
    m_Free.reserve(Chunk::Size);
    m_Pending.reserve(Chunk::Size);
    for (auto& list : m_Lists) list.reserve(Chunk::Size);
}

// Once the entry is gone FromSerial returns nullptr, which turns the remaining handles of this
// world into no-ops.
TweenSystem::~TweenSystem() {
    auto& registry = Registry();
    registry.erase(std::remove_if(registry.begin(), registry.end(), [&](const Registered& r) { return r.system == this; }),
                   registry.end());
}

// Creates the system on first use. Find serves callers that must not create one.
TweenSystem& TweenSystem::Of(World& world) {
    if (TweenSystem* system = Find(world)) return *system;
    return world.AddSystem<TweenSystem>(world);
}

TweenSystem* TweenSystem::Find(const World& world) {
    for (const Registered& r : Registry())
        if (r.world == &world) return r.system;
    return nullptr;
}

TweenSystem* TweenSystem::FromSerial(uint32_t serial) {
    if (serial == 0) return nullptr;
    for (const Registered& r : Registry())
        if (r.serial == serial) return r.system;
    return nullptr;
}

// Index 300 is entry 44 of chunk 1. Neither bounds nor state are checked, so the index must come
// from the system's own lists or from a handle that has passed Resolve.
TweenSystem::Entry& TweenSystem::At(uint32_t index) const {
    return m_Chunks[index / Chunk::Size]->entries[index % Chunk::Size];
}

TweenExtra& TweenSystem::ExtraAt(uint32_t index) const {
    return m_Chunks[index / Chunk::Size]->extras[index % Chunk::Size];
}

// The way in for handles, whose index is unproven, hence the range check. The state is tested as
// well because an unused slot already has generation 1 and would match a handle by number alone.
TweenSystem::Entry* TweenSystem::Resolve(uint32_t index, uint32_t generation) {
    if (index >= uint32_t(m_Capacity)) return nullptr;
    Entry& e = At(index);
    return e.state == State::Alive && e.generation == generation ? &e : nullptr;
}

// Asked after each call that can run user code, with the generation saved beforehand. It turns
// false once the tween is killed there, and the caller must then stop touching it.
bool TweenSystem::IsAlive(uint32_t index, uint32_t generation) const {
    const Entry& e = At(index);
    return e.state == State::Alive && e.generation == generation;
}

bool TweenSystem::LinkAlive(const Entry& e) const {
    return !(e.flags & Linked) || HandleTable::Resolve(e.link) != nullptr;
}

Tween TweenSystem::HandleOf(uint32_t index) { return Tween(m_Serial, index, At(index).generation); }

// Takes a free slot, resets it and queues it in m_Pending. The phase lists are not touched, so
// tweens may be created from callbacks while a pass walks a list.
uint32_t TweenSystem::Allocate() {
    if (m_Free.empty()) {
        m_Chunks.push_back(std::make_unique<Chunk>());
        uint32_t first = uint32_t(m_Capacity);
        m_Capacity += int(Chunk::Size);
        // Pushed from the highest index down so that the lowest is popped first. Tweens created in
        // a row then sit side by side in memory, which favours the order of the passes.
        for (uint32_t i = Chunk::Size; i-- > 0;) m_Free.push_back(first + i);
    }
    uint32_t index = m_Free.back();
    m_Free.pop_back();
    Entry& e = At(index);
    // The generation must outlive the reset. Back at 1, handles to earlier users of this slot
    // could match again.
    uint32_t generation = e.generation;
    e = Entry();
    e.generation = generation;
    e.state = State::Alive;
    TweenExtra& x = ExtraAt(index);
    // The callables need no reset here, since Release empties them before a slot returns to the
    // free list.
    x.target = nullptr;
    x.serial = m_NextSerial++;
    m_Pending.push_back(index);
    return index;
}

// Ends a tween without freeing its record. Raising the generation cuts off its handles at once,
// while the callables remain for Fire; a second call does nothing.
void TweenSystem::MarkDead(uint32_t index) {
    Entry& e = At(index);
    if (e.state != State::Alive) return;
    e.state = State::Dead;
    ++e.generation;
    m_NeedsCompaction = true;
    // Path data is never read by callbacks, so it can serve a path created by this very
    // tween's completion. The record itself waits for the end of the frame.
    if (e.path != None && e.parent == None) {
        m_FreePaths.push_back(e.path);
        e.path = None;
    }
}

// Frees a record and, for a sequence, its children recursively. Nothing may still be running in
// the record, because resetting the callables destroys what they captured.
void TweenSystem::Release(uint32_t index) {
    Entry& e = At(index);
    for (uint32_t c = e.firstChild; c != None;) {
        uint32_t next = At(c).nextSibling;
        Release(c);
        c = next;
    }
    // A tween that went through MarkDead has already raised its generation. Children usually
    // arrive here still alive, and this is what invalidates their handles.
    if (e.state == State::Alive) ++e.generation;
    e.setter.Reset();
    TweenExtra& x = ExtraAt(index);
    x.getter.Reset();
    x.curve.Reset();
    for (auto& cb : x.callbacks) cb.Reset();
    x.target = nullptr;
    if (e.path != None) m_FreePaths.push_back(e.path);
    e.path = None;
    e.firstChild = e.lastChild = None;
    e.state = State::Free;
    m_Free.push_back(index);
}

// Runs one callback if its bit is set and the link still resolves. It does not ask whether the
// tween is alive, because Finish and KillEntry fire after MarkDead.
void TweenSystem::Fire(uint32_t index, int which) {
    Entry& e = At(index);
    if (!(e.flags & (HasCallback0 << which)) || !LinkAlive(e)) return;
    // The record stays in place until the end of the frame, so the callable may run even if
    // it kills its own tween or creates others.
    ExtraAt(index).callbacks[which]();
}

// ---- creation ----

namespace {
// Seconds and rates as the records keep them: finite, not negative and at most a billion;
// NaN and infinities (bad data) read as 0, so a tween with a broken duration completes at
// once. Every time and rate a record holds passes through here when it is set, and a pass
// clamps the frame's delta the same way, so the step itself needs no check: a position plus
// a delta times a rate stays finite.
constexpr float MaxSeconds = 1e9f;
// A duration of -2 becomes 0 and 5e9 becomes 1e9.
float Seconds(float v) { return std::clamp(math::FiniteOr(v), 0.0f, MaxSeconds); }
constexpr float MaxTimeScale = 1e18f;  // with a delta of at most MaxSeconds: far below FLT_MAX
// Loops an endless tween plays through in one step at most; a longer step skips whole loops.
constexpr int MaxLoopsPerStep = 64;
}  // namespace

// The getter goes to the cold record because it is read once at start, while the setter stays in
// the entry for every step. No link or target is set, so the caller adds those if the setter
// captures an object.
Tween TweenSystem::CreateValue(TweenValueType type, ValueGetter get, ValueSetter set, const TweenValue& to, float duration) {
    uint32_t i = Allocate();
    Entry& e = At(i);
    e.kind = Kind::Value;
    e.valueType = type;
    e.to = to;
    e.duration = Seconds(duration);
    e.setter = std::move(set);
    ExtraAt(i).getter = std::move(get);
    return HandleOf(i);
}

Tween TweenSystem::CreateTransform(Transform& t, Channel channel, TweenValueType type, const TweenValue& to, float duration) {
    uint32_t i = Allocate();
    Entry& e = At(i);
    e.kind = Kind::Transform;
    e.channel = channel;
    e.valueType = type;
    e.to = to;
    e.duration = Seconds(duration);
    // The raw pointer is usable only while the link to its game object resolves. Advance,
    // CompleteEntry and GotoChild check that before anything follows the pointer.
    e.transform = &t;
    e.link = t.GetGameObject().Handle();
    e.flags |= Linked;
    // The transform's address is the default target, so Kill and Complete find the tween by it
    // until SetTarget replaces it.
    ExtraAt(i).target = &t;
    return HandleOf(i);
}

Tween TweenSystem::Move(Transform& t, const Vec3& to, float d) { return CreateTransform(t, Channel::Position, TweenValueType::Vec3, V3::Pack(to), d); }
Tween TweenSystem::LocalMove(Transform& t, const Vec3& to, float d) { return CreateTransform(t, Channel::LocalPosition, TweenValueType::Vec3, V3::Pack(to), d); }
Tween TweenSystem::MoveX(Transform& t, float to, float d) { return CreateTransform(t, Channel::PositionX, TweenValueType::Float, F1::Pack(to), d); }
Tween TweenSystem::MoveY(Transform& t, float to, float d) { return CreateTransform(t, Channel::PositionY, TweenValueType::Float, F1::Pack(to), d); }
Tween TweenSystem::MoveZ(Transform& t, float to, float d) { return CreateTransform(t, Channel::PositionZ, TweenValueType::Float, F1::Pack(to), d); }
Tween TweenSystem::LocalMoveX(Transform& t, float to, float d) { return CreateTransform(t, Channel::LocalPositionX, TweenValueType::Float, F1::Pack(to), d); }
Tween TweenSystem::LocalMoveY(Transform& t, float to, float d) { return CreateTransform(t, Channel::LocalPositionY, TweenValueType::Float, F1::Pack(to), d); }
Tween TweenSystem::LocalMoveZ(Transform& t, float to, float d) { return CreateTransform(t, Channel::LocalPositionZ, TweenValueType::Float, F1::Pack(to), d); }
Tween TweenSystem::RotateQuaternion(Transform& t, const Quat& to, float d) { return CreateTransform(t, Channel::Rotation, TweenValueType::Quat, QV::Pack(to), d); }
Tween TweenSystem::LocalRotateQuaternion(Transform& t, const Quat& to, float d) { return CreateTransform(t, Channel::LocalRotation, TweenValueType::Quat, QV::Pack(to), d); }
Tween TweenSystem::Scale(Transform& t, const Vec3& to, float d) { return CreateTransform(t, Channel::LocalScale, TweenValueType::Vec3, V3::Pack(to), d); }
Tween TweenSystem::Scale(Transform& t, float uniform, float d) { return Scale(t, Vec3(uniform), d); }
Tween TweenSystem::ScaleX(Transform& t, float to, float d) { return CreateTransform(t, Channel::ScaleX, TweenValueType::Float, F1::Pack(to), d); }
Tween TweenSystem::ScaleY(Transform& t, float to, float d) { return CreateTransform(t, Channel::ScaleY, TweenValueType::Float, F1::Pack(to), d); }
Tween TweenSystem::ScaleZ(Transform& t, float to, float d) { return CreateTransform(t, Channel::ScaleZ, TweenValueType::Float, F1::Pack(to), d); }

// A quaternion holds only the final orientation, so full turns vanish in it: 720 degrees ends
// where 0 does. FastBeyond360 therefore interpolates the angles themselves.
Tween TweenSystem::Rotate(Transform& t, const Vec3& euler, float d, RotateMode mode) {
    if (mode == RotateMode::FastBeyond360) return CreateTransform(t, Channel::RotationEuler, TweenValueType::Vec3, V3::Pack(euler), d);
    return RotateQuaternion(t, math::EulerDegrees(euler), d);
}

Tween TweenSystem::LocalRotate(Transform& t, const Vec3& euler, float d, RotateMode mode) {
    if (mode == RotateMode::FastBeyond360)
        return CreateTransform(t, Channel::LocalRotationEuler, TweenValueType::Vec3, V3::Pack(euler), d);
    return LocalRotateQuaternion(t, math::EulerDegrees(euler), d);
}

// Builds a transform tween and turns it into a punch. For a rotation the value type is Quat, which
// fits the start value, while the end slot holds the punch as Euler angles; Apply unpacks the two
// differently.
Tween TweenSystem::CreatePunch(Transform& t, Channel channel, const Vec3& punch, float duration, int vibrato, float elasticity) {
    Tween handle = CreateTransform(t, channel, channel == Channel::LocalRotation ? TweenValueType::Quat : TweenValueType::Vec3,
                                   V3::Pack(punch), duration);
    Entry& e = At(handle.m_Index);
    e.kind = Kind::Punch;
    // PunchCurve expects plain time, so the default ease must not bend it.
    e.ease = Ease::Linear;
    // Vibrato counts swings per second: 10 over 0.5 s gives 5, while 10 over 0.1 s gives 1 and is
    // raised to 2, the fewest that leave a peak between the two zero ends.
    e.swings = std::max(2, int(float(std::max(vibrato, 0)) * e.duration));
    e.elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    return handle;
}

Tween TweenSystem::PunchPosition(Transform& t, const Vec3& punch, float d, int vibrato, float elasticity) {
    return CreatePunch(t, Channel::LocalPosition, punch, d, vibrato, elasticity);
}
Tween TweenSystem::PunchRotation(Transform& t, const Vec3& punch, float d, int vibrato, float elasticity) {
    return CreatePunch(t, Channel::LocalRotation, punch, d, vibrato, elasticity);
}
Tween TweenSystem::PunchScale(Transform& t, const Vec3& punch, float d, int vibrato, float elasticity) {
    return CreatePunch(t, Channel::LocalScale, punch, d, vibrato, elasticity);
}

// The waypoints are copied, so the span need only live for this call. The end value stays empty
// because Apply evaluates the curve instead.
Tween TweenSystem::Path(Transform& t, std::span<const Vec3> waypoints, float duration, const PathOptions& options) {
    Tween handle = CreateTransform(t, options.local ? Channel::LocalPosition : Channel::Position, TweenValueType::Vec3, {}, duration);
    uint32_t slot;
    if (!m_FreePaths.empty()) {
        slot = m_FreePaths.back();
        m_FreePaths.pop_back();
    } else {
        slot = uint32_t(m_Paths.size());
        m_Paths.push_back(std::make_unique<PathSlot>());
        if (m_FreePaths.capacity() < m_Paths.size()) m_FreePaths.reserve(m_Paths.capacity());  // releases never allocate
    }
    PathSlot& p = *m_Paths[slot];
    p.waypoints.assign(waypoints.begin(), waypoints.end());
    p.up = options.up;
    p.lookAhead = options.lookAhead;
    p.resolution = options.resolution;
    p.local = options.local;
    Entry& e = At(handle.m_Index);
    e.kind = Kind::Path;
    e.path = slot;
    return handle;
}

// Begins with a length of 0, which AddChild and AppendInterval extend. Linear ease makes the
// timeline run at the speed its items were laid out for.
Sequence TweenSystem::CreateSequence() {
    uint32_t i = Allocate();
    Entry& e = At(i);
    e.kind = Kind::Sequence;
    e.ease = Ease::Linear;
    return Sequence(m_Serial, i, e.generation);
}

// Places a child on the timeline and hands its control to the sequence. A join starts with the
// last added item and ignores the given time; otherwise a negative time means the current end. On
// refusal nothing is changed and false is returned.
bool TweenSystem::AddChild(uint32_t s, uint32_t c, float at, bool join) {
    at = std::isfinite(at) ? std::min(at, MaxSeconds) : -1.0f;  // a broken insert time appends
    Entry& q = At(s);
    Entry& ce = At(c);
    if (q.kind != Kind::Sequence || (q.flags & Started) || ce.state != State::Alive || ce.parent != None ||
        (ce.flags & Started) || c == s) {
        Log::Warning("Sequence: a tween that has started or belongs to a sequence cannot be added; it is left alone");
        return false;
    }
    // Walks up from the sequence to refuse one of its own ancestors. Such a loop would make
    // stepping and releasing recurse without end.
    for (uint32_t up = q.parent; up != None; up = At(up).parent)
        if (up == c) return false;
    const float start = join ? q.lastAddedStart : (at < 0.0f ? q.duration : at);
    // Delay 0.5, duration 1 and 2 loops take 2.5 s. GotoHead and GotoChild compute the same sum,
    // so all three must change together.
    const float total = ce.delay + ce.duration * float(ce.loops < 0 ? 1 : std::max(int(ce.loops), 1));
    ce.parent = s;
    // Nested makes RunPass pass over the child even if it already stands in a phase list, where it
    // may remain until the next compaction.
    ce.flags |= Nested;
    ce.sequenceStart = start;
    // Insert after the last child starting at or before `start`.
    uint32_t after = None;
    // Searching from the tail finds the place at once for appended items. Equal starts keep the
    // order in which they were added, because the newcomer goes after them.
    for (uint32_t k = q.lastChild; k != None; k = At(k).prevSibling)
        if (At(k).sequenceStart <= start) { after = k; break; }
    ce.prevSibling = after;
    ce.nextSibling = after == None ? q.firstChild : At(after).nextSibling;
    if (ce.nextSibling != None) At(ce.nextSibling).prevSibling = c;
    else q.lastChild = c;
    if (after != None) At(after).nextSibling = c;
    else q.firstChild = c;
    // Inserting into the middle never shortens the timeline: length 2 and a child from 1 to 3.5
    // give 3.5, one from 0 to 1 leaves 2.
    q.duration = Seconds(std::max(q.duration, start + total));
    q.lastAddedStart = start;
    return true;
}

// ---- stepping ----

[[gnu::always_inline]] inline float TweenSystem::LegFraction(uint32_t index) {
    Entry& e = At(index);
    float u = e.duration > 0.0f ? std::clamp(e.position / e.duration, 0.0f, 1.0f) : 1.0f;
    if (e.loopType == LoopType::Yoyo && (e.completedLoops & 1)) u = 1.0f - u;
    if (e.ease == Ease::Custom) {
        const EaseCurve& curve = ExtraAt(index).curve;
        // An empty curve acts as linear, and a NaN or infinite result falls back to plain time so
        // that it cannot reach the setter.
        return curve ? math::FiniteOr(curve(u), u) : u;
    }
    return EvaluateEase(e.ease, u);
}

// Fixes what the tween could not know at creation: start value, absolute end and real duration.
// The caller must have checked the link, since the transform is read here, and must check the
// tween again afterwards because OnStart may kill it.
void TweenSystem::Startup(uint32_t index) {
    Entry& e = At(index);
    // Set first, so that code run from the getter or OnStart can no longer change the delay or
    // start value or add children.
    e.flags |= Started;
    switch (e.kind) {
        case Kind::Value:
            if (!(e.flags & HasFrom)) e.from = ExtraAt(index).getter();
            break;
        case Kind::Transform:
            if (!(e.flags & HasFrom)) e.from = ReadChannel(*e.transform, e.channel);
            break;
        case Kind::Punch: e.from = ReadChannel(*e.transform, e.channel); break;
        case Kind::Path: {
            PathSlot& p = *m_Paths[e.path];
            Vec3 start = p.local ? e.transform->LocalPosition() : e.transform->Position();
            p.path.Build(start, p.waypoints, p.resolution);
            break;
        }
        case Kind::Sequence: e.head = -1.0f; break;
        case Kind::Callback: break;
    }
    // Done once, turning the offset into an absolute end. It must come before the speed
    // calculation, which measures the distance to that end.
    if ((e.flags & Relative) && (e.kind == Kind::Value || e.kind == Kind::Transform)) e.to = Combine(e.valueType, e.from, e.to);
    // A child keeps its duration as given, because its sequence was laid out with it. For others a
    // distance of 10 at speed 5 becomes 2 s, and speed 0 becomes a duration of 0, which finishes
    // at once.
    if ((e.flags & SpeedBased) && e.parent == None && e.kind != Kind::Sequence && e.kind != Kind::Punch) {
        const float speed = e.duration;
        const float distance = e.kind == Kind::Path ? m_Paths[e.path]->path.Length() : Distance(e.valueType, e.from, e.to);
        e.duration = speed > 0.0f ? Seconds(distance / speed) : 0.0f;
    }
    Fire(index, StartSlot);
}

// Writes the value for the current position and loop without changing either. It fires none of
// this tween's own callbacks, but a setter or a sequence's children can run user code, so callers
// check the generation afterwards.
void TweenSystem::Apply(uint32_t index) {
    Entry& e = At(index);
    const float f = LegFraction(index);
    switch (e.kind) {
        case Kind::Value: e.setter(Interpolate(e.valueType, e.from, e.to, f)); break;
        case Kind::Transform: WriteChannel(*e.transform, e.channel, Interpolate(e.valueType, e.from, e.to, f)); break;
        case Kind::Punch: {
            const float m = PunchCurve(f, e.swings, e.elasticity);
            const Vec3 offset = V3::Unpack(e.to) * m;
            if (e.channel == Channel::LocalRotation) {
                // At zero strength the start rotation is written back unchanged, so the punch ends
                // exactly where it began, free of rounding.
                Quat q = m == 0.0f ? QV::Unpack(e.from) : QV::Unpack(e.from) * math::EulerDegrees(offset);
                e.transform->SetLocalRotation(q);
            } else {
                TweenValue v = e.from;
                for (int i = 0; i < 3; ++i) v.v[i] += offset[i];
                WriteChannel(*e.transform, e.channel, v);
            }
            break;
        }
        case Kind::Path: {
            PathSlot& p = *m_Paths[e.path];
            const Vec3 position = p.path.Evaluate(f);
            if (p.local) e.transform->SetLocalPosition(position);
            else e.transform->SetPosition(position);
            if (p.lookAhead >= 0.0f) {
                // Faces a point further along the path, capped at the end. With f = 0.95 and a
                // look-ahead of 0.1 that point is 1.0.
                Vec3 direction = p.path.Evaluate(std::min(f + p.lookAhead, 1.0f)) - position;
                if (glm::dot(direction, direction) < 1e-10f)  // at the end: keep the last heading
                    direction = position - p.path.Evaluate(std::max(f - std::max(p.lookAhead, 0.01f), 0.0f));
                // If both differences are almost zero there is no direction to normalize, and the
                // rotation is left as it is.
                if (glm::dot(direction, direction) >= 1e-10f) {
                    Quat q = math::LookRotation(glm::normalize(direction), p.up);
                    if (p.local) e.transform->SetLocalRotation(q);
                    else e.transform->SetRotation(q);
                }
            }
            break;
        }
        // The sequence's own ease and Yoyo shape where its timeline stands, so the head can move
        // backward; GotoHead handles either direction.
        case Kind::Sequence: GotoHead(index, f * e.duration, true); break;
        case Kind::Callback: break;
    }
}

// One full step of a top-level tween: link, pause, delay, start, loop turns, value, OnUpdate. The
// link comes before the pause test, so a paused tween whose object is gone is dropped too.
void TweenSystem::Advance(uint32_t index, float dt) {
    Entry& e = At(index);
    const uint32_t generation = e.generation;
    if (!LinkAlive(e)) {
        MarkDead(index);  // dropped with no callback: they would reach into the dead object
        return;
    }
    if (e.flags & Paused) return;
    // The tween's own speed factor applies to its start delay as well.
    dt *= e.timeScale;
    if (!(e.flags & Started)) {
        // Time beyond the delay is carried into the first step. With 0.5 s left and a step of 0.6,
        // the tween starts 0.1 s in, so its timing does not depend on frame boundaries.
        const float waited = e.position + dt;  // position counts the delay up to 0
        if (waited < 0.0f) {
            e.position = waited;
            return;
        }
        e.position = 0.0f;
        dt = waited;
        Startup(index);
        if (!IsAlive(index, generation)) return;
    }
    // Tested after Startup, which may have just worked out the duration. It also protects the loop
    // below, which would never end on a length of 0.
    if (e.duration <= 0.0f) {
        Finish(index);
        return;
    }
    float time = e.position + dt;
    // A step longer than many loops of an endless tween skips the whole loops it cannot show.
    if (time >= e.duration && e.loops < 0 && time >= e.duration * float(MaxLoopsPerStep))
        time = std::fmod(time, e.duration) + e.duration;
    // Each turn uses up one loop and carries the rest over: duration 1, position 0.9 and a step of
    // 0.3 give 1.2, so one loop is counted and the next begins at 0.2.
    while (time >= e.duration) {
        // The last loop ends in Finish, which sets the exact end value and discards the time left
        // over.
        if (e.loops >= 0 && e.completedLoops + 1 >= e.loops) {
            Finish(index);
            return;
        }
        // Without this, children and callbacks between the last head and the end of the leg would
        // be skipped. Plain values need only their final state for the step.
        if (e.kind == Kind::Sequence) {  // play out the end of the leg before turning
            e.position = e.duration;
            Apply(index);
            if (!IsAlive(index, generation)) return;
        }
        ++e.completedLoops;
        time -= e.duration;
        // Puts started children back to their beginnings without firing anything before the next
        // loop. Yoyo needs no rewind, because its next leg runs back from where this one ended.
        if (e.kind == Kind::Sequence && e.loopType == LoopType::Restart) {
            GotoHead(index, 0.0f, false);
            if (!IsAlive(index, generation)) return;
            e.head = -1.0f;  // the next loop replays from the very start, callbacks at 0 included
        }
    }
    e.position = time;
    if (e.kind == Kind::Value) e.setter(Interpolate(e.valueType, e.from, e.to, LegFraction(index)));  // the common case, inline
    else Apply(index);
    if (!IsAlive(index, generation)) return;
    Fire(index, UpdateSlot);
}

// Applies the final state and retires the tween. OnComplete and OnKill run after MarkDead, so the
// handle is already inactive inside them and a Kill from there cannot fire OnKill twice.
void TweenSystem::Finish(uint32_t index) {
    Entry& e = At(index);
    const uint32_t generation = e.generation;
    // The loop count decides the Yoyo direction: 2 loops give 1, an odd leg, so the tween ends at
    // its start value. Endless tweens use 0.
    e.completedLoops = std::max(int(e.loops), 1) - 1;
    e.position = e.duration;
    Apply(index);
    if (!IsAlive(index, generation)) return;
    Fire(index, UpdateSlot);
    if (!IsAlive(index, generation)) return;
    MarkDead(index);
    Fire(index, CompleteSlot);
    Fire(index, KillSlot);
}

// Moves the timeline to an absolute time and brings each affected child along. The fire argument
// governs sequence callbacks and the children's OnComplete; OnUpdate of visited children runs
// either way.
void TweenSystem::GotoHead(uint32_t s, float head, bool fire) {
    Entry& q = At(s);
    const uint32_t generation = q.generation;
    const float old = q.head;
    // Stored before any child runs, so the sequence already knows its new time if a callback ends
    // the walk early.
    q.head = head;
    auto totalOf = [](const Entry& c) {
        return c.delay + c.duration * float(c.loops < 0 ? 1 : std::max(int(c.loops), 1));
    };
    // Forward covers the range after old up to and including head. From 0.4 to 1.2, a callback at
    // 0.4 does not fire again and one at 1.2 does; the initial -1 lets items at 0 count as new.
    if (head >= old) {
        for (uint32_t c = q.firstChild; c != None;) {
            Entry& ce = At(c);
            const uint32_t next = ce.nextSibling;
            const float start = ce.sequenceStart;
            // Children are sorted by start, so none after this one has been reached yet.
            if (start > head) break;
            if (ce.kind == Kind::Callback) {
                if (fire && start > old) Fire(c, CompleteSlot);
            } else if (start + totalOf(ce) > old) {
                GotoChild(c, head - start, fire);
            }
            if (!IsAlive(s, generation)) return;
            c = next;
        }
    } else {
        // Going back, children are undone from last to first. If several wrote the same property,
        // the earliest writes last and its value stands. Children that never started have nothing
        // to undo, and callbacks do not fire in this direction.
        for (uint32_t c = q.lastChild; c != None;) {
            Entry& ce = At(c);
            const uint32_t prev = ce.prevSibling;
            const float start = ce.sequenceStart;
            if (ce.kind != Kind::Callback && start <= old && start + totalOf(ce) >= head && (ce.flags & Started))
                GotoChild(c, std::max(head - start, 0.0f), fire);
            if (!IsAlive(s, generation)) return;
            c = prev;
        }
    }
}

// Sets a child to a time measured from its place in the sequence, delay included. The parent
// supplies absolute time, so the child's own time scale and pause flag play no part.
void TweenSystem::GotoChild(uint32_t c, float local, bool fire) {
    Entry& e = At(c);
    if (!LinkAlive(e)) return;  // its object is gone: the rest of the sequence plays on
    const int loops = e.loops < 0 ? 1 : std::max(int(e.loops), 1);
    const float total = e.delay + e.duration * float(loops);
    local = std::clamp(local, 0.0f, total);
    const float t = local - e.delay;
    // Inside the delay a started child can only have been rewound, so it shows its start value.
    // One that has not started is left alone and reads its start value later.
    if (t < 0.0f) {
        if (e.flags & Started) {
            e.completedLoops = 0;
            e.position = 0.0f;
            Apply(c);
        }
        e.flags &= ~CompleteFired;
        return;
    }
    if (!(e.flags & Started)) Startup(c);
    if (e.duration <= 0.0f) {
        e.completedLoops = loops - 1;
        e.position = 0.0f;
    } else {
        // Delay 0.5, duration 1 and 2 loops at local time 1.8 give t = 1.3: leg 1, position 0.3.
        // At the very end t = 2 would name a third leg; the cap keeps leg 1 at position 1.
        const int leg = std::min(int(t / e.duration), loops - 1);
        e.completedLoops = leg;
        e.position = std::min(t - float(leg) * e.duration, e.duration);
    }
    Apply(c);
    Fire(c, UpdateSlot);
    if (local >= total) {
        // The head can visit a child's end several times, so the flag limits OnComplete to once
        // until the child is moved back before its end.
        if (fire && !(e.flags & CompleteFired)) {
            e.flags |= CompleteFired;
            Fire(c, CompleteSlot);
        }
    } else {
        e.flags &= ~CompleteFired;
    }
}

// Files waiting tweens by the phase they have now, so SetUpdate right after creation needs no
// later move. Children are left out here and released with their sequence.
void TweenSystem::Distribute() {
    for (uint32_t index : m_Pending) {
        Entry& e = At(index);
        if (e.parent != None) continue;  // run by its sequence
        if (e.state == State::Dead) Release(index);
        else if (e.state == State::Alive) m_Lists[int(e.phase)].push_back(index);
    }
    m_Pending.clear();
}

// Rewrites the phase lists in place, keeping their order, and frees dead records. It must not run
// during a pass, which still holds indices and references into those records.
void TweenSystem::Compact() {
    Distribute();
    for (int p = 0; p < 3; ++p) {
        auto& list = m_Lists[p];
        size_t out = 0;
        for (size_t k = 0; k < list.size(); ++k) {
            const uint32_t index = list[k];
            Entry& e = At(index);
            if (e.parent != None) continue;
            if (e.state == State::Dead) Release(index);
            else if (e.state != State::Alive) continue;
            else if (int(e.phase) != p) m_Lists[int(e.phase)].push_back(index);
            else list[out++] = index;
        }
        list.resize(out);
    }
    m_NeedsCompaction = false;
}

// The plain step, inline in the pass: a started value tween that is not paused, linked or
// watched by OnUpdate, staying inside its loop. Anything else (starting, a loop's end, a
// link to check, a custom curve, callbacks) goes through Advance.
[[gnu::always_inline]] inline bool TweenSystem::StepPlain(Entry& e, float dt) {
    constexpr uint16_t Mask = Started | Paused | Linked | uint16_t(HasCallback0 << UpdateSlot);
    // One comparison tests four conditions: Started must be set, and Paused, Linked and the
    // OnUpdate bit clear.
    if ((e.flags & Mask) != Started || e.kind != Kind::Value || e.ease == Ease::Custom) return false;
    const float time = e.position + dt * e.timeScale;
    // Nothing has been written yet, so on false Advance can take the same step from the beginning.
    // A duration of 0 also fails here and goes to Finish that way.
    if (!(time < e.duration)) return false;
    e.position = time;
    float u = time / e.duration;  // in [0, 1): time >= 0 and duration > time
    if (e.loopType == LoopType::Yoyo && (e.completedLoops & 1)) u = 1.0f - u;
    // The entry is not touched after the setter, which may kill this tween.
    e.setter(Interpolate(e.valueType, e.from, e.to, EvaluateEase(e.ease, u)));
    return true;
}

// Steps one phase's list once, beginning with tweens created since the last distribution. New ones
// go to m_Pending, so the list does not grow under the loop.
void TweenSystem::RunPass(UpdatePhase phase, float scaledDt, float unscaledDt) {
    // The frame's deltas as the records' times: finite and within range.
    scaledDt = Seconds(scaledDt);
    unscaledDt = Seconds(unscaledDt);
    Distribute();
    const auto& list = m_Lists[int(phase)];
    const size_t count = list.size();  // tweens created during the pass wait for the next one
    constexpr size_t Ahead = 6;  // records are visited in pool order; fetch a few ahead
    for (size_t k = 0; k < count; ++k) {
        if (k + Ahead < count) {
            const Entry& next = At(list[k + Ahead]);
            __builtin_prefetch(&next);
            __builtin_prefetch(&next.setter);
        }
        const uint32_t index = list[k];
        Entry& e = At(index);
        // Dead, nested and re-phased tweens stay in the list until compaction and are skipped. One
        // that changed phase after being filed is first stepped after it has been moved.
        if (e.state != State::Alive || (e.flags & Nested) || e.phase != phase) continue;
        const float dt = (e.flags & IgnoreTimeScale) ? unscaledDt : scaledDt;
        if (!StepPlain(e, dt)) Advance(index, dt);
    }
}

void TweenSystem::OnFixedStep(World& world) {
    const float dt = world.GetTime().fixedDeltaTime;
    // Both deltas are the fixed one, so ignoring the time scale makes no difference in this phase.
    RunPass(UpdatePhase::Fixed, dt, dt);
}

void TweenSystem::OnAfterUpdate(World& world) {
    const Time& time = world.GetTime();
    RunPass(UpdatePhase::Normal, time.deltaTime, time.unscaledDeltaTime);
}

void TweenSystem::OnAfterLateUpdate(World& world) {
    const Time& time = world.GetTime();
    RunPass(UpdatePhase::Late, time.deltaTime, time.unscaledDeltaTime);
}

void TweenSystem::OnEndOfFrame(World&) {
    // Runs after the frame's passes, when no step holds a record any more, and only if a tween
    // died or changed phase.
    if (m_NeedsCompaction) Compact();
}

// ---- by target ----

template <typename Fn>
void TweenSystem::ForEachTopLevel(Fn&& fn) {
    // By index: callbacks run from fn may append to m_Pending.
    for (auto& list : m_Lists)
        for (size_t k = 0; k < list.size(); ++k) fn(list[k]);
    // Tweens no pass has picked up yet are visited too, so a Kill right after creation finds them.
    // Dead and nested entries also reach fn, which has to filter them.
    for (size_t k = 0; k < m_Pending.size(); ++k) fn(m_Pending[k]);
}

// Finishes a tween at once, ignoring pause and remaining delay. Returns false if it is dead,
// nested, endless or has lost its link, the last of which drops it silently.
bool TweenSystem::CompleteEntry(uint32_t index) {
    Entry& e = At(index);
    if (e.state != State::Alive || e.parent != None || e.loops < 0) return false;
    if (!LinkAlive(e)) {
        MarkDead(index);
        return false;
    }
    const uint32_t generation = e.generation;
    // An unstarted tween must start first, because the final value may depend on its start value,
    // as with relative ends. OnStart therefore still precedes OnComplete.
    if (!(e.flags & Started)) {
        e.position = 0.0f;
        Startup(index);
        if (!IsAlive(index, generation)) return true;
    }
    Finish(index);
    return true;
}

void TweenSystem::KillEntry(uint32_t index, bool complete) {
    Entry& e = At(index);
    if (e.state != State::Alive || e.parent != None) return;
    const uint32_t generation = e.generation;
    // Finish already fires OnKill, so a completed tween must not go on to the code below. An
    // endless tween has no end value and is simply killed where it is.
    if (complete && e.loops >= 0) {
        CompleteEntry(index);
        if (!IsAlive(index, generation)) return;
    }
    const bool linked = LinkAlive(e);
    MarkDead(index);
    if (linked) Fire(index, KillSlot);
}

int TweenSystem::Kill(const void* target, bool complete) {
    // If an OnKill starts a new tween on the same target, its serial is not below this limit and
    // it survives. Otherwise such a callback could keep the call busy forever.
    const uint64_t limit = m_NextSerial;
    int count = 0;
    ForEachTopLevel([&](uint32_t index) {
        const Entry& e = At(index);
        const TweenExtra& x = ExtraAt(index);
        if (e.state == State::Alive && e.parent == None && x.target == target && x.serial < limit) {
            KillEntry(index, complete);
            ++count;
        }
    });
    return count;
}

int TweenSystem::Complete(const void* target, bool includeChained) {
    int total = 0;
    for (int round = 0; round < MaxCompleteRounds; ++round) {
        // Taken anew each round: tweens created by this round's OnComplete callbacks are left
        // alone now and completed in the next round if chained ones are included.
        const uint64_t limit = m_NextSerial;
        int count = 0;
        ForEachTopLevel([&](uint32_t index) {
            const Entry& e = At(index);
            const TweenExtra& x = ExtraAt(index);
            if (e.state == State::Alive && x.target == target && x.serial < limit && CompleteEntry(index)) ++count;
        });
        total += count;
        if (!includeChained || count == 0) break;
    }
    return total;
}

int TweenSystem::KillAll(bool complete) {
    const uint64_t limit = m_NextSerial;
    int count = 0;
    ForEachTopLevel([&](uint32_t index) {
        const Entry& e = At(index);
        if (e.state == State::Alive && e.parent == None &&
            ExtraAt(index).serial < limit) {
            KillEntry(index, complete);
            ++count;
        }
    });
    return count;
}

// Paused and waiting tweens count, so the answer is true right after creation. Children do not;
// ask for the target of their sequence.
bool TweenSystem::IsTweening(const void* target) const {
    auto matches = [&](uint32_t index) {
        const Entry& e = At(index);
        return e.state == State::Alive && e.parent == None &&
               ExtraAt(index).target == target;
    };
    for (const auto& list : m_Lists)
        for (uint32_t index : list)
            if (matches(index)) return true;
    for (uint32_t index : m_Pending)
        if (matches(index)) return true;
    return false;
}

TweenSystem::Stats TweenSystem::GetStats() const {
    // The second number is slots in use, including children and dead tweens not yet released. The
    // third is path slots created so far, whether in use or waiting for reuse.
    return {m_Capacity, m_Capacity - int(m_Free.size()), int(m_Paths.size())};
}

// ---- handles ----

TweenSystem* Tween::System() const { return TweenSystem::FromSerial(m_System); }

// Runs fn(system, entry) when the handle still names a live tween.
#define WITH_LIVE(body)                                                         \
    if (TweenSystem* system = System())                                         \
        if (TweenSystem::Entry* e = system->Resolve(m_Index, m_Generation)) { \
            (void)e;                                                            \
            body;                                                               \
        }

// A return in the macro's body leaves the method itself, so the line after it is the answer for a
// dead handle. The macro takes one argument, so commas in a body must stand inside parentheses.
bool Tween::IsActive() const {
    WITH_LIVE(return true);
    return false;
}
bool Tween::IsPlaying() const {
    WITH_LIVE(return !(e->flags & Paused));
    return false;
}
float Tween::Duration() const {
    WITH_LIVE(return e->duration);
    return 0.0f;
}
float Tween::Elapsed() const {
    // During the delay the position is negative, which reads as 0 seconds elapsed.
    WITH_LIVE(return std::max(0.0f, e->position));
    return 0.0f;
}
int Tween::CompletedLoops() const {
    WITH_LIVE(return e->completedLoops);
    return 0;
}
void Tween::Kill(bool complete) { WITH_LIVE(system->KillEntry(m_Index, complete)); }
void Tween::Complete() { WITH_LIVE(system->CompleteEntry(m_Index)); }
void Tween::Pause() { WITH_LIVE(e->flags |= Paused); }
void Tween::Play() { WITH_LIVE(e->flags &= uint16_t(~Paused)); }

Tween& Tween::SetEase(Ease ease) {
    // Custom without a curve would have nothing to evaluate, so it is stored as Linear.
    WITH_LIVE(e->ease = ease == Ease::Custom ? Ease::Linear : ease);
    return *this;
}
Tween& Tween::SetEase(EaseCurve curve) {
    WITH_LIVE(e->ease = Ease::Custom; system->ExtraAt(m_Index).curve = std::move(curve));
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    WITH_LIVE(if (!(e->flags & Started)) {
        e->delay = Seconds(seconds);
        // The delay is counted up to 0 from here: 1.5 s is stored as -1.5. After the start the
        // position means loop time, so the call is then ignored.
        e->position = -e->delay;
    });
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    // 0 becomes 1, -5 becomes -1 and 40000 becomes 32767, the largest value the 16-bit field
    // holds.
    WITH_LIVE(e->loops = int16_t(loops < 0 ? -1 : std::clamp(loops, 1, 32767)); e->loopType = type);
    return *this;
}
Tween& Tween::SetUpdate(UpdatePhase phase, bool ignoreTimeScale) {
    // A tween already filed stays in its old list until compaction moves it, so a phase change has
    // to request one.
    WITH_LIVE(
        if (e->phase != phase) system->m_NeedsCompaction = true;
        e->phase = phase;
        if (ignoreTimeScale) e->flags |= IgnoreTimeScale; else e->flags &= uint16_t(~IgnoreTimeScale));
    return *this;
}
Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    WITH_LIVE(if (ignoreTimeScale) e->flags |= IgnoreTimeScale; else e->flags &= uint16_t(~IgnoreTimeScale));
    return *this;
}
Tween& Tween::SetTimeScale(float scale) {
    WITH_LIVE(e->timeScale = std::clamp(math::FiniteOr(scale), 0.0f, MaxTimeScale));
    return *this;
}
Tween& Tween::SetSpeedBased(bool speedBased) {
    WITH_LIVE(if (speedBased) e->flags |= SpeedBased; else e->flags &= uint16_t(~SpeedBased));
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    WITH_LIVE(if (relative) e->flags |= Relative; else e->flags &= uint16_t(~Relative));
    return *this;
}
Tween& Tween::SetStartValue(const TweenValue& value) {
    // HasFrom makes Startup keep this value instead of reading the current one, for value and
    // transform tweens.
    WITH_LIVE(if (!(e->flags & Started)) { e->from = value; e->flags |= HasFrom; });
    return *this;
}
Tween& Tween::SetTarget(const void* id) {
    WITH_LIVE(system->ExtraAt(m_Index).target = id);
    return *this;
}
Tween& Tween::SetLink(const GameObject& owner) { return SetLink(owner.Handle()); }
Tween& Tween::SetLink(const Component& owner) { return SetLink(owner.Handle()); }
Tween& Tween::SetLink(HandleId owner) {
    // For a transform tween the link guards the raw transform pointer. Tied to another object, it
    // could still resolve after the transform is gone.
    WITH_LIVE(if (e->transform == nullptr) {
        e->link = owner;
        e->flags |= Linked;
    });  // a transform tween keeps its object
    return *this;
}

// Keeps the flag bit in step with the callable. Fire trusts the bit alone, so an empty callback
// must clear it or an empty function would be called.
static Tween& SetCallback(Tween& self, uint16_t& flags, TweenExtra& x, int slot, TweenCallback cb) {
    if (cb) flags |= uint16_t(HasCallback0 << slot);
    else flags &= uint16_t(~(HasCallback0 << slot));
    x.callbacks[slot] = std::move(cb);
    return self;
}

Tween& Tween::OnStart(TweenCallback cb) {
    WITH_LIVE(return SetCallback(*this, e->flags, system->ExtraAt(m_Index), StartSlot, std::move(cb)));
    return *this;
}
Tween& Tween::OnUpdate(TweenCallback cb) {
    WITH_LIVE(return SetCallback(*this, e->flags, system->ExtraAt(m_Index), UpdateSlot, std::move(cb)));
    return *this;
}
Tween& Tween::OnComplete(TweenCallback cb) {
    WITH_LIVE(return SetCallback(*this, e->flags, system->ExtraAt(m_Index), CompleteSlot, std::move(cb)));
    return *this;
}
Tween& Tween::OnKill(TweenCallback cb) {
    WITH_LIVE(return SetCallback(*this, e->flags, system->ExtraAt(m_Index), KillSlot, std::move(cb)));
    return *this;
}

Sequence& Sequence::Append(Tween tween) { return Insert(-1.0f, tween); }

Sequence& Sequence::Join(Tween tween) {
    // Indices have meaning only within one system, so the tween must belong to the same one as the
    // sequence.
    WITH_LIVE(if (tween.m_System == m_System && system->Resolve(tween.m_Index, tween.m_Generation))
                  system->AddChild(m_Index, tween.m_Index, 0.0f, true));
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween tween) {
    WITH_LIVE(if (tween.m_System == m_System && system->Resolve(tween.m_Index, tween.m_Generation))
                  system->AddChild(m_Index, tween.m_Index, atSeconds, false));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    WITH_LIVE(if (!(e->flags & Started)) {
        // No record is made: the length grows and the gap counts as the last added item. On a
        // length of 2, an interval of 0.5 gives 2.5, and a following Join starts at 2.
        e->lastAddedStart = e->duration;
        e->duration = Seconds(e->duration + Seconds(seconds));
    });
    return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback) { return InsertCallback(-1.0f, std::move(callback)); }

Sequence& Sequence::InsertCallback(float atSeconds, TweenCallback callback) {
    // A callback is a child of zero length whose function sits in the OnComplete slot, where
    // GotoHead fires it. If the sequence refuses it, it is marked dead so that the next Distribute
    // frees the slot.
    WITH_LIVE({
        uint32_t c = system->Allocate();
        TweenSystem::Entry& ce = system->At(c);
        ce.kind = Kind::Callback;
        ce.flags |= uint16_t(HasCallback0 << CompleteSlot);
        system->ExtraAt(c).callbacks[CompleteSlot] = std::move(callback);
        if (!system->AddChild(m_Index, c, atSeconds, false)) system->MarkDead(c);
    });
    return *this;
}

#undef WITH_LIVE
}  // namespace engine
