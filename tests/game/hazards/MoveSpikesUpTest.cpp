// Spikes rising from where they were placed to world height 0.65 and sinking back, 2 units a second
// of game time, turning round at each end without a pause.
#include <string>

#include <gtest/gtest.h>

#include "game/hazards/HazardTestWorld.h"
#include "game/hazards/MoveSpikesUp.h"

namespace {

using game::MoveSpikesUp;
using platform::Vec3;
using testing_support::HazardTestWorld;

std::string SpikesAt(float y, const std::string& extra = "") {
  return R"({"id": "spikes", "position": [1.5, )" + std::to_string(y) +
         R"(, -2], "components": [{"type": "MoveSpikesUp")" + extra + "}]}";
}

TEST(MoveSpikesUp, TakesItsEndsFromWhereItWasPlacedOnItsFirstFrame) {
  HazardTestWorld w;
  // Whatever the scene wrote into the ends is replaced.
  platform::GameObject& o =
      w.LoadObjects(SpikesAt(0.2f, R"(, "to": [9, 9, 9], "back": [8, 8, 8], "check": true)"), "spikes");
  w.Run(1.0 / 60.0, 60);
  const auto* spikes = o.GetComponent<MoveSpikesUp>();
  EXPECT_EQ(spikes->back, Vec3(1.5f, 0.2f, -2.0f));
  EXPECT_EQ(spikes->to, Vec3(1.5f, 0.65f, -2.0f));
  EXPECT_FALSE(spikes->check);
}

struct TravelCase {
  const char* label;
  float placedY;
  double fps;
  float timeScale;
  double seconds;
  float expectedY;
  bool expectedCheck;
};

void PrintTo(const TravelCase& c, std::ostream* os) { *os << c.label; }

class SpikesTravel : public ::testing::TestWithParam<TravelCase> {};

TEST_P(SpikesTravel, MovesStraightBetweenItsEnds) {
  const TravelCase& c = GetParam();
  HazardTestWorld w;
  platform::GameObject& o = w.LoadObjects(SpikesAt(c.placedY), "spikes");
  w.Run(c.seconds, c.fps, c.timeScale);
  const Vec3 p = o.transform().Position();
  EXPECT_NEAR(p.y, c.expectedY, 1e-4f);
  EXPECT_EQ(p.x, 1.5f);
  EXPECT_EQ(p.z, -2.0f);
  EXPECT_EQ(o.GetComponent<MoveSpikesUp>()->check, c.expectedCheck);
}

// From 0 the climb is 0.65: 19.5 frames' travel at 60 fps, 9.75 at 30. The frame that arrives stops
// at the end, and the next one already heads back.
INSTANTIATE_TEST_SUITE_P(
    Spikes, SpikesTravel,
    ::testing::Values(TravelCase{"rising_60fps", 0.0f, 60, 1, 0.2, 0.4f, false},
                      TravelCase{"rising_30fps", 0.0f, 30, 1, 0.2, 0.4f, false},
                      // Top reached on frame 20 (60 fps) or 10 (30 fps), then a sixth of a second down.
                      TravelCase{"turned_at_top_60fps", 0.0f, 60, 1, 0.5, 0.65f - 1.0f / 3.0f, true},
                      TravelCase{"turned_at_top_30fps", 0.0f, 30, 1, 0.5, 0.65f - 1.0f / 3.0f, true},
                      // Back down on frame 40 (or 20), then rising again.
                      TravelCase{"turned_at_bottom_60fps", 0.0f, 60, 1, 0.9, 14.0f / 30.0f, false},
                      TravelCase{"turned_at_bottom_30fps", 0.0f, 30, 1, 0.9, 14.0f / 30.0f, false},
                      TravelCase{"half_speed", 0.0f, 60, 0.5f, 0.4, 0.4f, false},
                      // Placed above the top: the first leg goes down, 1.35 units; 0.65 reached on
                      // frame 21 at 30 fps, then three frames back up.
                      TravelCase{"placed_high_sinks_first", 2.0f, 60, 1, 0.25, 1.5f, false},
                      TravelCase{"placed_high_turns_at_065", 2.0f, 30, 1, 0.8, 0.65f + 3.0f / 15.0f, true},
                      TravelCase{"paused_60fps", 0.0f, 60, 0, 1.0, 0.0f, false},
                      TravelCase{"paused_30fps", 2.0f, 30, 0, 1.0, 2.0f, false}),
    [](const ::testing::TestParamInfo<TravelCase>& info) { return std::string(info.param.label); });

TEST(MoveSpikesUp, PlacedAtTheTopHeightTurnsRoundEveryFrameAndStaysPut) {
  HazardTestWorld w;
  platform::GameObject& o = w.LoadObjects(SpikesAt(0.65f), "spikes");
  const auto* spikes = o.GetComponent<MoveSpikesUp>();
  for (int frame = 1; frame <= 6; ++frame) {
    w.Run(1.0 / 60.0, 60);
    EXPECT_EQ(spikes->check, frame % 2 == 1) << "frame " << frame;
    EXPECT_EQ(o.transform().Position(), Vec3(1.5f, 0.65f, -2.0f)) << "frame " << frame;
  }
}

TEST(MoveSpikesUp, TheTopIsAWorldHeightUnderAMovedParent) {
  HazardTestWorld w;
  w.Load(R"({"objects": [{"id": "course", "position": [0, 1, 0], "children": [
      {"id": "spikes", "position": [0, -1, 0], "components": [{"type": "MoveSpikesUp"}]}]}]})");
  platform::GameObject* o = w.Find("spikes");
  ASSERT_NE(o, nullptr);
  w.Frames(20, 1.0 / 60.0);  // the climb from world height 0 ends on frame 20
  EXPECT_EQ(o->GetComponent<MoveSpikesUp>()->to, Vec3(0.0f, 0.65f, 0.0f));
  EXPECT_TRUE(o->GetComponent<MoveSpikesUp>()->check);
  EXPECT_NEAR(o->transform().Position().y, 0.65f, 1e-5f);
  EXPECT_NEAR(o->transform().LocalPosition().y, 0.65f - 1.0f, 1e-5f);
}

}  // namespace
