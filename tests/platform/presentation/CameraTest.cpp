// Projection figures: screen points in pixels from the bottom-left, viewport points as fractions of
// the screen, depth in front of the camera (negative behind it).
#include <cmath>

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/core/Screen.h"
#include "platform/presentation/Camera.h"
#include "platform/presentation/PresentationTypes.h"

namespace {

// Gives each test a 1920x1080 screen and a freshly loaded scene with one camera at the origin,
// looking along +Z with a 60 degree field of view.
class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::RegisterPresentationTypes(platform::TypeRegistry::Global());
    // The screen size is static and outlives a test, so it is set afresh here rather than taken as
    // left.
    platform::Screen::SetSize(1920, 1080);
    world_.Load(R"({"objects":[{"id":"cam","tag":"MainCamera","position":[0,0,0],
      "components":[{"type":"Camera","fieldOfView":60,"nearClipPlane":0.3,"farClipPlane":1000}]}]})");
    world_.Frames(1);
    cam_ = platform::Camera::main();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use cam_ without
    // checking it.
    ASSERT_NE(cam_, nullptr);
  }
  testing_support::TestWorld world_;
  // Belongs to the scene in world_; the fixture only borrows it.
  platform::Camera* cam_ = nullptr;
};

// A point on the view axis lands in the middle whatever its depth or the field of view: 1920 / 2 =
// 960 and 1080 / 2 = 540.
TEST_F(CameraTest, TheCentreOfViewIsTheScreenCentreAtItsDepth) {
  const platform::Vec3 s = cam_->WorldToScreenPoint({0, 0, 10});
  EXPECT_NEAR(s.x, 960.0f, 1e-3f);
  EXPECT_NEAR(s.y, 540.0f, 1e-3f);
  EXPECT_NEAR(s.z, 10.0f, 1e-4f);
  const platform::Vec3 v = cam_->WorldToViewportPoint({0, 0, 10});
  EXPECT_NEAR(v.x, 0.5f, 1e-6f);
  EXPECT_NEAR(v.y, 0.5f, 1e-6f);
}

TEST_F(CameraTest, EdgesOfTheFieldOfViewMapToTheScreenEdges) {
  // The field of view is the full vertical angle, so half of it, 30 degrees, gives tan(30) * 10 =
  // 5.77. The half width is that times the aspect ratio, 5.77 * 1920 / 1080 = 10.26.
  const float half = std::tan(30.0f * 3.14159265f / 180.0f) * 10.0f;  // half the view's height at depth 10
  struct Case {
    platform::Vec3 world;
    float vx, vy;
  } cases[] = {
      {{0, half, 10}, 0.5f, 1.0f},
      {{0, -half, 10}, 0.5f, 0.0f},
      {{half * 1920.0f / 1080.0f, 0, 10}, 1.0f, 0.5f},   // right is +X
      {{-half * 1920.0f / 1080.0f, 0, 10}, 0.0f, 0.5f},
  };
  for (const Case& c : cases) {
    const platform::Vec3 v = cam_->WorldToViewportPoint(c.world);
    EXPECT_NEAR(v.x, c.vx, 1e-4f);
    EXPECT_NEAR(v.y, c.vy, 1e-4f);
  }
}

TEST_F(CameraTest, DepthIsNegativeBehindTheCameraAndFollowsItsPose) {
  EXPECT_NEAR(cam_->WorldToViewportPoint({0, 0, -3}).z, -3.0f, 1e-4f);
  // Turned to face +X and moved: a point 5 m ahead is at the centre, depth 5.
  cam_->transform().SetLocalPosition({2, 1, 0});
  // A quarter turn about Y swings the view from +Z to +X. The point at x = 7 is then 7 - 2 = 5
  // ahead of the camera, at the same height.
  cam_->transform().SetEulerAngles({0, 90, 0});
  const platform::Vec3 v = cam_->WorldToViewportPoint({7, 1, 0});
  EXPECT_NEAR(v.x, 0.5f, 1e-4f);
  EXPECT_NEAR(v.y, 0.5f, 1e-4f);
  EXPECT_NEAR(v.z, 5.0f, 1e-4f);
  // The screen size is read at call time: the same point on a 1280x720 screen.
  platform::Screen::SetSize(1280, 720);
  const platform::Vec3 s = cam_->WorldToScreenPoint({7, 1, 0});
  EXPECT_NEAR(s.x, 640.0f, 1e-2f);
  EXPECT_NEAR(s.y, 360.0f, 1e-2f);
  // The checks above are not fatal, so this line is reached even when one fails and the smaller
  // size does not leak into later tests.
  platform::Screen::SetSize(1920, 1080);
}

// The limits themselves are refused: 0 and 180 degrees, a near plane of 0, and a far plane equal
// to the near one. The last case sets no near plane and so relies on the default being at least
// 0.1.
TEST_F(CameraTest, ValuesThatMakeNoProjectionAreRefusedAtLoad) {
  struct Case {
    const char* fields;
    const char* message;
  };
  const Case cases[] = {
      {R"("fieldOfView": 0)", "/fieldOfView: the field of view must be above 0 and below 180 degrees (Camera)"},
      {R"("fieldOfView": -30)", "/fieldOfView: the field of view must be above 0 and below 180 degrees (Camera)"},
      {R"("fieldOfView": 180)", "/fieldOfView: the field of view must be above 0 and below 180 degrees (Camera)"},
      {R"("nearClipPlane": 0)", "/nearClipPlane: the near clip plane must be above 0 (Camera)"},
      {R"("nearClipPlane": 5, "farClipPlane": 5)", "/farClipPlane: the far clip plane must lie beyond the near clip plane (Camera)"},
      {R"("farClipPlane": 0.1)", "/farClipPlane: the far clip plane must lie beyond the near clip plane (Camera)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    // The camera sits on a child object so that the reported path has to follow the nesting.
    const auto errors = world_.LoadErrors(std::string(R"({"objects":[{"children":[{"components":[{"type":"Camera",)") +
                                          c.fields + "}]}]}]}");
    // One bad value must give exactly one error. This is fatal because the next line reads
    // errors[0].
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], std::string("test-scene.json: /objects/0/children/0/components/0") + c.message);
  }
}

}  // namespace
