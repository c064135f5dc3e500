#pragma once
#include <cstdint>

namespace platform::ads {

// The simulated networks' own random source (splitmix64), so that a seed gives the same ad outcomes
// on every platform and standard library.
class SimulatedAdRandom {
 public:
  explicit SimulatedAdRandom(uint64_t seed = 0) : state_(seed) {}

  // The next 64 random bits.
  uint64_t NextBits() {
    state_ += 0x9E3779B97F4A7C15ull;
    uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A uniform number in [0, 1), on a grid of 2^-53.
  double NextUnit() { return static_cast<double>(NextBits() >> 11) * 0x1.0p-53; }

 private:
  uint64_t state_;
};

}  // namespace platform::ads
