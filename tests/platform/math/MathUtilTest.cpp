// The engine's math conventions: Euler order, directions, move-towards and approximate equality.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/math/MathUtil.h"

namespace platform {
namespace {

// Compares each component on its own with an absolute tolerance, which absorbs the rounding of the
// trigonometry.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Where forward and up end up fixes the whole rotation, so two vectors per case are enough. The
// mixed cases pin the order roll, pitch, yaw. For {90, 90, 0}, pitch turns forward to down and yaw
// leaves it there; with yaw first, forward would go to the right and pitch would not move it.
TEST(MathUtilTest, EulerTurnsForwardAsTheGameExpects) {
  struct Case {
    Vec3 euler;
    Vec3 forward;  // where +Z ends up
    Vec3 up;       // where +Y ends up
  };
  const Case cases[] = {
      {{0, 0, 0}, kForward, kUp},
      {{0, 90, 0}, kRight, kUp},               // yaw right
      {{0, -90, 0}, -kRight, kUp},
      {{0, 180, 0}, -kForward, kUp},
      {{90, 0, 0}, -kUp, kForward},            // pitch down
      {{-90, 0, 0}, kUp, -kForward},
      {{0, 0, 90}, kForward, -kRight},         // roll about forward
      {{90, 90, 0}, -kUp, kRight},             // yaw applied after pitch
      {{0, 90, 90}, kRight, kForward},         // roll applied first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "euler " << c.euler.x << " " << c.euler.y << " " << c.euler.z);
    const Quat q = Euler(c.euler);
    ExpectNear(q * kForward, c.forward);
    ExpectNear(q * kUp, c.up);
  }
}

// Angles are compared as turns, not as numbers: -30 has to come back within 0 to 360, as 330, and
// DeltaAngle counts the two as equal. Every pitch here stays strictly between -90 and 90, where
// yaw and roll are still separate turns.
TEST(MathUtilTest, EulerAnglesInvertsEuler) {
  const Vec3 cases[] = {{0, 0, 0},    {10, 20, 30},  {-30, 45, 0},  {80, -170, 10}, {0, 359, 0},
                        {45, 0, 180}, {-89, 90, -90}, {30, 200, 300}, {5, 5, 5}};
  for (const Vec3& e : cases) {
    SCOPED_TRACE(testing::Message() << "euler " << e.x << " " << e.y << " " << e.z);
    const Vec3 back = EulerAngles(Euler(e));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
      EXPECT_NEAR(DeltaAngle(back[i], e[i]), 0.0f, 1e-3f) << "axis " << i;
    }
  }
}

// Compares rotations instead of angles, since {90, 30, 40} may come back with another yaw and
// roll. A pitch of 270 is the same as -90.
TEST(MathUtilTest, EulerAnglesAtStraightUpOrDownStillGiveTheSameRotation) {
  // Looking straight up or down, yaw and roll are one turn; any split of it must rebuild the rotation.
  const Vec3 cases[] = {{90, 30, 0}, {90, 30, 40}, {-90, 120, 15}, {270, 10, 0}};
  for (const Vec3& e : cases) {
    SCOPED_TRACE(testing::Message() << "euler " << e.x << " " << e.y << " " << e.z);
    const Quat q = Euler(e);
    EXPECT_NEAR(Angle(Euler(EulerAngles(q)), q), 0.0f, 0.05f);
  }
}

TEST(MathUtilTest, MoveTowardsNeverOvershoots) {
  struct Case {
    float current, target, maxDelta, expected;
  };
  // Covers a step that falls short, lands exactly or would go past, both directions, a target
  // already reached, and a zero step that stays put.
  const Case cases[] = {
      {0, 10, 3, 3}, {0, 10, 10, 10}, {0, 10, 25, 10}, {10, 0, 4, 6}, {-2, -5, 1, -3}, {5, 5, 1, 5}, {1, 2, 0, 1},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(MoveTowards(c.current, c.target, c.maxDelta), c.expected)
        << c.current << " -> " << c.target << " by " << c.maxDelta;

  Vec3 p{0, 0, 0};
  const Vec3 goal{3, 4, 0};
  // The goal is 5 away, so steps of 1 need five rounds, or one more if rounding leaves a
  // remainder. The rounds left over check that the point stays there.
  for (int i = 0; i < 7; ++i) {
    const Vec3 next = MoveTowards(p, goal, 1.0f);
    EXPECT_LE(glm::length(next - p), 1.0f + 1e-5f);
    EXPECT_LE(glm::length(goal - next), glm::length(goal - p));
    p = next;
  }
  // Exact equality, so the last step has to land on the goal itself and not merely close to it.
  EXPECT_EQ(p, goal) << "arrives exactly and stays";
  EXPECT_EQ(MoveTowards(goal, goal, 1.0f), goal);
}

TEST(MathUtilTest, Approximately) {
  struct Case {
    float a, b;
    bool same;
  };
  // The tolerance grows with the size of the values but does not shrink to nothing at zero: 0.5
  // apart is equal at a million, while 1e-5 already differs from 0.
  const Case cases[] = {
      {1.0f, 1.0f, true},           {1.0f, 1.0f + 1e-7f, true},  {0.0f, 1e-7f, true},
      {0.0f, 1e-5f, false},         {1.0f, 1.001f, false},       {1e6f, 1e6f + 0.5f, true},
      {1e6f, 1e6f + 2.0f, false},   {-1.0f, 1.0f, false},        {0.1f + 0.2f, 0.3f, true},
  };
  for (const Case& c : cases) EXPECT_EQ(Approximately(c.a, c.b), c.same) << c.a << " vs " << c.b;
}

TEST(MathUtilTest, LookRotationFacesTheDirection) {
  ExpectNear(LookRotation({1, 0, 0}) * kForward, kRight);
  // The direction need not have length 1.
  ExpectNear(LookRotation({0, 0, -5}) * kForward, -kForward);
  // Down is parallel to the up axis, which then cannot settle the roll, so only the forward
  // direction is checked.
  ExpectNear(LookRotation({0, -1, 0}) * kForward, -kUp);  // straight down still gives a rotation
  // A zero vector has no direction and gives the identity, with w as the first component.
  EXPECT_EQ(LookRotation({0, 0, 0}), Quat(1, 0, 0, 0));
}

TEST(MathUtilTest, AnglesAndInterpolation) {
  EXPECT_NEAR(Angle(Euler({0, 90, 0}), Quat(1, 0, 0, 0)), 90.0f, 1e-3f);
  EXPECT_NEAR(Angle(Vec3{1, 0, 0}, Vec3{0, 0, 1}), 90.0f, 1e-4f);
  // A zero vector gives exactly 0, not NaN.
  EXPECT_EQ(Angle(Vec3{0, 0, 0}, Vec3{0, 0, 1}), 0.0f);
  // The short way round crosses 0: from 350 to 10 is +20, not -340, and the sign flips when the
  // two are swapped.
  EXPECT_FLOAT_EQ(DeltaAngle(350.0f, 10.0f), 20.0f);
  EXPECT_FLOAT_EQ(DeltaAngle(10.0f, 350.0f), -20.0f);
  EXPECT_FLOAT_EQ(Lerp(0.0f, 10.0f, 1.5f), 10.0f) << "t is clamped";
  // Of a 90 degree turn only 30 are allowed, so the result lies 30 degrees from the start.
  EXPECT_NEAR(Angle(RotateTowards(Quat(1, 0, 0, 0), Euler({0, 90, 0}), 30.0f), Quat(1, 0, 0, 0)), 30.0f, 1e-2f);
}

}  // namespace
}  // namespace platform
