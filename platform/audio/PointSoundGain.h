#pragma once

#include <glm/vec3.hpp>

namespace platform {

// How loud a sound is in each ear, 0 (silent) to 1 (as played).
struct StereoGain {
  float left = 1;
  float right = 1;
};

// Full volume up to this distance from the listener, in metres.
inline constexpr float kPointSoundNearDistance = 2.0f;
// Silent from this distance on, in metres.
inline constexpr float kPointSoundFarDistance = 50.0f;
// What the ear turned away from a sound still hears of it, 0..1.
inline constexpr float kPointSoundFarEar = 0.4f;

// The gain of a sound at `source` for a listener at `listener` looking along `forward` (world y is up):
// fades with distance from kPointSoundNearDistance to kPointSoundFarDistance and pans towards the
// nearer ear. A non-finite position gives full volume in both ears; a forward along y or of zero
// length gives no panning.
StereoGain PointSoundGain(glm::vec3 listener, glm::vec3 forward, glm::vec3 source);

}  // namespace platform
