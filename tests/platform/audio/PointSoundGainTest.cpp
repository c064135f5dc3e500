/*
 * Checks the left and right gains that PointSoundGain gives for a listener, a facing direction and
 * a source. One test compares exact cases, including directions and positions that cannot be used,
 * with a fade worked out here; the other steps through the range between the near and far
 * distances and expects a strict fall.
 */
#include "platform/audio/PointSoundGain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace platform {
namespace {

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The fade at distance d, as the game's mix defines it.
float Fade(float d) {
  // t runs from 0 at the near distance to 1 at the far one and is not clamped, so this holds only
  // between them. Halfway, t = 0.5 gives a gain of 0.25.
  const float t = (d - kPointSoundNearDistance) / (kPointSoundFarDistance - kPointSoundNearDistance);
  return (1 - t) * (1 - t);
}

// Panning leaves the nearer ear at the plain fade and scales the other by kPointSoundFarEar.
// Facing +x, the right-hand side is +z, so a source at z = 15 lies 10 m to the right of a listener
// at z = 5.
TEST(PointSoundGainTest, FadesWithDistanceAndPansTowardsTheNearerEar) {
  const glm::vec3 ahead(0, 0, -1);
  const struct {
    const char* what;
    glm::vec3 listener;
    glm::vec3 forward;
    glm::vec3 source;
    float left;
    float right;
  } cases[] = {
      {"at the listener", {0, 0, 0}, ahead, {0, 0, 0}, 1, 1},
      {"just ahead", {0, 0, 0}, ahead, {0, 0, -1.5f}, 1, 1},
      {"ahead, 10 m", {0, 0, 0}, ahead, {0, 0, -10}, Fade(10), Fade(10)},
      {"behind, 10 m", {0, 0, 0}, ahead, {0, 0, 10}, Fade(10), Fade(10)},
      {"right, 10 m", {0, 0, 0}, ahead, {10, 0, 0}, Fade(10) * kPointSoundFarEar, Fade(10)},
      {"left, 10 m", {0, 0, 0}, ahead, {-10, 0, 0}, Fade(10), Fade(10) * kPointSoundFarEar},
      {"right of a listener facing +x", {5, 0, 5}, {1, 0, 0}, {5, 0, 15}, Fade(10) * kPointSoundFarEar, Fade(10)},
      {"beyond hearing", {0, 0, 0}, ahead, {0, 0, -60}, 0, 0},
      {"looking straight up: no panning", {0, 0, 0}, {0, 1, 0}, {10, 0, 0}, Fade(10), Fade(10)},
      {"no forward: no panning", {0, 0, 0}, {0, 0, 0}, {10, 0, 0}, Fade(10), Fade(10)},
      {"non-finite forward: no panning", {0, 0, 0}, {kNan, 0, 0}, {10, 0, 0}, Fade(10), Fade(10)},
      {"non-finite source: plain", {0, 0, 0}, ahead, {kNan, 0, 0}, 1, 1},
      {"non-finite listener: plain", {kInf, 0, 0}, ahead, {10, 0, 0}, 1, 1},
  };
  for (const auto& c : cases) {
    const StereoGain gain = PointSoundGain(c.listener, c.forward, c.source);
    EXPECT_NEAR(gain.left, c.left, 1e-5f) << c.what;
    EXPECT_NEAR(gain.right, c.right, 1e-5f) << c.what;
  }
}

TEST(PointSoundGainTest, FallsSteadilyFromNearToFar) {
  float previous = 1.0f;
  // Starts one metre past the near distance, since the gain there is still 1 and would not be
  // below the initial previous.
  for (float d = kPointSoundNearDistance + 1; d < kPointSoundFarDistance; d += 1) {
    const float gain = PointSoundGain({0, 0, 0}, {0, 0, -1}, {0, 0, -d}).left;
    EXPECT_LT(gain, previous) << d;
    EXPECT_GT(gain, 0.0f) << d;
    previous = gain;
  }
}

}  // namespace
}  // namespace platform
