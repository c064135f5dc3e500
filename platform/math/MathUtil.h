#pragma once
// The engine's math conventions on top of GLM: Y up, +Z forward, +X right (left-handed, as the
// game's content is authored), Euler angles in degrees applied Z, then X, then Y.
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;

inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};

/// Rotation from Euler angles in degrees (x pitch, y yaw, z roll), applied Z then X then Y.
Quat Euler(Vec3 degrees);
/// Rotation of `degrees` about a unit-length `axis`: one sine/cosine pair.
inline Quat AxisTurn(Vec3 axis, float degrees) {
  const float half = degrees * 0.017453292519943295f * 0.5f;
  const float s = std::sin(half);
  return Quat{std::cos(half), axis.x * s, axis.y * s, axis.z * s};
}
/// `rotation` followed by the turn Euler(degrees) about its own axes, i.e. rotation * Euler(degrees).
/// A turn about one axis (the other two angles zero), as spinning objects make every frame, takes
/// one sine/cosine pair and a product with the zero terms left out; it gives the same result.
inline Quat TurnedLocal(Quat q, Vec3 degrees) {
  if (degrees.x == 0.0f && degrees.z == 0.0f) {
    const Quat t = AxisTurn(kUp, degrees.y);
    return Quat{q.w * t.w - q.y * t.y, q.x * t.w - q.z * t.y, q.w * t.y + q.y * t.w, q.z * t.w + q.x * t.y};
  }
  if (degrees.y == 0.0f && degrees.z == 0.0f) {
    const Quat t = AxisTurn(kRight, degrees.x);
    return Quat{q.w * t.w - q.x * t.x, q.w * t.x + q.x * t.w, q.y * t.w + q.z * t.x, q.z * t.w - q.y * t.x};
  }
  if (degrees.x == 0.0f && degrees.y == 0.0f) {
    const Quat t = AxisTurn(kForward, degrees.z);
    return Quat{q.w * t.w - q.z * t.z, q.x * t.w + q.y * t.z, q.y * t.w - q.x * t.z, q.w * t.z + q.z * t.w};
  }
  return q * Euler(degrees);
}
/// Euler(degrees), with one sine/cosine pair when only one angle is not zero.
inline Quat EulerTurn(Vec3 degrees) { return TurnedLocal(Quat{1.0f, 0.0f, 0.0f, 0.0f}, degrees); }
/// Euler angles in degrees, each in [0, 360), of a rotation; the inverse of Euler().
Vec3 EulerAngles(Quat rotation);
/// Rotation that turns +Z towards `forward` with `up` as the up hint; identity for a zero direction.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);
/// Moves `current` towards `target` by at most `maxDelta`, never overshooting.
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);
/// Rotates `from` towards `to` by at most `maxDegrees`.
Quat RotateTowards(Quat from, Quat to, float maxDegrees);
/// Equality within a relative tolerance of about 1e-6 (and an absolute floor for values near 0).
bool Approximately(float a, float b);
/// Linear interpolation with t clamped to [0, 1].
float Lerp(float a, float b, float t);
Vec3 Lerp(Vec3 a, Vec3 b, float t);
/// Spherical interpolation with t clamped to [0, 1].
Quat Slerp(Quat a, Quat b, float t);
/// Angle in degrees between two rotations.
float Angle(Quat a, Quat b);
/// Angle in degrees between two directions (0 for a zero vector).
float Angle(Vec3 a, Vec3 b);
float Clamp01(float v);
/// Delta angle in degrees in (-180, 180].
float DeltaAngle(float current, float target);

}  // namespace platform
