// The combat camera over the shoulder moves the view, never the aim: wherever the camera sits, the
// gun aims at the same point, its shot flies the same way, and the crosshair is drawn on that point.
// Holding the trigger zooms the view in; letting go zooms it out again.
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/goals/PhysicsGameWorld.h"
#include "game/missions/WeaponLauncher1.h"
#include "platform/core/Screen.h"
#include "platform/kits/PlayerInput.h"
#include "platform/kits/TouchControls.h"
#include "platform/presentation/Camera.h"
#include "platform/presentation/Gui.h"

namespace {

using platform::Vec3;

struct ShoulderCase {
  const char* name;
  const char* offset;  // the camera's place in the player's frame
};

void PrintTo(const ShoulderCase& c, std::ostream* os) { *os << c.name; }

// The player faces +Z at the origin with the gun in hand at its right; a wall stands 25 m ahead; the
// camera sits at `offset` in the player's frame.
void LoadRange(testing_support::PhysicsGameWorld& w, const std::string& offset) {
  platform::Screen::SetSize(1280, 720);
  w.store().SetInt("Mode", 2);
  w.store().SetInt("CCurrentLevel", 3);  // the first weapon in hand from the start
  w.content().AddTextureName("crosshair");
  w.content().SetTextureSize("crosshair", 40, 40);
  w.content().AddTemplate("Shot", "templates/Shot.json", nlohmann::json::parse(R"({"object": {"name": "Shot", "tag": "Shot"}})"));
  w.Load(R"({"objects": [
    {"id": "player", "tag": "Player", "layer": 8, "components": [{"type": "CapsuleCollider", "radius": 0.3, "height": 1.8,
      "center": [0, 0.9, 0]}, {"type": "PlayerInput", "aimAssistRange": 0, "inventory": ["gun"]}],
     "children": [{"id": "gun", "position": [0.3, 1.35, 0.5], "components": [{"type": "WeaponLauncher1",
      "Missile": "Shot", "OnActive": true, "Spread": 0, "ShowCrosshair": true, "CrosshairTexture": "crosshair"}]}]},
    {"id": "wall", "position": [0, 2, 25.5], "components": [{"type": "BoxCollider", "size": [20, 10, 1]}]},
    {"id": "cam", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 45},
      {"type": "ShooterCamera", "target": "player", "aimFieldOfView": 32, "offset": )" + offset + "}]}]}");
}

class ShoulderAim : public ::testing::TestWithParam<ShoulderCase> {};

TEST_P(ShoulderAim, TheShoulderOffsetLeavesTheAimAndPutsTheCrosshairOnIt) {
  testing_support::PhysicsGameWorld w;
  LoadRange(w, GetParam().offset);
  w.Seconds(0.5);
  auto* gun = w.Get<game::WeaponLauncher1>("gun");
  EXPECT_NEAR(gun->AimPoint.x, 0.3f, 1e-4f);
  EXPECT_NEAR(gun->AimPoint.y, 1.35f, 1e-4f);
  EXPECT_NEAR(gun->AimPoint.z, 25.0f, 1e-3f);
  EXPECT_EQ(gun->AimObject.Get(), w.Find("wall"));

  w.Seconds(0.2);  // past the fire rate
  gun->Shoot();
  const platform::GameObject* shot = w.Find("Shot");
  ASSERT_NE(shot, nullptr);
  const Vec3 along = shot->transform().Forward();
  EXPECT_NEAR(along.x, 0.0f, 1e-4f);
  EXPECT_NEAR(along.y, 0.0f, 1e-4f);

  // The crosshair eases toward the aim over GUI passes; after a few it is on the aim's screen point.
  const platform::Camera* cam = platform::Camera::main();
  ASSERT_NE(cam, nullptr);
  const Vec3 aim = cam->WorldToScreenPoint(gun->AimPoint);
  for (int i = 0; i < 60; ++i) {
    platform::GUI::BeginFrame();
    gun->OnGUI();
  }
  const platform::GuiCommand* drawn = nullptr;
  for (const platform::GuiCommand& c : platform::GUI::Commands())
    if (c.kind == platform::GuiCommand::Kind::Texture && c.texture != nullptr && c.texture->name == "crosshair") drawn = &c;
  ASSERT_NE(drawn, nullptr);
  EXPECT_NEAR(drawn->rect.x + drawn->rect.width / 2, aim.x, 0.5f);
  EXPECT_NEAR(drawn->rect.y + drawn->rect.height / 2, 720.0f - aim.y, 0.5f);
  // ...and on the screen, in front of the camera.
  EXPECT_GT(aim.z, 0.0f);
  EXPECT_GT(aim.x, 0.0f);
  EXPECT_LT(aim.x, 1280.0f);
  EXPECT_GT(aim.y, 0.0f);
  EXPECT_LT(aim.y, 720.0f);
}

INSTANTIATE_TEST_SUITE_P(Offsets, ShoulderAim,
                         ::testing::Values(ShoulderCase{"Centred", "[0, 1.85, -3.2]"}, ShoulderCase{"RightShoulder", "[0.75, 1.9, -3.2]"},
                                           ShoulderCase{"LeftShoulder", "[-0.75, 1.9, -3.2]"},
                                           ShoulderCase{"HighAndClose", "[1.2, 2.6, -1.5]"}),
                         [](const ::testing::TestParamInfo<ShoulderCase>& info) { return info.param.name; });

// Holding the trigger narrows the view (the aim zoom); letting go widens it back to the camera's own.
TEST(ShoulderZoom, FiringNarrowsTheViewAndLettingGoWidensItBack) {
  platform::TouchControls::Reset();
  testing_support::PhysicsGameWorld w;
  LoadRange(w, "[0.75, 1.9, -3.2]");
  const platform::Camera* cam = platform::Camera::main();
  ASSERT_NE(cam, nullptr);
  w.Seconds(0.2);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 45.0f);
  platform::TouchControls::ScriptButton("Fire", platform::TouchControls::Press::Down);
  w.Seconds(0.6);
  EXPECT_TRUE(w.Get<platform::PlayerInput>("player")->IsFiring());
  EXPECT_NEAR(cam->fieldOfView, 32.0f, 0.1f);
  platform::TouchControls::ScriptButton("Fire", platform::TouchControls::Press::Up);
  w.Seconds(0.6);
  EXPECT_NEAR(cam->fieldOfView, 45.0f, 0.1f);
  platform::TouchControls::Reset();
}

}  // namespace
