#pragma once
// Plays combat (mode 2) and shooting (mode 3) levels headless, as a player would: it taps the game's
// own screens to reach a level, then aims, walks and fires through the player's controls only (the
// touch controls' stick and buttons and the player input's aim turn), and reports each level's time.
#include <string>
#include <vector>

#include "game/runtime/GameRuntime.h"

namespace platform {
class GameObject;
class PlayerInput;
}  // namespace platform

namespace app {

class MissionAutoplayer {
 public:
  /// Plays levels firstLevel..lastLevel (each 1..10) of `mode` (2 or 3) one after another.
  MissionAutoplayer(game::GameRuntime& session, int mode, int firstLevel, int lastLevel);
  /// Runs to the end: 0 when every level was won within its limit (one line "level N: T s of L s" per
  /// level on stdout), 1 when a screen, a control, a locked level or a lost level stops it (the reason
  /// on stderr).
  int Run();

 private:
  struct Stop {
    std::string why;
  };
  void Frame();
  [[noreturn]] void Fail(const std::string& why);
  void WaitForScene(int index, double seconds);
  void Tap(const std::string& operation, int arg, bool withArg);
  bool CanTap(const std::string& operation, int arg, bool withArg, bool* interactable);
  void ReachLevel(int level);
  void PlayLevel(int level);
  void Drive(platform::PlayerInput& input, platform::GameObject& weapon);
  bool TurnAndFire(platform::PlayerInput& input, platform::GameObject& weapon, const platform::GameObject& target);
  void NoteMoments(platform::PlayerInput* input);

  // What the last frame showed (-1: nothing yet), to tell when a shot, a hit or a break happened.
  struct Moments {
    int ammo = -1;
    float enemyHealth = -1.0f;
    int glass = -1;
  };

  game::GameRuntime& session_;
  int mode_;
  int firstLevel_;
  int lastLevel_;
  double dt_;
  bool fireHeld_ = false;
  Moments moments_;
  std::vector<platform::GameObject*> glass_;
};

}  // namespace app
