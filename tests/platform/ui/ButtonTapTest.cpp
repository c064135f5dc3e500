// A button acts only when the pointer that pressed it is released on it.
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiHitTest.h"
#include "platform/ui/UiTypes.h"

namespace platform {
namespace {

class Taps : public Component {
 public:
  int pause = 0;
  int fire = 0;
  void Pause() { ++pause; }
  void Fire() { ++fire; }
  static void Describe(TypeBuilder<Taps>& t) { t.Op<&Taps::Pause>("Pause").Op<&Taps::Fire>("Fire"); }
};

class ButtonTapTest : public ::testing::Test {
 protected:
  struct Registration {
    Registration() {
      RegisterUiTypes(TypeRegistry::Global());
      TypeRegistry::Global().Register<Taps>("Taps");
    }
  };
  Registration registration_;
  testing_support::TestWorld tw;

  // On the 1920 x 1080 reference screen: PAUSE in the top-right corner, a second button at the
  // bottom-right, and the open game (where an aiming drag begins) everywhere else.
  void SetUp() override {
    tw.Load(R"({"objects": [{"id": "taps", "components": [{"type": "Taps"}]},
        {"id": "hud", "components": [{"type": "Canvas"}], "children": [
          {"id": "pause", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
            "pivot": [1, 1], "size": [100, 100]}, {"type": "Image"},
            {"type": "Button", "onClick": [{"target": "taps", "component": "Taps", "operation": "Pause"}]}]},
          {"id": "fire", "components": [{"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0],
            "pivot": [1, 0], "size": [200, 200]}, {"type": "Image"},
            {"type": "Button", "onClick": [{"target": "taps", "component": "Taps", "operation": "Fire"}]}]}]}]})");
    taps = tw.Find("taps")->GetComponent<Taps>();
  }
  Taps* taps = nullptr;
};

struct Point {
  float x, y;
};
constexpr Point kPause{1870, 1030};
constexpr Point kPauseEdge{1825, 985};
constexpr Point kFire{1820, 100};
constexpr Point kGame{960, 540};

TEST_F(ButtonTapTest, OnlyAPressAndReleaseOnTheSameButtonActs) {
  struct Case {
    const char* what;
    Point down, up;
    int pause, fire;
  };
  const Case cases[] = {
      {"tap on PAUSE", kPause, kPause, 1, 0},
      {"press and release anywhere on PAUSE", kPause, kPauseEdge, 1, 0},
      {"aiming drag ending over PAUSE", kGame, kPause, 0, 0},
      {"press on PAUSE sliding off onto the game", kPause, kGame, 0, 0},
      {"press on fire released on PAUSE", kFire, kPause, 0, 0},
      {"press on PAUSE released on fire", kPause, kFire, 0, 0},
      {"tap on fire", kFire, kFire, 0, 1},
      {"tap on the open game", kGame, kGame, 0, 0},
  };
  for (const Case& c : cases) {
    ButtonTaps t;
    taps->pause = taps->fire = 0;
    t.PointerDown(tw.world(), 1, c.down.x, c.down.y, 1920, 1080);
    if (Button* b = t.PointerUp(tw.world(), 1, c.up.x, c.up.y, 1920, 1080)) b->Click();
    EXPECT_EQ(taps->pause, c.pause) << c.what;
    EXPECT_EQ(taps->fire, c.fire) << c.what;
  }
}

TEST_F(ButtonTapTest, EachPointerIsFollowedOnItsOwn) {
  ButtonTaps t;
  // The mouse aims from the middle while a finger taps PAUSE; then the mouse is let go over PAUSE.
  t.PointerDown(tw.world(), 0, kGame.x, kGame.y, 1920, 1080);
  t.PointerDown(tw.world(), 1, kPause.x, kPause.y, 1920, 1080);
  Button* finger = t.PointerUp(tw.world(), 1, kPause.x, kPause.y, 1920, 1080);
  ASSERT_NE(finger, nullptr);
  finger->Click();
  EXPECT_EQ(t.PointerUp(tw.world(), 0, kPause.x, kPause.y, 1920, 1080), nullptr);
  // A release with no press seen, and a second release of the same pointer, press nothing.
  EXPECT_EQ(t.PointerUp(tw.world(), 1, kPause.x, kPause.y, 1920, 1080), nullptr);
  EXPECT_EQ(t.PointerUp(tw.world(), 7, kPause.x, kPause.y, 1920, 1080), nullptr);
  EXPECT_EQ(taps->pause, 1);
}

TEST_F(ButtonTapTest, AButtonThatGoesAwayOrClosesDuringThePressActsNoMore) {
  ButtonTaps t;
  t.PointerDown(tw.world(), 1, kPause.x, kPause.y, 1920, 1080);
  tw.Find("pause")->GetComponent<Button>()->SetInteractable(false);
  EXPECT_EQ(t.PointerUp(tw.world(), 1, kPause.x, kPause.y, 1920, 1080), nullptr);

  tw.Find("pause")->GetComponent<Button>()->SetInteractable(true);
  t.PointerDown(tw.world(), 1, kPause.x, kPause.y, 1920, 1080);
  Destroy(tw.Find("pause"));
  tw.Frames(1);
  EXPECT_EQ(t.PointerUp(tw.world(), 1, kPause.x, kPause.y, 1920, 1080), nullptr);
  EXPECT_EQ(taps->pause, 0);
}

}  // namespace
}  // namespace platform
