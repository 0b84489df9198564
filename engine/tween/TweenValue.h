// The values a tween can animate, packed into four floats so one tween record serves
// every type: float, int, Vec2, Vec3, Vec4, Color and Quat. Ints are interpolated as
// floats and rounded; quaternions are interpolated along the shortest arc.
#pragma once

#include "engine/core/Math.h"

#include <cmath>
#include <cstdint>

namespace engine {

// The components a type doesn't use are packed as zero, so the two ends of a tween of one type
// agree in them, and interpolating all four floats leaves them at zero.
struct TweenValue {
    float v[4] = {0, 0, 0, 0};
};

enum class TweenValueType : uint8_t { Float, Int, Vec2, Vec3, Vec4, Color, Quat };

// Has no definition: a type without a specialisation below fails to compile.
template <typename T>
struct TweenValueTraits;

template <>
struct TweenValueTraits<float> {
    static constexpr TweenValueType Type = TweenValueType::Float;
    static TweenValue Pack(float f) { return {{f, 0, 0, 0}}; }
    static float Unpack(const TweenValue& v) { return v.v[0]; }
};
template <>
struct TweenValueTraits<int> {
    static constexpr TweenValueType Type = TweenValueType::Int;
    // A float holds whole numbers exactly up to 16777216 in size; 16777217 is packed as 16777216.
    static TweenValue Pack(int i) { return {{float(i), 0, 0, 0}}; }
    // Rounds to nearest, halves away from zero: 2.5 gives 3 and -2.5 gives -3. A plain cast would
    // turn 2.9999 into 2.
    static int Unpack(const TweenValue& v) { return int(std::lround(v.v[0])); }
};
template <>
struct TweenValueTraits<Vec2> {
    static constexpr TweenValueType Type = TweenValueType::Vec2;
    static TweenValue Pack(const Vec2& p) { return {{p.x, p.y, 0, 0}}; }
    static Vec2 Unpack(const TweenValue& v) { return {v.v[0], v.v[1]}; }
};
template <>
struct TweenValueTraits<Vec3> {
    static constexpr TweenValueType Type = TweenValueType::Vec3;
    static TweenValue Pack(const Vec3& p) { return {{p.x, p.y, p.z, 0}}; }
    static Vec3 Unpack(const TweenValue& v) { return {v.v[0], v.v[1], v.v[2]}; }
};
template <>
struct TweenValueTraits<Vec4> {
    static constexpr TweenValueType Type = TweenValueType::Vec4;
    static TweenValue Pack(const Vec4& p) { return {{p.x, p.y, p.z, p.w}}; }
    static Vec4 Unpack(const TweenValue& v) { return {v.v[0], v.v[1], v.v[2], v.v[3]}; }
};
template <>
struct TweenValueTraits<Color> {
    static constexpr TweenValueType Type = TweenValueType::Color;
    static TweenValue Pack(const Color& c) { return {{c.r, c.g, c.b, c.a}}; }
    static Color Unpack(const TweenValue& v) { return {v.v[0], v.v[1], v.v[2], v.v[3]}; }
};
template <>
struct TweenValueTraits<Quat> {
    static constexpr TweenValueType Type = TweenValueType::Quat;
    static TweenValue Pack(const Quat& q) { return {{q.x, q.y, q.z, q.w}}; }
    // The Quat constructor takes w first while Pack stores x, y, z, w, so v[3] leads here. The two
    // orders must change together, or a round trip would return a different rotation.
    static Quat Unpack(const TweenValue& v) { return Quat(v.v[3], v.v[0], v.v[1], v.v[2]); }
};

}  // namespace engine
