// Math types of the engine: glm vectors and quaternions under short names, and the
// conventions every module shares. +y is up, +z is forward, +x is right (a left-handed
// frame, as the content is authored); angles in the interface are degrees.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;

// Linear RGBA colour, each channel in [0, 1] (values above 1 are allowed for glow).
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

    static Color FromHex(uint32_t rgb, float alpha = 1.0f);  // 0xRRGGBB
    static Color Lerp(const Color& from, const Color& to, float t);
    Vec4 ToVec4() const { return {r, g, b, a}; }
    bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

namespace math {

inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;

inline constexpr Vec3 Forward{0, 0, 1};
inline constexpr Vec3 Up{0, 1, 0};
inline constexpr Vec3 Right{1, 0, 0};

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// v when it is a finite number, else fallback: times, speeds and weights that come from data
// pass through here, so a NaN or an infinity cannot reach an index or a loop count.
inline float FiniteOr(float v, float fallback = 0.0f) { return std::isfinite(v) ? v : fallback; }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float LerpClamped(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance);
// Smallest signed difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float fromDeg, float toDeg);

// Rotation from Euler angles in degrees, applied about z, then x, then y.
Quat EulerDegrees(const Vec3& degrees);
Vec3 ToEulerDegrees(const Quat& q);  // each angle in [0, 360)
Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation whose +z points along forward and whose +y is as close to up as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = Up);
float Angle(const Quat& a, const Quat& b);  // degrees
float Angle(const Vec3& from, const Vec3& to);  // degrees, [0, 180]
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
Quat Slerp(const Quat& a, const Quat& b, float t);

float Distance(const Vec3& a, const Vec3& b);
Vec3 ClampMagnitude(const Vec3& v, float maxLength);
// Normalised copy, or zero for a (near) zero vector.
Vec3 SafeNormalize(const Vec3& v);
Vec2 SafeNormalize(const Vec2& v);

Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale);

}  // namespace math
}  // namespace engine
