// World markers: the lock-on bracket, the name label and the enemy overlay all point at one head
// point; textures are drawn at their own size; the crosshair starts on the aim; markers are drawn
// beneath the screen-space UI, so that panels cover them.
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/goals/PhysicsGameWorld.h"
#include "game/missions/EnemyDisplayManager.h"
#include "game/missions/WeaponLauncher1.h"
#include "platform/core/Screen.h"
#include "platform/presentation/Camera.h"
#include "platform/presentation/Gui.h"

namespace {

using game::WeaponLauncher1;
using platform::GuiCommand;

// A camera one and a half metres up looking along +z, the gun at its feet, an enemy 20 m ahead whose
// head is 1.8 m up, and the overlay of the mission HUD.
constexpr const char* kMarkerScene = R"({"objects": [
  {"id": "cam", "tag": "MainCamera", "position": [0, 1.5, 0], "components": [{"type": "Camera", "fieldOfView": 60}]},
  {"id": "player", "components": [{"type": "CharacterHealth"}, {"type": "CharacterActor", "side": 0}]},
  {"id": "gun", "components": [{"type": "WeaponLauncher1", "OnActive": true, "Seeker": true, "ShowHUD": true,
    "ShowCrosshair": true, "CrosshairTexture": "crosshair", "TargetLockedTexture": "locked",
    "TargetLockOnTexture": "lockon", "TargetTag": ["Enemy"]}]},
  {"id": "enemy", "name": "Sniper", "tag": "Enemy", "position": [3, 0, 20],
   "components": [{"type": "CharacterHealth"}, {"type": "CharacterActor", "side": 1, "headHeight": 1.8}]},
  {"id": "overlay", "components": [{"type": "EnemyDisplayManager", "HealthPrototype": "Bar", "Player": "player",
    "Offset": [0, 0]}]}
]})";

class WorldMarkers : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Screen::SetSize(1920, 1080);
    for (const char* t : {"crosshair", "locked", "lockon"}) w.content().AddTextureName(t);
    w.content().SetTextureSize("crosshair", 40, 40);
    w.content().SetTextureSize("locked", 96, 72);
    w.content().AddTemplate("Bar", "templates/Bar.json",
                            nlohmann::json::parse(R"({"object": {"name": "Bar", "components": [{"type": "HealthBar"}]}})"));
    w.Load(kMarkerScene);
    gun = w.Get<WeaponLauncher1>("gun");
    enemy = w.Find("Sniper");
  }
  const GuiCommand* TextureCommand(const char* name) {
    for (const GuiCommand& c : platform::GUI::Commands())
      if (c.kind == GuiCommand::Kind::Texture && c.texture != nullptr && c.texture->name == name) return &c;
    return nullptr;
  }
  testing_support::PhysicsGameWorld w;
  WeaponLauncher1* gun = nullptr;
  platform::GameObject* enemy = nullptr;
};

TEST_F(WorldMarkers, BracketLabelAndBarShareTheHeadPointAndKeepTheirOwnSize) {
  w.Frames(1);
  // Locked as the launcher locks after its delay; its GUI pass is run by hand on this frame's list.
  gun->target = platform::ObjectRef(enemy);
  platform::GUI::BeginFrame();
  gun->OnGUI();
  const platform::Vec3 head = platform::Camera::main()->WorldToScreenPoint({3, 1.8f, 20});
  const GuiCommand* bracket = TextureCommand("locked");
  ASSERT_NE(bracket, nullptr);
  // GUI rectangles count from the top of the screen.
  EXPECT_NEAR(bracket->rect.x + bracket->rect.width / 2, head.x, 0.01f);
  EXPECT_NEAR(bracket->rect.y + bracket->rect.height / 2, 1080.0f - head.y, 0.01f);
  EXPECT_FLOAT_EQ(bracket->rect.width, 96.0f);
  EXPECT_FLOAT_EQ(bracket->rect.height, 72.0f);
  EXPECT_EQ(bracket->layer, platform::GuiLayer::World);

  const GuiCommand* label = nullptr;
  for (const GuiCommand& c : platform::GUI::Commands())
    if (c.kind == GuiCommand::Kind::Label && c.Text().rfind("Sniper ", 0) == 0) label = &c;
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Text(), "Sniper 20m.");
  EXPECT_GT(label->rect.x, bracket->rect.x + bracket->rect.width);  // beside the bracket, not over it
  EXPECT_NEAR(label->rect.y + label->rect.height / 2, 1080.0f - head.y, 0.01f);
  EXPECT_EQ(label->layer, platform::GuiLayer::World);

  // Without a known size a texture keeps the launcher's default.
  const GuiCommand* lockon = TextureCommand("lockon");
  ASSERT_NE(lockon, nullptr);
  EXPECT_FLOAT_EQ(lockon->rect.width, static_cast<float>(WeaponLauncher1::kTextureSize));

  // The overlay's bar of the same enemy stands on the same point.
  auto* overlay = w.Get<game::EnemyDisplayManager>("overlay");
  ASSERT_EQ(overlay->_bars.size(), 1u);
  const platform::Vec3 bar = overlay->_bars.begin()->second.object->transform().Position();
  EXPECT_NEAR(bar.x, head.x, 0.01f);
  EXPECT_NEAR(bar.y, head.y, 0.01f);
}

TEST_F(WorldMarkers, TheCrosshairStartsOnTheAimAndEveryMarkerIsBeneathTheUi) {
  w.Frames(1);
  const platform::Vec3 aim = platform::Camera::main()->WorldToScreenPoint(gun->AimPoint);
  const GuiCommand* crosshair = TextureCommand("crosshair");
  ASSERT_NE(crosshair, nullptr);
  EXPECT_NEAR(crosshair->rect.x + 20.0f, aim.x, 0.01f);
  EXPECT_NEAR(crosshair->rect.y + 20.0f, 1080.0f - aim.y, 0.01f);
  EXPECT_FLOAT_EQ(crosshair->rect.width, 40.0f);
  for (const GuiCommand& c : platform::GUI::Commands()) EXPECT_EQ(c.layer, platform::GuiLayer::World);
  // What is drawn after the launcher's pass is on the overlay layer again.
  platform::GUI::Label({0, 0, 10, 10}, "fps", platform::GUIStyle{});
  EXPECT_EQ(platform::GUI::Commands().back().layer, platform::GuiLayer::Overlay);
}

}  // namespace
