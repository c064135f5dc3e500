/*
 * Produces the game's random numbers from one generator state shared by all callers, so results
 * depend on the seed and on the order of calls. InitState fills that state; until then it holds
 * fixed constants. Next advances it, and the public functions map its 64-bit outputs to numbers,
 * rotations and points.
 */
#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// xoshiro256** seeded through splitmix64.
std::uint64_t gState[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull, 0x2545F4914F6CDD1Dull};

// k must stay within 1 to 63, as a shift by 64 is undefined; the callers use 7 and 45.
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

std::uint64_t Next() {
  const std::uint64_t result = Rotl(gState[1] * 5, 7) * 9;
  const std::uint64_t t = gState[1] << 17;
  gState[2] ^= gState[0];
  gState[3] ^= gState[1];
  gState[1] ^= gState[2];
  gState[0] ^= gState[3];
  gState[2] ^= t;
  gState[3] = Rotl(gState[3], 45);
  return result;
}
}  // namespace

void Random::InitState(std::uint64_t seed) {
  // The mix is one-to-one and its four inputs differ, so at most one word is zero. An all-zero
  // state would yield zeros for ever.
  for (auto& s : gState) {
    seed += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = seed;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    s = z ^ (z >> 31);
  }
}

int Random::Range(int minInclusive, int maxExclusive) {
  // An empty range consumes no draw, so the sequence does not advance.
  if (maxExclusive <= minInclusive) return minInclusive;
  // The span is taken in 64 bits because it can exceed an int. Range(3, 7) has span 4 and yields 3
  // to 6.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(Next() % span));
}

float Random::Value() {
  // 24 random bits over [0, 2^24 - 1]: both ends reachable.
  return static_cast<float>(Next() >> 40) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
  const float v = minInclusive + (maxInclusive - minInclusive) * Value();
  // Rounding of the span can land a hair outside; the bounds are a promise.
  return maxInclusive >= minInclusive ? std::clamp(v, minInclusive, maxInclusive) : std::clamp(v, maxInclusive, minInclusive);
}

Quat Random::Rotation() {
  // Shoemake's uniform quaternion.
  const float u1 = Value(), u2 = Value() * 6.2831853f, u3 = Value() * 6.2831853f;
  // The squares of a and b sum to 1, which gives the quaternion unit length up to rounding.
  const float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
  return glm::normalize(Quat{a * std::cos(u2), a * std::sin(u2), b * std::sin(u3), b * std::cos(u3)});
}

Vec3 Random::InsideUnitSphere() {
  for (int i = 0; i < 64; ++i) {
    // Braces evaluate left to right, so x, y and z take their draws in a fixed order. About half
    // of the cube's points fall inside the sphere; the rest are redrawn, with the centre as
    // fallback.
    const Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (glm::dot(p, p) <= 1.0f) return p;
  }
  return Vec3{0.0f};
}

}  // namespace platform
