// The player's aim by hand: a drag on the right half of the screen off the controls, and the arrow keys.
#include <cmath>
#include <string>

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include "TouchTestScene.h"
#include "platform/kits/PlayerInput.h"

namespace platform::testing_kits {
namespace {

// The touch HUD with a player at the origin facing +Z: no aim assist, 90 degrees per second by key,
// 150 degrees per screen height of drag.
class PlayerAim : public TouchHud {
 protected:
  void SetUp() override {
    Screen::SetSize(1920, 1080);
    Input::Reset();
    TouchControls::Reset();
    tw.world().AddFrameHook([](double) { TouchControls::BeginFrame(); });
    std::string scene = kHudScene;
    const std::string head = R"({"objects": [)";
    scene.replace(0, head.size(), head + R"({"id": "p", "components": [{"type": "PlayerInput",
      "aimAssistRange": 0, "turnSpeed": 90, "dragTurn": 150, "moveSpeed": 6}]},)");
    tw.Load(scene);
    player = tw.Find("p");
    input = player->GetComponent<PlayerInput>();
  }
  float YawDegrees() const {
    const Vec3 f = player->transform().Forward();
    return glm::degrees(std::atan2(f.x, f.z));
  }
  GameObject* player = nullptr;
  PlayerInput* input = nullptr;
};

TEST_F(PlayerAim, ADragOffTheControlsOnTheRightHalfTurnsByItsWidth) {
  struct Case {
    const char* what;
    int screenW, screenH;
    Vec2 press;
    float dx;      // pixels dragged to the right
    bool overlay;  // the full-screen panel is up
    float yaw;     // degrees turned, positive to the right
  };
  const Case cases[] = {
      {"right half, to the right", 1920, 1080, {1400, 600}, 108, false, 15},
      {"right half, to the left", 1920, 1080, {1400, 600}, -216, false, -30},
      {"half-size screen: a share of its height", 960, 540, {700, 300}, 54, false, 15},
      {"on the Jump button", 1920, 1080, {1670, 250}, 108, false, 0},
      {"on the left half", 1920, 1080, {700, 600}, 108, false, 0},
      {"on a panel in front", 1920, 1080, {1400, 600}, 108, true, 0},
  };
  for (const Case& c : cases) {
    Screen::SetSize(c.screenW, c.screenH);
    tw.Find("overlay")->SetActive(c.overlay);
    player->transform().SetRotation(Quat(1, 0, 0, 0));
    Frame({Press(1, c.press.x, c.press.y)});
    EXPECT_EQ(input->IsAimDragged(), c.yaw != 0.0f) << c.what;
    Frame({Move(1, c.press.x + c.dx * 0.5f, c.press.y)});
    Frame({Move(1, c.press.x + c.dx, c.press.y + 40)});  // up and down does not turn
    Frame({Lift(1, c.press.x + c.dx, c.press.y + 40)});
    EXPECT_NEAR(YawDegrees(), c.yaw, 1e-3f) << c.what;
    EXPECT_FALSE(input->IsAimDragged()) << c.what;
    EXPECT_NEAR(player->transform().Position().x, 0.0f, 1e-5f) << c.what;  // aiming never walks
    Frame();
  }
}

TEST_F(PlayerAim, TheSideArrowsTurnInsteadOfSteppingWhileADStillStep) {
  Frame({KeyEvent(true, SDLK_RIGHT)});
  tw.Frames(29);  // half a second in all
  EXPECT_NEAR(YawDegrees(), 45.0f, 0.5f);
  EXPECT_NEAR(glm::length(player->transform().Position()), 0.0f, 1e-5f);
  Frame({KeyEvent(false, SDLK_RIGHT)});

  player->transform().SetRotation(Quat(1, 0, 0, 0));
  Frame({KeyEvent(true, SDLK_a)});
  tw.Frames(29);
  EXPECT_NEAR(player->transform().Position().x, -3.0f, 0.11f);  // six metres a second to the left
  Frame({KeyEvent(false, SDLK_a)});

  // Up and a side arrow: walks straight on while it turns.
  const float z = player->transform().Position().z;
  Frame({KeyEvent(true, SDLK_UP), KeyEvent(true, SDLK_LEFT)});
  EXPECT_LT(YawDegrees(), 0.0f);
  EXPECT_GT(player->transform().Position().z, z + 0.09f);
}

}  // namespace
}  // namespace platform::testing_kits
