// Every rotating hazard against its own clock: per rendered frame (follows the frame rate, ignores
// the time scale), per second of scaled game time, or per physics step. Each turns about its own
// axes, on top of the rotation it was placed with.
#include <cmath>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

#include "game/hazards/HazardTestWorld.h"
#include "game/hazards/Rotator.h"

namespace {

using platform::Euler;
using platform::Quat;
using platform::Vec3;
using testing_support::DegreesApart;
using testing_support::HazardTestWorld;

// The placed rotation of every hazard here: turning about the world's axes instead of the object's
// own would land somewhere else.
const Vec3 kPlaced{30.0f, 40.0f, 50.0f};

// A pendulum's turn from its rest rotation after `seconds` of swing: the normalised blend of +a and
// -a about one axis with weight w on -a has the angle 2 atan((1 - 2w) tan(a / 2)), and here
// 1 - 2w = -cos(speed * seconds).
float SwingDegrees(double amplitude, double speed, double seconds) {
  const double halfA = amplitude / 2.0 * std::numbers::pi / 180.0;
  return static_cast<float>(-2.0 * std::atan(std::cos(speed * seconds) * std::tan(halfA)) * 180.0 / std::numbers::pi);
}

struct ClockCase {
  const char* label;
  std::string component;  // the component's JSON
  double fps;
  float timeScale;
  double seconds;
  Vec3 turned;  // Euler degrees about the object's own axes, on top of kPlaced
};

void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.label; }

class HazardClock : public ::testing::TestWithParam<ClockCase> {};

TEST_P(HazardClock, TurnsByItsClock) {
  const ClockCase& c = GetParam();
  HazardTestWorld w;
  platform::GameObject& o = w.LoadObjects(R"({"id": "hazard", "rotation": [30, 40, 50], "components": [)" +
                                              c.component + "]}",
                                          "hazard");
  w.Run(c.seconds, c.fps, c.timeScale);
  const Quat expected = Euler(kPlaced) * Euler(c.turned);
  EXPECT_LT(DegreesApart(o.transform().LocalRotation(), expected), 0.01)
      << "turned " << DegreesApart(Euler(kPlaced), o.transform().LocalRotation()) << " degrees";
}

const std::string kFan = R"({"type": "rotate_Fan", "speed": 1})";
const std::string kBottles = R"({"type": "rotate_bottles", "speed": 1.5})";
const std::string kBox = R"({"type": "rotation_Box"})";
const std::string kPole = R"({"type": "RotatePoleSpikes", "speed": 3})";
const std::string kBall = R"({"type": "RotateSpikeBallPole"})";
const std::string kRotator = R"({"type": "Rotator", "rotationSpeed": 2, "rotate": true})";
const std::string kRotatorOff = R"({"type": "Rotator", "rotationSpeed": 45, "rotate": false})";
const std::string kPendulum = R"({"type": "Pendulem"})";
std::string FanAbout(int axis) {
  return R"({"type": "FanRotate", "speed": 2, "RotateAxis": )" + std::to_string(axis) + "}";
}
std::string Kunai(const char* field, float degreesPerSecond) {
  return std::string(R"({"type": "KunaiRotation", ")") + field + R"(": )" + std::to_string(degreesPerSecond) + "}";
}

INSTANTIATE_TEST_SUITE_P(
    EveryHazard, HazardClock,
    ::testing::Values(
        // Per frame: twice the frame rate turns twice as far, and a paused game does not stop them.
        ClockCase{"fan_30fps", kFan, 30, 1, 1.0, {0, 30, 0}},
        ClockCase{"fan_60fps", kFan, 60, 1, 1.0, {0, 60, 0}},
        ClockCase{"fan_paused", kFan, 60, 0, 1.0, {0, 60, 0}},
        ClockCase{"bottles_30fps", kBottles, 30, 1, 1.0, {0, 0, 45}},
        ClockCase{"bottles_paused", kBottles, 60, 0, 1.0, {0, 0, 90}},
        ClockCase{"box_30fps", kBox, 30, 1, 1.0, {0, 150, 0}},
        ClockCase{"box_paused", kBox, 60, 0, 1.0, {0, 300, 0}},
        ClockCase{"pole_30fps", kPole, 30, 1, 1.0, {0, 0, 90}},
        ClockCase{"pole_paused", kPole, 60, 0, 1.0, {0, 0, 180}},
        ClockCase{"fanrotate_x_30fps", FanAbout(0), 30, 1, 1.0, {60, 0, 0}},
        ClockCase{"fanrotate_y_60fps", FanAbout(1), 60, 1, 1.0, {0, 120, 0}},
        ClockCase{"fanrotate_z_paused", FanAbout(2), 30, 0, 1.0, {0, 0, 60}},
        ClockCase{"fanrotate_unknown_axis_is_x", FanAbout(7), 60, 1, 1.0, {120, 0, 0}},
        ClockCase{"fanrotate_negative_axis_is_x", FanAbout(-1), 30, 1, 1.0, {60, 0, 0}},
        // Per second of game time: the same at any frame rate, slowed by the time scale, still at 0.
        ClockCase{"ball_30fps", kBall, 30, 1, 1.0, {0, 0, 200}},
        ClockCase{"ball_60fps", kBall, 60, 1, 1.0, {0, 0, 200}},
        ClockCase{"ball_half_speed", kBall, 60, 0.5f, 1.0, {0, 0, 100}},
        ClockCase{"ball_paused", kBall, 30, 0, 1.0, {0, 0, 0}},
        ClockCase{"kunai_x_30fps", Kunai("xSpeed", 90), 30, 1, 1.0, {90, 0, 0}},
        ClockCase{"kunai_y_60fps", Kunai("ySpeed", 45), 60, 1, 1.0, {0, 45, 0}},
        ClockCase{"kunai_z_backwards_half_speed", Kunai("zSpeed", -120), 30, 0.5f, 1.0, {0, 0, -60}},
        ClockCase{"kunai_paused", Kunai("zSpeed", 90), 60, 0, 1.0, {0, 0, 0}},
        // Per physics step (50 a second of game time): the same at any frame rate, still at 0.
        ClockCase{"rotator_30fps", kRotator, 30, 1, 1.0, {0, 0, 100}},
        ClockCase{"rotator_60fps", kRotator, 60, 1, 1.0, {0, 0, 100}},
        ClockCase{"rotator_half_speed", kRotator, 60, 0.5f, 1.0, {0, 0, 50}},
        ClockCase{"rotator_paused", kRotator, 30, 0, 1.0, {0, 0, 0}},
        ClockCase{"rotator_off_30fps", kRotatorOff, 30, 1, 1.0, {0, 0, 0}},
        ClockCase{"rotator_off_60fps", kRotatorOff, 60, 1, 1.0, {0, 0, 0}},
        ClockCase{"pendulum_30fps", kPendulum, 30, 1, 1.0, {0, 0, SwingDegrees(90, 2, 1.0)}},
        ClockCase{"pendulum_60fps", kPendulum, 60, 1, 1.0, {0, 0, SwingDegrees(90, 2, 1.0)}},
        ClockCase{"pendulum_half_speed", kPendulum, 60, 0.5f, 2.0, {0, 0, SwingDegrees(90, 2, 1.0)}},
        ClockCase{"pendulum_paused", kPendulum, 60, 0, 1.0, {0, 0, 0}}),
    [](const ::testing::TestParamInfo<ClockCase>& info) { return std::string(info.param.label); });

TEST(Rotator, TurnsOnlyWhileRotateIsOn) {
  HazardTestWorld w;
  platform::GameObject& o =
      w.LoadObjects(R"({"id": "r", "components": [{"type": "Rotator", "rotationSpeed": 3}]})", "r");
  auto* rotator = o.GetComponent<game::Rotator>();
  EXPECT_FALSE(rotator->rotate);  // off unless the scene turns it on
  w.Run(0.5, 60);
  EXPECT_LT(DegreesApart(o.transform().LocalRotation(), Quat(1, 0, 0, 0)), 1e-4);

  rotator->rotate = true;
  w.Run(0.5, 60);  // 25 steps
  EXPECT_LT(DegreesApart(o.transform().LocalRotation(), Euler({0, 0, 75})), 0.01);
  rotator->rotate = false;
  w.Run(0.5, 60);
  EXPECT_LT(DegreesApart(o.transform().LocalRotation(), Euler({0, 0, 75})), 0.01);
}

TEST(KunaiRotation, OneFramesTurnIsZThenXThenYAboutItsOwnAxes) {
  HazardTestWorld w;
  platform::GameObject& o = w.LoadObjects(
      R"({"id": "k", "rotation": [30, 40, 50],
          "components": [{"type": "KunaiRotation", "xSpeed": 500, "ySpeed": 1000, "zSpeed": 1500}]})",
      "k");
  w.Run(0.02, 50);  // one frame of 0.02 s: 10, 20 and 30 degrees
  const auto about = [](float degrees, Vec3 axis) { return glm::angleAxis(glm::radians(degrees), axis); };
  const Quat expected = Euler(kPlaced) * about(20, platform::kUp) * about(10, platform::kRight) *
                        about(30, platform::kForward);
  EXPECT_LT(DegreesApart(o.transform().LocalRotation(), expected), 0.01);
}

TEST(RotatingHazards, StayPureRotationsThroughALongLevel) {
  HazardTestWorld w;
  platform::GameObject& o = w.LoadObjects(R"({"id": "fan", "components": [{"type": "rotate_Fan", "speed": 0.37}]})", "fan");
  // Five and a half minutes at 60 fps: left alone, the rounding in each frame's product grows the
  // quaternion (and the drawn mesh with it) by about 0.05 percent, and more the longer it runs.
  w.Frames(20000, 1.0 / 60.0);
  EXPECT_NEAR(glm::length(o.transform().LocalRotation()), 1.0f, 1e-5f);
  EXPECT_LT(DegreesApart(o.transform().LocalRotation(), Euler({0, std::fmod(20000 * 0.37f, 360.0f), 0})), 0.5);
}

}  // namespace
