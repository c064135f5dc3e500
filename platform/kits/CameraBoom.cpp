#include "platform/kits/CameraBoom.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"

namespace platform {

namespace {
// Metres the ball stops short of where it touched, so that a sweep starting from there begins clear
// instead of touching (a touching start counts as a hit at once).
constexpr float kSkin = 0.02f;
constexpr float kShortest = 1e-4f;  // metres: a shorter leg is no way at all
constexpr float kSmallestBall = 0.05f;
}  // namespace

float CameraBoom::Clear(Vec3 from, Vec3 way) const {
  const float len = glm::length(way);
  if (!(len > kShortest)) return 0.0f;  // also a way that is not a number
  RaycastHit hit;
  if (!Physics::SphereCast(from, std::max(kSmallestBall, radius), way / len, hit, len, layerMask)) return len;
  return std::max(0.0f, hit.distance - kSkin);
}

float CameraBoom::Hold(std::size_t i, float reached, float recover) {
  float& held = held_[i];
  if (!remembered_ || reached < held) held = reached;
  else held += (reached - held) * recover;
  return held;
}

Vec3 CameraBoom::Reach(Vec3 head, std::span<const Vec3> legs, float recover) {
  recover = std::isnan(recover) ? 1.0f : std::clamp(recover, 0.0f, 1.0f);
  const std::size_t n = std::min(legs.size(), kMaxLegs);
  Vec3 at = head;
  for (std::size_t i = 0; i < n; ++i) {
    const float len = glm::length(legs[i]);
    if (!(len > kShortest)) continue;
    at += legs[i] * Hold(i, Clear(at, legs[i]) / len, recover);
  }
  // The legs may have gone round something that now stands between the camera and the head.
  const Vec3 sight = at - head;
  const float len = glm::length(sight);
  if (len > kShortest) at = head + sight * Hold(kMaxLegs, Clear(head, sight) / len, recover);
  remembered_ = true;
  return OffHead(head, at);
}

Vec3 CameraBoom::OffHead(Vec3 head, Vec3 at) const {
  const float near = glm::length(at - head);
  if (!(near < closest)) return at;
  // Too near the head: rise by as much as puts it `closest` away, or until something overhead stops it.
  const float lift = std::sqrt(closest * closest - near * near);
  return at + kUp * Clear(at, kUp * lift);
}

std::uint32_t CameraBoom::LayersBut(const GameObject& character) {
  const int layer = std::clamp(character.Layer(), 0, kPhysicsLayerCount - 1);
  return layer == 0 ? kAllLayers : kAllLayers & ~(1u << layer);
}

}  // namespace platform
