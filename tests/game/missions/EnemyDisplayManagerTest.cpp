// The enemy overlay: where bars and arrows go and which way arrows turn, allies left out, markers
// reused while nothing crosses the view border and swapped when something does.
#include <string>

#include <gtest/gtest.h>

#include "game/GameTestWorld.h"
#include "game/missions/EnemyDisplayManager.h"
#include "platform/core/Screen.h"
#include "platform/kits/CharacterRegistry.h"
#include "platform/kits/HealthBar.h"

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

class Overlay : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Screen::SetSize(1920, 1080);
    w.content().AddTemplate("Bar", "templates/Bar.json", nlohmann::json::parse(R"({"object": {"name": "Bar",
      "position": [0, 0, 7], "components": [{"type": "HealthBar"}]}})"));
    w.content().AddTemplate("Arrow", "templates/Arrow.json", nlohmann::json::parse(R"({"object": {"name": "Arrow",
      "position": [0, 0, 3], "rotation": [10, 20, 0]}})"));
    w.content().AddTemplate("Enemy", "templates/Enemy.json", nlohmann::json::parse(R"({"object": {"tag": "Enemy",
      "components": [{"type": "CharacterHealth"}, {"type": "CharacterActor", "side": 1}]}})"));
    w.Load(kScene);
    overlay = w.Get<EnemyDisplayManager>("overlay");
  }
  platform::GameObject* Enemy(platform::Vec3 at) {
    return w.world().Instantiate("Enemy", at, platform::Quat(1, 0, 0, 0));
  }
  platform::GameObject* BarOf(platform::GameObject* e) {
    for (auto& [key, m] : overlay->_bars)
      if (auto* o = m.object.Get(); o && o->GetComponent<platform::HealthBar>()->target.Get() == e) return o;
    return nullptr;
  }
  platform::GameObject* OnlyArrow() {
    return overlay->_away.size() == 1 ? overlay->_away.begin()->second.object.Get() : nullptr;
  }
  GameTestWorld w;
  EnemyDisplayManager* overlay = nullptr;
};

TEST_F(Overlay, AnEnemyAtTheCentreGetsABarATenthOfTheHeightAbove) {
  platform::GameObject* e = Enemy({0, 0, 10});
  w.Frames(1);
  ASSERT_EQ(overlay->_bars.size(), 1u);  // the ally has none
  EXPECT_TRUE(overlay->_away.empty());
  platform::GameObject* bar = BarOf(e);
  ASSERT_NE(bar, nullptr);
  EXPECT_NEAR(bar->transform().Position().x, 960.0f, 0.01f);
  EXPECT_NEAR(bar->transform().Position().y, 540.0f + 108.0f, 0.01f);
  EXPECT_NEAR(bar->transform().Position().z, 7.0f, 1e-4f);  // depth kept
  EXPECT_EQ(bar->transform().Parent(), w.Find("overlay"));
}

TEST_F(Overlay, MarkersAreReusedWhileNothingCrossesTheBorder) {
  platform::GameObject* e = Enemy({0, 0, 10});
  w.Frames(1);
  platform::GameObject* bar = BarOf(e);
  e->transform().SetPosition({1, 0, 10});
  w.Frames(3);
  EXPECT_EQ(BarOf(e), bar);
  EXPECT_GT(bar->transform().Position().x, 960.0f);
}

TEST_F(Overlay, CrossingTheBorderSwapsBarForArrowInTheSameFrame) {
  platform::GameObject* e = Enemy({0, 0, 10});
  w.Frames(1);
  const platform::ObjectRef bar(BarOf(e));  // a handle: the bar is destroyed during the frame
  e->transform().SetPosition({0, 0, -3});  // straight behind the camera
  w.Frames(1);
  EXPECT_TRUE(overlay->_bars.empty());
  EXPECT_TRUE(!bar || bar->IsBeingDestroyed());
  platform::GameObject* arrow = OnlyArrow();
  ASSERT_NE(arrow, nullptr);
  // Mirrored to the middle of the screen, pointing up; the local placement of the template is kept.
  EXPECT_NEAR(arrow->transform().Position().x, 960.0f, 0.5f);
  EXPECT_NEAR(arrow->transform().Position().y, 540.0f, 0.5f);
  EXPECT_NEAR(arrow->transform().Position().z, 3.0f, 1e-4f);
  EXPECT_NEAR(arrow->transform().EulerAngles().z, 0.0f, 1e-3f);
}

TEST_F(Overlay, ADeadEnemyLosesItsMarker) {
  platform::GameObject* e = Enemy({0, 0, 10});
  w.Frames(1);
  platform::CharacterRegistry::KillTagged("Enemy", -1);
  w.Frames(1);
  EXPECT_TRUE(overlay->_bars.empty());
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
  EXPECT_NEAR(arrow->transform().Position().x, 0.05f * 1920.0f, 0.01f);
  EXPECT_NEAR(arrow->transform().Position().y, 0.05f * 1080.0f, 0.01f);
  EXPECT_NEAR(arrow->transform().EulerAngles().z, 135.0f, 1e-3f);
}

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
