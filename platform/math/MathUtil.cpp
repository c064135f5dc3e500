/*
 * Builds rotations from Euler angles or directions and reads the angles back, steps or blends
 * values towards a target, and measures angles. Callers deal in degrees; radians appear only
 * around the trigonometric calls. RotateTowards turns its limit into a fraction with Angle and
 * passes that to Slerp.
 */
#include "platform/math/MathUtil.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {
constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

// fmod keeps the sign of its input, so -90 stays -90 and then becomes 270. The last test catches a
// tiny negative such as -1e-9, where adding 360 rounds to exactly 360.
float Wrap360(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  if (r < 0.0f) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}
}  // namespace

Quat Euler(Vec3 degrees) {
  const Quat qx = glm::angleAxis(degrees.x * kDegToRad, kRight);
  const Quat qy = glm::angleAxis(degrees.y * kDegToRad, kUp);
  const Quat qz = glm::angleAxis(degrees.z * kDegToRad, kForward);
  return qy * qx * qz;
}

Vec3 EulerAngles(Quat q) {
  // Decomposes R = Ry * Rx * Rz. Row 2 / column terms of the rotation matrix give pitch directly.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // glm is column-major: m[col][row].
  const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sinX);
  float y = 0.0f;
  float z = 0.0f;
  if (std::abs(sinX) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold roll into yaw.
    y = std::atan2(-m[0][2], m[0][0]);
    // Yaw and roll now turn about the same axis, so only their combination survives: Euler({90,
    // 30, 10}) reads back as about (90, 20, 0).
    z = 0.0f;
  }
  return {Wrap360(x * kRadToDeg), Wrap360(y * kRadToDeg), Wrap360(z * kRadToDeg)};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  const float len = glm::length(forward);
  if (!(len > 1e-6f)) return Quat{1.0f, 0.0f, 0.0f, 0.0f};
  const Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);
  // An up parallel to f gives no right vector, so kUp stands in, or kForward when f is itself
  // nearly vertical.
  if (glm::length(r) < 1e-6f) r = glm::cross(std::abs(f.y) < 0.99f ? kUp : kForward, f);
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m;
  m[0] = r;
  m[1] = u;
  m[2] = f;
  return glm::normalize(glm::quat_cast(m));
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
  const Vec3 d = target - current;
  const float dist = glm::length(d);
  // The zero test matters for a negative maxDelta, which would otherwise reach a division by zero.
  if (dist <= maxDelta || dist == 0.0f) return target;
  return current + d / dist * maxDelta;
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

bool Approximately(float a, float b) {
  return std::abs(b - a) <
         std::max(1e-6f * std::max(std::abs(a), std::abs(b)), std::numeric_limits<float>::epsilon() * 8.0f);
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * Clamp01(t); }
Quat Slerp(Quat a, Quat b, float t) { return glm::slerp(a, b, Clamp01(t)); }

float Angle(Quat a, Quat b) {
  // q and -q are the same rotation, hence the abs; the dot is the cosine of half the angle, hence
  // the doubling. Angles below about 0.16 degrees come out as 0, which makes RotateTowards return
  // its target.
  const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRadToDeg;
}

float Angle(Vec3 a, Vec3 b) {
  const float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  if (denom < 1e-15f) return 0.0f;
  return std::acos(std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f)) * kRadToDeg;
}

float DeltaAngle(float current, float target) {
  // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, which becomes -20.
  float d = Wrap360(target - current);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

}  // namespace platform
