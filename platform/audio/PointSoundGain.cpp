#include "platform/audio/PointSoundGain.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace platform {
namespace {

bool IsFinite(glm::vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

StereoGain PointSoundGain(glm::vec3 listener, glm::vec3 forward, glm::vec3 source) {
  if (!IsFinite(listener) || !IsFinite(source)) return {};
  const glm::vec3 offset = source - listener;
  const float distance = glm::length(offset);
  const float t = std::clamp((distance - kPointSoundNearDistance) /
                                 (kPointSoundFarDistance - kPointSoundNearDistance),
                             0.0f, 1.0f);
  // A squared fade keeps near fights loud and lets far ones fall away quickly.
  const float gain = (1.0f - t) * (1.0f - t);

  float pan = 0;
  const glm::vec3 right = IsFinite(forward) ? glm::cross(forward, glm::vec3(0, 1, 0)) : glm::vec3(0);
  const float rightLength = glm::length(right);
  if (rightLength > 1e-4f && distance > 1e-4f) {
    pan = std::clamp(glm::dot(offset / distance, right / rightLength), -1.0f, 1.0f);
    // Sounds right beside the listener pan fully only once they are past the near distance.
    pan *= std::min(1.0f, distance / kPointSoundNearDistance);
  }
  StereoGain result;
  result.left = gain * (pan > 0 ? 1.0f - (1.0f - kPointSoundFarEar) * pan : 1.0f);
  result.right = gain * (pan < 0 ? 1.0f + (1.0f - kPointSoundFarEar) * pan : 1.0f);
  return result;
}

}  // namespace platform
