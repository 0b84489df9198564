/*
 * Implements the colour, angle, vector and rotation helpers behind the engine's conventions. The
 * functions keep no state and work in degrees at the interface, turning to radians around the
 * trigonometric calls. Zero vectors and equal endpoints are tested for before dividing, and values
 * are limited before acos and asin, which give NaN just outside [-1, 1].
 */
#include "engine/core/Math.h"

#include <glm/gtx/quaternion.hpp>

namespace engine {

Color Color::FromHex(uint32_t rgb, float alpha) {
    // 0xFF8000 gives r = 1, g = 128 / 255 or about 0.5, and b = 0.
    return {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f, float(rgb & 0xFF) / 255.0f, alpha};
}

Color Color::Lerp(const Color& from, const Color& to, float t) {
    return {math::Lerp(from.r, to.r, t), math::Lerp(from.g, to.g, t), math::Lerp(from.b, to.b, t),
            math::Lerp(from.a, to.a, t)};
}

namespace math {

float InverseLerp(float a, float b, float v) {
    if (a == b) return 0.0f;
    // Also works when a > b: a = 10, b = 0, v = 5 gives -5 / -10 = 0.5.
    return Clamp01((v - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
    Vec3 delta = target - current;
    float length = glm::length(delta);
    if (length <= maxDistance || length == 0.0f) return target;
    return current + delta / length * maxDistance;
}

float DeltaAngle(float fromDeg, float toDeg) {
    // fmod keeps the sign and stays within one turn, so a single correction is enough: from 350 to
    // 10 gives -340, then 20.
    float d = std::fmod(toDeg - fromDeg, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

Quat AngleAxis(float degrees, const Vec3& axis) { return glm::angleAxis(degrees * Deg2Rad, SafeNormalize(axis)); }

Quat EulerDegrees(const Vec3& degrees) {
    return AngleAxis(degrees.y, Up) * AngleAxis(degrees.x, Right) * AngleAxis(degrees.z, Forward);
}

static float WrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative angle plus 360 can round to 360 itself, which lies outside [0, 360).
    if (d >= 359.9999f) d = 0.0f;
    return d;
}

Vec3 ToEulerDegrees(const Quat& q) {
    // Inverse of EulerDegrees (Y * X * Z): rotation matrix elements give the angles.
    Mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm is column-major: m[col][row].
    float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    // Within about 0.8 degrees of straight up or down, y and z turn about nearly the same axis, so
    // the other branch sets z to 0 and lets y carry the whole turn.
    if (std::fabs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {WrapDegrees(x * Rad2Deg), WrapDegrees(y * Rad2Deg), WrapDegrees(z * Rad2Deg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = SafeNormalize(forward);
    if (f == Vec3(0)) return Quat(1, 0, 0, 0);
    Vec3 r = glm::cross(up, f);
    // The cross product vanishes when up is parallel to forward, so an axis that is not parallel
    // to f takes its place.
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(std::fabs(f.y) < 0.99f ? Up : Right, f);
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    Mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

float Angle(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, hence the absolute value. The dot product is the cosine of
    // half the angle, which is why the result is doubled.
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return 2.0f * std::acos(std::min(d, 1.0f)) * Rad2Deg;
}

float Angle(const Vec3& from, const Vec3& to) {
    float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.0f;
    return std::acos(std::clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)) * Rad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // With 90 degrees to go and maxDegrees = 30, t is 1/3; a step longer than the remaining angle
    // is cut to 1 and lands on the target.
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::normalize(glm::slerp(a, b, Clamp01(t))); }

float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }

Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
    float sq = glm::dot(v, v);
    if (sq <= maxLength * maxLength) return v;
    // (3, 4, 0) limited to 2.5 has length 5 and becomes (1.5, 2, 0).
    return v / std::sqrt(sq) * maxLength;
}

Vec3 SafeNormalize(const Vec3& v) {
    float sq = glm::dot(v, v);
    return sq < 1e-20f ? Vec3(0) : v / std::sqrt(sq);
}

Vec2 SafeNormalize(const Vec2& v) {
    float sq = glm::dot(v, v);
    return sq < 1e-20f ? Vec2(0) : v / std::sqrt(sq);
}

Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    Mat4 m = glm::mat4_cast(rotation);
    // Scaling the columns equals rotation * scale, so a point is scaled first, then rotated, then
    // moved.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(position, 1.0f);
    return m;
}

}  // namespace math
}  // namespace engine
