// The pendulum: its two extremes from the placed world rotation, a swing on the physics clock that
// starts at -angle1, passes the rest rotation and reaches +angle1 after pi / speed seconds, and the
// restart that scene events call.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

#include "game/hazards/HazardTestWorld.h"
#include "game/hazards/Pendulem.h"

namespace {

using game::Pendulem;
using platform::Euler;
using platform::Quat;
using platform::Vec3;
using testing_support::DegreesApart;
using testing_support::HazardTestWorld;

std::string PendulumAt(Vec3 placed, const std::string& extra = "") {
  return R"({"id": "pendulum", "rotation": [)" + std::to_string(placed.x) + ", " + std::to_string(placed.y) + ", " +
         std::to_string(placed.z) + R"(], "components": [{"type": "Pendulem")" + extra + "}]}";
}

// The swing's angle from the rest rotation `rest`, about the rest rotation's own Z axis, in (-180, 180].
float SwingFrom(Quat rest, Quat now) {
  const Quat d = glm::conjugate(rest) * now;
  return platform::DeltaAngle(0.0f, 2.0f * glm::degrees(std::atan2(d.z, d.w)));
}

struct ExtremesCase {
  const char* label;
  Vec3 placed;  // world Euler degrees
  double fps;
  float plusZ;   // Euler Z of start1 (+angle1), as wrapped into [-180, 180]
  float minusZ;  // Euler Z of end1 (-angle1)
};

void PrintTo(const ExtremesCase& c, std::ostream* os) { *os << c.label; }

class PendulumExtremes : public ::testing::TestWithParam<ExtremesCase> {};

TEST_P(PendulumExtremes, SwingsNinetyEachSideThroughTheRestRotation) {
  const ExtremesCase& c = GetParam();
  HazardTestWorld w;
  platform::GameObject& o = w.LoadObjects(PendulumAt(c.placed), "pendulum");
  const Quat rest = Euler(c.placed);
  w.Run(1.0 / c.fps, c.fps);
  const auto* pendulum = o.GetComponent<Pendulem>();
  EXPECT_LT(DegreesApart(pendulum->start1, Euler({c.placed.x, c.placed.y, c.plusZ})), 0.01);
  EXPECT_LT(DegreesApart(pendulum->end1, Euler({c.placed.x, c.placed.y, c.minusZ})), 0.01);

  // One whole period with the default speed of 2 radians a second.
  float least = 0.0f;
  float most = 0.0f;
  double mostAt = 0.0;
  const int frames = static_cast<int>(std::lround(std::numbers::pi * c.fps));
  for (int frame = 2; frame <= frames; ++frame) {
    w.Run(1.0 / c.fps, c.fps);
    const float swing = SwingFrom(rest, o.transform().Rotation());
    // Never the far way round, upside down.
    ASSERT_LE(std::abs(swing), 90.5f) << "frame " << frame;
    least = std::min(least, swing);
    if (swing > most) {
      most = swing;
      mostAt = frame / c.fps;
    }
  }
  EXPECT_NEAR(least, -90.0f, 0.5f);
  EXPECT_NEAR(most, 90.0f, 0.5f);
  EXPECT_NEAR(mostAt, std::numbers::pi / 2.0, 0.05);
  EXPECT_NEAR(pendulum->start_time, static_cast<float>(w.world().time().time), 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    Pendulum, PendulumExtremes,
    ::testing::Values(ExtremesCase{"z0_30fps", {0, 0, 0}, 30, 90, -90},
                      ExtremesCase{"z0_60fps", {0, 0, 0}, 60, 90, -90},
                      ExtremesCase{"z350_30fps", {0, 0, 350}, 30, 80, -100},
                      ExtremesCase{"z350_60fps", {0, 0, 350}, 60, 80, -100},
                      // Only the +90 side wraps round: the swing must still hang down through 180.
                      ExtremesCase{"z180_60fps", {0, 0, 180}, 60, -90, 90},
                      ExtremesCase{"tilted_z350_60fps", {20, 30, 350}, 60, 80, -100}),
    [](const ::testing::TestParamInfo<ExtremesCase>& info) { return std::string(info.param.label); });

class PendulumPeriod : public ::testing::TestWithParam<double> {};

TEST_P(PendulumPeriod, ReachesEachExtremeOnTime) {
  const double fps = GetParam();
  HazardTestWorld w;
  // A speed of pi makes the period 2 s: rest at 0.5 s, +90 at 1 s, rest at 1.5 s, -90 again at 2 s.
  platform::GameObject& o = w.LoadObjects(PendulumAt({0, 0, 350}, R"(, "speed": 3.14159265)"), "pendulum");
  struct Checkpoint {
    double at;
    float z;
  };
  double now = 0.0;
  for (const Checkpoint& point : {Checkpoint{0.5, 350}, Checkpoint{1.0, 80}, Checkpoint{1.5, 350},
                                  Checkpoint{2.0, -100}, Checkpoint{3.0, 80}}) {
    w.Run(point.at - now, fps);
    now = point.at;
    EXPECT_LT(DegreesApart(o.transform().Rotation(), Euler({0, 0, point.z})), 0.05) << "at " << point.at << " s";
  }
  EXPECT_NEAR(o.GetComponent<Pendulem>()->start_time, 3.0f, 1e-4f);  // 150 steps of 0.02 s
}

INSTANTIATE_TEST_SUITE_P(Pendulum, PendulumPeriod, ::testing::Values(30.0, 60.0),
                         [](const ::testing::TestParamInfo<double>& info) {
                           return std::to_string(static_cast<int>(info.param)) + "fps";
                         });

TEST(Pendulem, StarttimerPutsItBackAtTheMinusExtremeOnTheNextStep) {
  HazardTestWorld w;
  platform::GameObject& o = w.LoadObjects(PendulumAt({0, 0, 0}, R"(, "speed": 3.14159265)"), "pendulum");
  w.Run(1.0, 50);  // at +90
  auto* pendulum = o.GetComponent<Pendulem>();
  const platform::OperationInfo* restart = pendulum->Type().FindOperation("starttimer");
  ASSERT_NE(restart, nullptr);
  restart->call(pendulum, platform::OpArg{});
  EXPECT_EQ(pendulum->start_time, 0.0f);
  // The rotation waits for the next physics step.
  EXPECT_LT(DegreesApart(o.transform().Rotation(), Euler({0, 0, 90})), 0.05);
  w.Run(0.02, 50);  // one step
  EXPECT_NEAR(SwingFrom(Quat(1, 0, 0, 0), o.transform().Rotation()), -90.0f, 0.2f);
}

TEST(Pendulem, StandsAtItsPlacedRotationWhilePaused) {
  HazardTestWorld w;
  platform::GameObject& o = w.LoadObjects(PendulumAt({0, 0, 350}), "pendulum");
  w.Run(2.0, 60, 0.0f);
  EXPECT_LT(DegreesApart(o.transform().Rotation(), Euler({0, 0, 350})), 1e-3);
  EXPECT_EQ(o.GetComponent<Pendulem>()->start_time, 0.0f);
  // Unpaused, the swing starts from its beginning at -90.
  w.Run(0.02, 50, 1.0f);
  EXPECT_NEAR(SwingFrom(Euler({0, 0, 350}), o.transform().Rotation()), -90.0f, 0.5f);
}

}  // namespace
