// The frame-rate overlay: smoothing on the scaled frame time, the label's rectangle and style, and
// its text.
#include <cmath>

#include <gtest/gtest.h>

#include "game/GameTestWorld.h"
#include "game/diagnostics/fpsDisplay.h"
#include "platform/core/Screen.h"
#include "platform/presentation/Gui.h"

namespace {

// Seconds become milliseconds with one decimal, and the reciprocal is rounded to whole frames:
// 1/60 s gives 16.7 ms and 60 fps. Zero must print as Infinity instead of failing.
TEST(fpsDisplayText, FormatsMillisecondsAndFramesPerSecond) {
  struct Case {
    float smoothed;
    const char* text;
  } cases[] = {
      {1.0f / 60.0f, "16.7 ms (60 fps)"},
      {0.02f, "20.0 ms (50 fps)"},
      {0.1f, "100.0 ms (10 fps)"},
      {0.0f, "0.0 ms (Infinity fps)"},
  };
  for (const Case& c : cases) EXPECT_EQ(game::fpsDisplay::Format(c.smoothed), c.text) << c.smoothed;
}

class fpsDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Screen::SetSize(1920, 1080);
    world_.Load(R"({"objects":[{"id":"fps","components":[{"type":"fpsDisplay"}]}]})");
    fps_ = world_.Get<game::fpsDisplay>("fps");
    ASSERT_NE(fps_, nullptr);
  }
  testing_support::GameTestWorld world_;
  game::fpsDisplay* fps_ = nullptr;
};

// Starting from zero, each frame closes a tenth of the gap to the frame time, which gives dt * (1
// - 0.9^n) after n frames. The first frame therefore reads about 1.7 ms, and by frame 120 the
// remaining gap is a few millionths of dt.
TEST_F(fpsDisplayTest, SmoothedValueFollowsTheExponentialAverage) {
  const double dt = 1.0 / 60.0;
  world_.Frames(1, dt);  // the first frame: creation and the first smoothing step
  for (int n = 2; n <= 120; ++n) {
    world_.Frames(1, dt);
    const double expected = dt * (1.0 - std::pow(0.9, n));
    ASSERT_NEAR(fps_->deltaTime, expected, 1e-6) << n;
  }
  EXPECT_EQ(game::fpsDisplay::Format(fps_->deltaTime), "16.7 ms (60 fps)");
}

// The average is fed scaled time. At scale 0 a frame adds nothing, so the figure drops to 0.9 of
// its value; at 0.5 it settles at half the real frame time, about 8.3 ms.
TEST_F(fpsDisplayTest, AtTimeScaleZeroTheFigureDecaysTowardsZero) {
  world_.Frames(60);
  const float before = fps_->deltaTime;
  platform::Time::SetTimeScale(0.0f);
  world_.Frames(1);
  EXPECT_NEAR(fps_->deltaTime, before * 0.9f, 1e-7f);
  platform::Time::SetTimeScale(0.5f);
  world_.Frames(400);
  EXPECT_NEAR(fps_->deltaTime, 0.5f / 60.0f, 1e-5f);
}

TEST_F(fpsDisplayTest, DrawsOneWhiteUpperLeftLabelSizedByTheScreenHeight) {
  world_.Frames(1);
  // Starts an empty command list, so that the count below covers this one direct call to OnGUI.
  platform::GUI::BeginFrame();
  fps_->OnGUI();
  const auto& commands = platform::GUI::Commands();
  ASSERT_EQ(commands.size(), 1u);
  const auto& c = commands[0];
  EXPECT_EQ(c.rect.x, 0.0f);
  EXPECT_EQ(c.rect.y, 0.0f);
  EXPECT_EQ(c.rect.width, 1920.0f);
  EXPECT_EQ(c.rect.height, 21.0f);  // 2 * 1080 / 100 in integers
  // A tenth of the 1080 screen height.
  EXPECT_EQ(c.style.fontSize, 108);
  EXPECT_EQ(c.style.alignment, platform::TextAnchor::UpperLeft);
  EXPECT_EQ(c.style.normal.textColor, platform::Vec4(1, 1, 1, 1));
  EXPECT_EQ(std::string(c.Text()), game::fpsDisplay::Format(fps_->deltaTime));
}

}  // namespace
