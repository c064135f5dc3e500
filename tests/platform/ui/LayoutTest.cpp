// Screen rectangles of UI elements under a canvas, from a 16:9 reference to any screen shape.
#include <cmath>

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTypes.h"

namespace platform {
namespace {

// Every test measures the same scene, whose children each cover one layout case: a corner anchor,
// full stretch, stretch with a margin, default centring, scaling and nesting.
class LayoutTest : public ::testing::Test {
 protected:
  struct Registration {
    Registration() { RegisterUiTypes(TypeRegistry::Global()); }
  };
  // Declared before tw so that the UI types are registered by the time the scene is loaded.
  Registration registration_;
  testing_support::TestWorld tw;

  void SetUp() override {
    // The canvas gets no settings, so the expected numbers rest on its defaults. For stretched
    // elements size is added to the anchored span: inset is 1920 - 100 = 1820 wide.
    tw.Load(R"({"objects": [{"id": "canvas", "components": [{"type": "Canvas"}], "children": [
        {"id": "corner", "position": [-20, 20, 0], "components": [{"type": "RectTransform",
         "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "size": [200, 100]}]},
        {"id": "full", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
         "size": [0, 0]}]},
        {"id": "inset", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
         "size": [-100, -60]}]},
        {"id": "center", "components": [{"type": "RectTransform", "size": [300, 150]}]},
        {"id": "pulse", "scale": [2, 2, 1], "components": [{"type": "RectTransform", "size": [100, 50]}]},
        {"id": "panel", "position": [40, -40, 0], "components": [{"type": "RectTransform",
         "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "size": [400, 300]}],
         "children": [{"id": "icon", "components": [{"type": "RectTransform", "size": [100, 100]}]}]}]}]})");
  }

  ScreenRect Rect(const char* name, float w, float h) {
    GameObject* o = tw.Find(name);
    EXPECT_NE(o, nullptr) << name;
    // A missing name is recorded as a failure and yields an empty rectangle, so the test carries
    // on without dereferencing null.
    return o ? o->GetComponent<RectTransform>()->ScreenRectOn(w, h) : ScreenRect{};
  }
};

void ExpectRect(const ScreenRect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 0.01f);
  EXPECT_NEAR(r.y, y, 0.01f);
  EXPECT_NEAR(r.width, w, 0.01f);
  EXPECT_NEAR(r.height, h, 0.01f);
}

// The origin is at the bottom left with y upwards. The corner's right edge is 1920 - 20 = 1900, so
// x is 1900 - 200 = 1700. The panel's top is 1080 - 40 = 1040, so y is 1040 - 300 = 740. Pulse
// doubles to 200 by 100 about the centre (960, 540), giving (860, 490).
TEST_F(LayoutTest, ReferenceScreenGivesReferenceUnits) {
  ExpectRect(Rect("corner", 1920, 1080), 1700, 20, 200, 100);
  ExpectRect(Rect("full", 1920, 1080), 0, 0, 1920, 1080);
  ExpectRect(Rect("inset", 1920, 1080), 50, 30, 1820, 1020);
  ExpectRect(Rect("center", 1920, 1080), 810, 465, 300, 150);
  ExpectRect(Rect("pulse", 1920, 1080), 860, 490, 200, 100);
  ExpectRect(Rect("panel", 1920, 1080), 40, 740, 400, 300);
  ExpectRect(Rect("icon", 1920, 1080), 190, 840, 100, 100);  // centred in the panel
}

TEST_F(LayoutTest, SmallerScreenOfTheSameShapeScalesEverything) {
  // Width and height both shrink to two thirds, so the blend between them does not affect this
  // result.
  const float s = 720.0f / 1080.0f;
  ExpectRect(Rect("corner", 1280, 720), 1700 * s, 20 * s, 200 * s, 100 * s);
  ExpectRect(Rect("full", 1280, 720), 0, 0, 1280, 720);
  ExpectRect(Rect("panel", 1280, 720), 40 * s, 740 * s, 400 * s, 300 * s);
  ExpectRect(Rect("icon", 1280, 720), 190 * s, 840 * s, 100 * s, 100 * s);
}

TEST_F(LayoutTest, ElementsKeepToTheirEdgesOnAnyScreenShape) {
  struct Screen {
    float w, h;
  };
  // 16:9, 4:3 tablets, a tall phone in landscape, a phone in portrait.
  const Screen screens[] = {{1920, 1080}, {1280, 720}, {1024, 768}, {2048, 1536}, {2436, 1125}, {1080, 1920}};
  for (const Screen& sc : screens) {
    SCOPED_TRACE(testing::Message() << sc.w << "x" << sc.h);
    // This is the geometric mean of the two ratios. For 1024x768 they are 0.533 and 0.711, giving
    // about 0.616, so the corner's right edge is expected near 1024 - 12.3 = 1011.7.
    const float s = std::sqrt((sc.w / 1920.0f) * (sc.h / 1080.0f));  // halfway between width and height
    const ScreenRect corner = Rect("corner", sc.w, sc.h);
    EXPECT_NEAR(corner.x + corner.width, sc.w - 20 * s, 0.02f) << "right edge stays 20 units from the screen's";
    EXPECT_NEAR(corner.y, 20 * s, 0.02f);
    EXPECT_NEAR(corner.width / corner.height, 2.0f, 1e-4f) << "the shape is kept";
    ExpectRect(Rect("full", sc.w, sc.h), 0, 0, sc.w, sc.h);
    const ScreenRect panel = Rect("panel", sc.w, sc.h);
    EXPECT_NEAR(panel.x, 40 * s, 0.02f);
    EXPECT_NEAR(panel.y + panel.height, sc.h - 40 * s, 0.02f);
    // Only the middle is compared, since it stays at half the screen whatever the scale.
    const Vec2 mid = Rect("center", sc.w, sc.h).Center();
    EXPECT_NEAR(mid.x, sc.w / 2, 0.02f);
    EXPECT_NEAR(mid.y, sc.h / 2, 0.02f);
  }
}

TEST(CanvasTest, ScaleFactorFollowsWidthHeightOrBetween) {
  struct Case {
    float match, w, h, scale;
  };
  // Match 0 follows width and 1 follows height. At 3840x2160 both ratios are 2, so halfway gives 2
  // too, and 7 gives the same result as 1.
  const Case cases[] = {
      {0.0f, 1024, 768, 1024.0f / 1920}, {1.0f, 1024, 768, 768.0f / 1080},
      {0.5f, 3840, 2160, 2.0f},          {0.5f, 0, 768, 1.0f},  // a zero-sized screen gives a sound default
      {7.0f, 1024, 768, 768.0f / 1080},  // out of range reads as clamped
  };
  for (const Case& c : cases) {
    Canvas canvas;
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.ScaleFactor(c.w, c.h), c.scale, 1e-5f) << c.match << " " << c.w << "x" << c.h;
  }
}

TEST(ScreenRectTest, ContainsIsInclusiveOfItsEdges) {
  // Spans 10 to 110 across and 20 to 70 upwards, so the two accepted points are opposite corners
  // and the rejected ones lie 0.1 outside.
  const ScreenRect r{10, 20, 100, 50};
  EXPECT_TRUE(r.Contains(10, 20));
  EXPECT_TRUE(r.Contains(110, 70));
  EXPECT_FALSE(r.Contains(9.9f, 30));
  EXPECT_FALSE(r.Contains(50, 70.1f));
}

}  // namespace
}  // namespace platform
