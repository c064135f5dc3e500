// The seeded random source: repeatable, and within the documented bounds.
#include <climits>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Random.h"

namespace platform {
namespace {

// Random keeps one state shared by all its callers. Seeding here makes the result depend on seed
// and n alone, whatever was drawn before.
std::vector<int> Draw(std::uint64_t seed, int n) {
  Random::InitState(seed);
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(Random::Range(0, 1000000));
  return out;
}

TEST(RandomTest, SameSeedSameSequence) {
  EXPECT_EQ(Draw(42, 200), Draw(42, 200));
  EXPECT_NE(Draw(42, 200), Draw(43, 200));
  Random::InitState(7);
  const float a = Random::Value();
  const Quat q = Random::Rotation();
  // The replay must make the same calls in the same order, since each draw moves the shared state
  // on.
  Random::InitState(7);
  EXPECT_EQ(Random::Value(), a);
  EXPECT_EQ(Random::Rotation(), q);
}

TEST(RandomTest, IntRangeExcludesItsUpperBound) {
  Random::InitState(1);
  std::set<int> seen;
  // With five possible values, 10000 draws make it practically certain that each one turns up.
  for (int i = 0; i < 10000; ++i) {
    const int v = Random::Range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    seen.insert(v);
  }
  EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
  EXPECT_EQ(Random::Range(5, 5), 5) << "an empty range gives its lower bound";
  EXPECT_EQ(Random::Range(5, 1), 5);
  // The span here is 4294967295, too wide for an int, so a width worked out in int would overflow.
  for (int i = 0; i < 1000; ++i) {
    const int wide = Random::Range(INT_MIN, INT_MAX);
    ASSERT_LT(wide, INT_MAX);
  }
}

TEST(RandomTest, FloatRangeStaysWithinBothBounds) {
  Random::InitState(2);
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 100000; ++i) {
    const float v = Random::Range(-1.5f, 2.5f);
    ASSERT_GE(v, -1.5f);
    ASSERT_LE(v, 2.5f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    const float u = Random::Value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
  }
  // Each tail is 0.01 wide, 1/400 of the range of 4, so about 250 of the 100000 draws should land
  // in it. Values bunched around the middle would fail here.
  EXPECT_LT(lo, -1.49f);
  EXPECT_GT(hi, 2.49f);
  EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
}

TEST(RandomTest, PointsAndRotationsAreWellFormed) {
  Random::InitState(3);
  for (int i = 0; i < 1000; ++i) {
    const Vec3 p = Random::InsideUnitSphere();
    ASSERT_LE(glm::dot(p, p), 1.0f);
    ASSERT_NEAR(glm::length(Random::Rotation()), 1.0f, 1e-5f);
  }
}

}  // namespace
}  // namespace platform
