#pragma once
#include <cstdint>

#include "platform/math/MathUtil.h"

namespace platform {

/// The game's one random source. Seeded once per run; the same seed gives the same numbers on every
/// machine (our own generator and mappings, not the standard library's distributions).
class Random {
 public:
  static void InitState(std::uint64_t seed);
  /// Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  /// Uniform float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  /// Uniform float in [0, 1].
  static float Value();
  /// A uniformly distributed rotation.
  static Quat Rotation();
  /// A point inside the unit sphere.
  static Vec3 InsideUnitSphere();
};

}  // namespace platform
