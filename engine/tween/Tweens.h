// The short way to start tweens from game code: static calls that reach the tween system
// of the right world. Transform shortcuts use the transform's own world; value tweens,
// sequences and the by-target calls use World::Current(). Without a world they do nothing
// and return empty handles. See TweenSystem.h for the rules (targets, Complete, phases)
// and Tween.h for the options.
//
//   Tweens::Scale(t, 1.2f, 0.25f).SetEase(Ease::OutBack);
//   Tweens::To<float>([this] { return m_Scale; }, [this](float v) { m_Scale = v; }, 1.0f, 0.25f).SetLink(*this);
//   Tweens::Complete(&root);  // the chained next step, if any, keeps running
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

class Tweens {
public:
    static TweenSystem& Of(World& world) { return TweenSystem::Of(world); }
    // Gives null when no world is current; the callers below test for that and return an empty
    // handle, zero or false.
    static TweenSystem* Current() {
        World* world = World::Current();
        return world ? &TweenSystem::Of(*world) : nullptr;
    }

    // std::type_identity_t keeps the end value out of template deduction and no other parameter
    // names T, so callers write T themselves, as in To<float>. An int end value such as 1 is then
    // converted to float.
    template <typename T, typename Get, typename Set>
    static Tween To(Get get, Set set, std::type_identity_t<T> to, float duration) {
        TweenSystem* s = Current();
        return s ? s->To<T>(std::move(get), std::move(set), to, duration) : Tween();
    }
    // T comes from the variable alone: with a float variable, an end value of 1 is converted
    // instead of clashing with the deduced type. Three arguments instead of four set this overload
    // apart from the getter and setter one.
    template <typename T>
    static Tween To(T& value, std::type_identity_t<T> to, float duration) {
        TweenSystem* s = Current();
        return s ? s->To<T>(value, to, duration) : Tween();
    }

    // The transform shortcuts go through the private Of at the end of the class, so they work for
    // a transform whose world is not the current one and need no null check.
    static Tween Move(Transform& t, const Vec3& to, float d) { return Of(t).Move(t, to, d); }
    static Tween LocalMove(Transform& t, const Vec3& to, float d) { return Of(t).LocalMove(t, to, d); }
    static Tween MoveX(Transform& t, float to, float d) { return Of(t).MoveX(t, to, d); }
    static Tween MoveY(Transform& t, float to, float d) { return Of(t).MoveY(t, to, d); }
    static Tween MoveZ(Transform& t, float to, float d) { return Of(t).MoveZ(t, to, d); }
    static Tween LocalMoveX(Transform& t, float to, float d) { return Of(t).LocalMoveX(t, to, d); }
    static Tween LocalMoveY(Transform& t, float to, float d) { return Of(t).LocalMoveY(t, to, d); }
    static Tween LocalMoveZ(Transform& t, float to, float d) { return Of(t).LocalMoveZ(t, to, d); }
    static Tween Rotate(Transform& t, const Vec3& euler, float d, RotateMode mode = RotateMode::Fast) {
        return Of(t).Rotate(t, euler, d, mode);
    }
    static Tween RotateQuaternion(Transform& t, const Quat& to, float d) { return Of(t).RotateQuaternion(t, to, d); }
    static Tween LocalRotate(Transform& t, const Vec3& euler, float d, RotateMode mode = RotateMode::Fast) {
        return Of(t).LocalRotate(t, euler, d, mode);
    }
    static Tween LocalRotateQuaternion(Transform& t, const Quat& to, float d) { return Of(t).LocalRotateQuaternion(t, to, d); }
    static Tween Scale(Transform& t, const Vec3& to, float d) { return Of(t).Scale(t, to, d); }
    static Tween Scale(Transform& t, float uniform, float d) { return Of(t).Scale(t, uniform, d); }
    static Tween ScaleX(Transform& t, float to, float d) { return Of(t).ScaleX(t, to, d); }
    static Tween ScaleY(Transform& t, float to, float d) { return Of(t).ScaleY(t, to, d); }
    static Tween ScaleZ(Transform& t, float to, float d) { return Of(t).ScaleZ(t, to, d); }

    // The defaults for vibrato and elasticity are passed on explicitly, so defaults declared on
    // the TweenSystem methods play no part in calls made through here.
    static Tween PunchPosition(Transform& t, const Vec3& punch, float d, int vibrato = 10, float elasticity = 1.0f) {
        return Of(t).PunchPosition(t, punch, d, vibrato, elasticity);
    }
    static Tween PunchRotation(Transform& t, const Vec3& punch, float d, int vibrato = 10, float elasticity = 1.0f) {
        return Of(t).PunchRotation(t, punch, d, vibrato, elasticity);
    }
    static Tween PunchScale(Transform& t, const Vec3& punch, float d, int vibrato = 10, float elasticity = 1.0f) {
        return Of(t).PunchScale(t, punch, d, vibrato, elasticity);
    }
    // The span does not own the waypoints: the array behind it must live at least until this call
    // returns.
    static Tween Path(Transform& t, std::span<const Vec3> waypoints, float d, const PathOptions& options = {}) {
        return Of(t).Path(t, waypoints, d, options);
    }

    static Sequence CreateSequence() {
        TweenSystem* s = Current();
        return s ? s->CreateSequence() : Sequence();
    }

    // The target's type is lost in the conversion to const void*, leaving a bare address. For an
    // object with several base classes, a pointer to one base can differ from a pointer to the
    // whole object, so use the same pointer throughout. Returns 0 without a world.
    static int Kill(const void* target, bool complete = false) {
        TweenSystem* s = Current();
        return s ? s->Kill(target, complete) : 0;
    }
    static int Complete(const void* target, bool includeChained = false) {
        TweenSystem* s = Current();
        return s ? s->Complete(target, includeChained) : 0;
    }
    static bool IsTweening(const void* target) {
        TweenSystem* s = Current();
        return s && s->IsTweening(target);
    }

private:
    // Chosen over the public Of by argument type.
    static TweenSystem& Of(Transform& t) { return TweenSystem::Of(t.GetGameObject().GetWorld()); }
};

}  // namespace engine
