// The enemy overlay: where bars and arrows go and which way arrows turn, allies left out, markers
// reused while nothing crosses the view border and swapped when something does.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "game/GameTestWorld.h"
#include "game/missions/EnemyDisplayManager.h"
#include "platform/core/Screen.h"
#include "platform/kits/CharacterRegistry.h"
#include "platform/kits/HealthBar.h"
#include "platform/presentation/Camera.h"
#include "platform/ui/RectTransform.h"

namespace {

using game::EnemyDisplayManager;
using testing_support::GameTestWorld;

// The camera at the origin looks along +Z with a 60-degree view; the player stands behind it.
constexpr const char* kScene = R"({"objects": [
  {"id": "cam", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 60}]},
  {"id": "player", "tag": "Player", "position": [0, 0, -1],
   "components": [{"type": "CharacterHealth"}, {"type": "CharacterActor", "side": 0}]},
  {"id": "ally", "position": [0, 0, 10], "components": [{"type": "CharacterHealth"}, {"type": "CharacterActor", "side": 0}]},
  {"id": "overlay", "components": [{"type": "EnemyDisplayManager", "HealthPrototype": "Bar",
    "ArrowPrototype": "Arrow", "Player": "player"}]}
]})";

// The fixture registers its templates before loading the scene, because enemies and markers are
// created from them by name. A test then places enemies, runs frames and reads the overlay's two
// maps: _bars for enemies in view, _away for those outside it.
class Overlay : public ::testing::Test {
 protected:
  void SetUp() override {
    // The screen size is static and outlives a test, so the pixel positions expected below hold
    // only if it is set here each time.
    platform::Screen::SetSize(1920, 1080);
    // The depth of 7, like the arrow's 3 below, differs from any enemy's depth, so a marker that
    // took its depth from the enemy would be noticed.
    w.content().AddTemplate("Bar", "templates/Bar.json", nlohmann::json::parse(R"({"object": {"name": "Bar",
      "position": [0, 0, 7], "components": [{"type": "HealthBar"}]}})"));
    w.content().AddTemplate("Arrow", "templates/Arrow.json", nlohmann::json::parse(R"({"object": {"name": "Arrow",
      "position": [0, 0, 3], "rotation": [10, 20, 0]}})"));
    // Head points at the feet keep the screen arithmetic of these cases plain.
    w.content().AddTemplate("Enemy", "templates/Enemy.json", nlohmann::json::parse(R"({"object": {"tag": "Enemy",
      "components": [{"type": "CharacterHealth"}, {"type": "CharacterActor", "side": 1, "headHeight": 0}]}})"));
    w.Load(kScene);
    overlay = w.Get<EnemyDisplayManager>("overlay");
  }
  // The enemy has no marker until a frame has run, so each test calls Frames before looking one
  // up.
  platform::GameObject* Enemy(platform::Vec3 at) {
    return w.world().Instantiate("Enemy", at, platform::Quat(1, 0, 0, 0));
  }
  // Finds the bar by the character its HealthBar targets, not by the map's key, so a bar aimed at
  // the wrong enemy is not found. Entries whose object is gone are skipped.
  platform::GameObject* BarOf(platform::GameObject* e) {
    for (auto& [key, m] : overlay->_bars)
      if (auto* o = m.object.Get(); o && o->GetComponent<platform::HealthBar>()->target.Get() == e) return o;
    return nullptr;
  }
  // Gives null for no arrow and also for several, so a test's null check is a check on the count
  // too.
  platform::GameObject* OnlyArrow() {
    return overlay->_away.size() == 1 ? overlay->_away.begin()->second.object.Get() : nullptr;
  }
  GameTestWorld w;
  // Owned by the world and valid only for the scene loaded in SetUp.
  EnemyDisplayManager* overlay = nullptr;
};

TEST_F(Overlay, AnEnemyAtTheCentreGetsABarATenthOfTheHeightAbove) {
  platform::GameObject* e = Enemy({0, 0, 10});
  w.Frames(1);
  // The ally stands at the very same point as the enemy, so its position cannot be what leaves it
  // out.
  ASSERT_EQ(overlay->_bars.size(), 1u);  // the ally has none
  EXPECT_TRUE(overlay->_away.empty());
  platform::GameObject* bar = BarOf(e);
  ASSERT_NE(bar, nullptr);
  // A point on the camera's axis is at (0.5, 0.5) of the view, which is (960, 540) in pixels. The
  // bar is then raised by 0.1 * 1080 = 108, to a height of 648.
  EXPECT_NEAR(bar->transform().Position().x, 960.0f, 0.01f);
  EXPECT_NEAR(bar->transform().Position().y, 540.0f + 108.0f, 0.01f);
  EXPECT_NEAR(bar->transform().Position().z, 7.0f, 1e-4f);  // depth kept
  EXPECT_EQ(bar->transform().Parent(), w.Find("overlay"));
}

TEST_F(Overlay, MarkersAreReusedWhileNothingCrossesTheBorder) {
  platform::GameObject* e = Enemy({0, 0, 10});
  w.Frames(1);
  platform::GameObject* bar = BarOf(e);
  // One unit sideways at a distance of 10 stays well inside the view, so the bar has to move
  // without being exchanged.
  e->transform().SetPosition({1, 0, 10});
  w.Frames(3);
  EXPECT_EQ(BarOf(e), bar);
  EXPECT_GT(bar->transform().Position().x, 960.0f);
}

TEST_F(Overlay, CrossingTheBorderSwapsBarForArrowInTheSameFrame) {
  platform::GameObject* e = Enemy({0, 0, 10});
  w.Frames(1);
  // A reference instead of a plain pointer, because the check after the swap accepts a bar that is
  // destroyed as well as one that is hidden.
  const platform::ObjectRef bar(BarOf(e));
  e->transform().SetPosition({0, 0, -3});  // straight behind the camera
  w.Frames(1);
  EXPECT_TRUE(overlay->_bars.empty());
  EXPECT_TRUE(!bar || !bar->ActiveInHierarchy());  // hidden, kept for the next enemy in view
  platform::GameObject* arrow = OnlyArrow();
  ASSERT_NE(arrow, nullptr);
  // Mirrored to the middle of the screen, pointing up; the local placement of the template is kept.
  EXPECT_NEAR(arrow->transform().Position().x, 960.0f, 0.5f);
  EXPECT_NEAR(arrow->transform().Position().y, 540.0f, 0.5f);
  EXPECT_NEAR(arrow->transform().Position().z, 3.0f, 1e-4f);
  // The middle of the screen lies at no side, so the angle is 0, as in the (0.5, 0.5) row of the
  // angle table.
  EXPECT_NEAR(arrow->transform().EulerAngles().z, 0.0f, 1e-3f);
}

TEST_F(Overlay, AMarkerLetGoServesTheNextEnemyWithoutANewCopy) {
  platform::GameObject* first = Enemy({0, 0, 10});
  w.Frames(1);
  platform::GameObject* bar = BarOf(first);
  ASSERT_NE(bar, nullptr);
  platform::CharacterRegistry::KillTagged("Enemy", -1);
  w.Frames(1);
  // Counted after the frame that drops the dead enemy's marker and before the second enemy exists,
  // so a newly made copy would raise the number.
  const std::size_t markers = w.Find("overlay")->transform().ChildCount();
  platform::GameObject* second = Enemy({1, 0, 10});
  w.Frames(1);
  EXPECT_EQ(BarOf(second), bar);
  EXPECT_TRUE(bar->ActiveInHierarchy());
  // A reused bar must be aimed at its new enemy, or it would go on showing the health of the dead
  // one.
  EXPECT_EQ(bar->GetComponent<platform::HealthBar>()->target.Get(), second);
  EXPECT_EQ(w.Find("overlay")->transform().ChildCount(), markers);  // no new marker
}

TEST_F(Overlay, ADeadEnemyLosesItsMarker) {
  platform::GameObject* e = Enemy({0, 0, 10});
  w.Frames(1);
  platform::CharacterRegistry::KillTagged("Enemy", -1);
  w.Frames(1);
  EXPECT_TRUE(overlay->_bars.empty());
  // Checking both maps rules out that the enemy merely changed from a bar to an arrow.
  EXPECT_TRUE(overlay->_away.empty());
  (void)e;
}

TEST_F(Overlay, WithoutACameraEveryArrowSitsInTheBottomLeftCorner) {
  w.Find("cam")->SetActive(false);
  Enemy({0, 0, 10});
  w.Frames(1);
  EXPECT_TRUE(overlay->_bars.empty());
  platform::GameObject* arrow = OnlyArrow();
  ASSERT_NE(arrow, nullptr);
  // With no camera the point counts as (0, 0), and clamping to 0.05 of each side puts the arrow at
  // (96, 54).
  EXPECT_NEAR(arrow->transform().Position().x, 0.05f * 1920.0f, 0.01f);
  EXPECT_NEAR(arrow->transform().Position().y, 0.05f * 1080.0f, 0.01f);
  // The angle comes from the point before clamping: (0, 0) gives 135, whereas at x = 0.05 the left
  // side no longer counts, as the last row of the angle table shows.
  EXPECT_NEAR(arrow->transform().EulerAngles().z, 135.0f, 1e-3f);
}

// The overlay as the mission HUD has it: the canvas's bottom-left corner on a 1920 x 1080 reference
// canvas, bars laid out by their RectTransform, the bar's point two metres above the enemy's feet.
constexpr const char* kCanvasScene = R"({"objects": [
  {"id": "cam", "tag": "MainCamera", "position": [0, 1.5, 0], "components": [{"type": "Camera", "fieldOfView": 60}]},
  {"id": "player", "components": [{"type": "CharacterHealth"}, {"type": "CharacterActor", "side": 0}]},
  {"id": "hud", "components": [{"type": "Canvas", "referenceWidth": 1920, "referenceHeight": 1080,
    "matchWidthOrHeight": 0.5}], "children": [
    {"id": "overlay", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
      "pivot": [0, 0], "size": [0, 0]}, {"type": "EnemyDisplayManager", "HealthPrototype": "Bar",
      "ArrowPrototype": "Arrow", "Player": "player", "Offset": [0.01, 0.02], "HeadHeight": 2}]}]}
]})";

// Replaces the base SetUp without calling it, so templates of the same names can carry
// RectTransforms. Enemies here leave headHeight unset, and the scene's HeadHeight of 2 sets the
// marker's point.
class CanvasOverlay : public Overlay {
 protected:
  void SetUp() override {
    w.content().AddTemplate("Bar", "templates/Bar.json", nlohmann::json::parse(R"({"object": {"name": "Bar",
      "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "size": [120, 16]},
                     {"type": "HealthBar"}]}})"));
    w.content().AddTemplate("Arrow", "templates/Arrow.json", nlohmann::json::parse(R"({"object": {"name": "Arrow",
      "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "size": [48, 64]}]}})"));
    w.content().AddTemplate("Enemy", "templates/Enemy.json", nlohmann::json::parse(R"({"object": {"tag": "Enemy",
      "components": [{"type": "CharacterHealth"}, {"type": "CharacterActor", "side": 1}]}})"));
    w.Load(kCanvasScene);
    overlay = w.Get<EnemyDisplayManager>("overlay");
  }
  // The tests below change the static screen size, so it is put back for whatever runs next.
  void TearDown() override { platform::Screen::SetSize(1920, 1080); }
};

TEST_F(CanvasOverlay, ABarIsCentredOverTheHeadAtEveryScreenSize) {
  struct Case {
    int width, height;
    platform::Vec3 enemy;
  };
  // Three sizes keep the reference shape, with scales of 1, 2/3 and 1/3. The other two do not:
  // 2400 x 1080 is 1.25 times the reference width but 1 times its height, so mixing up the two
  // ratios would show.
  const Case cases[] = {{1920, 1080, {0, 0, 10}}, {1280, 720, {3, 0, 20}}, {2400, 1080, {-4, 0, 12}},
                        {1024, 768, {2, 0, 30}}, {640, 360, {-1, 0, 8}}};
  for (const Case& c : cases) {
    platform::Screen::SetSize(c.width, c.height);
    platform::GameObject* e = Enemy(c.enemy);
    w.Frames(1);
    platform::GameObject* bar = BarOf(e);
    ASSERT_NE(bar, nullptr) << c.width << "x" << c.height;
    const auto wf = static_cast<float>(c.width);
    const auto hf = static_cast<float>(c.height);
    const platform::Vec3 v = platform::Camera::main()->WorldToViewportPoint(c.enemy + platform::Vec3{0, 2, 0});
    const platform::Vec2 centre = bar->GetComponent<platform::RectTransform>()->ScreenRectOn(wf, hf).Center();
    // Both parts of Offset are fractions of the screen height, the sideways one too. In the first
    // case x is 960 + 0.01 * 1080 = 970.8.
    EXPECT_NEAR(centre.x, v.x * wf + 0.01f * hf, 0.05f) << c.width << "x" << c.height;
    EXPECT_NEAR(centre.y, v.y * hf + 0.02f * hf, 0.05f) << c.width << "x" << c.height;
    platform::Destroy(e);
    // Lets the overlay notice that the enemy is gone before the next size is tried.
    w.Frames(1);
  }
}

TEST_F(CanvasOverlay, AnArrowSitsAtItsScreenPointOnASmallScreen) {
  platform::Screen::SetSize(1280, 720);
  Enemy({0, 0, -10});  // behind the camera: mirrored to the middle, then the bottom edge
  w.Frames(1);
  platform::GameObject* arrow = OnlyArrow();
  ASSERT_NE(arrow, nullptr);
  // The arrow goes by the same point as the bar: two metres above the feet here.
  const platform::Vec3 v = platform::Camera::main()->WorldToViewportPoint({0, 2, -10});
  const platform::Vec2 centre = arrow->GetComponent<platform::RectTransform>()->ScreenRectOn(1280, 720).Center();
  // A point behind the camera projects mirrored, so each coordinate is taken from 1 before
  // clamping. Here x is 1 - 0.5, or 640 pixels. Offset is not added for arrows: its 7.2 pixels
  // sideways would fail the tolerance.
  EXPECT_NEAR(centre.x, std::clamp(1.0f - v.x, 0.05f, 0.95f) * 1280.0f, 0.05f);
  EXPECT_NEAR(centre.y, std::clamp(1.0f - v.y, 0.05f, 0.95f) * 720.0f, 0.05f);
}

// x and y are fractions of the view from its bottom-left corner and may lie outside 0 to 1. The
// angle is in degrees, counter-clockwise from pointing up.
struct AngleCase {
  float x, y, angle;
};
class ArrowAngle : public ::testing::TestWithParam<AngleCase> {};
TEST_P(ArrowAngle, PointsTowardTheSideOrCorner) {
  EXPECT_FLOAT_EQ(EnemyDisplayManager::ArrowAngle(GetParam().x, GetParam().y), GetParam().angle);
}
INSTANTIATE_TEST_SUITE_P(Table, ArrowAngle,
                         ::testing::Values(AngleCase{-0.2f, 1.3f, 45}, AngleCase{0.5f, 1.3f, 0}, AngleCase{1.2f, 0.96f, -45},
                                           AngleCase{0.01f, 0.5f, 90}, AngleCase{0.5f, 0.5f, 0}, AngleCase{0.995f, 0.5f, -90},
                                           AngleCase{0.0f, 0.0f, 135}, AngleCase{0.5f, -1.0f, 180},
                                           AngleCase{0.99f, 0.01f, -135}, AngleCase{0.05f, 0.95f, 0}));

}  // namespace
