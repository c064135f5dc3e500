#pragma once
// The built-in autoplayer of the course levels: it goes through the game's own screens (start-up,
// main menu, mode and level selection) by tapping their controls, then plays the course through the
// touch controls alone (the script stick and buttons), following the route of AutoplayWaypoint
// objects in the course's content. It runs inside the session's frames (a frame hook), so the same
// player drives a headless run and a window.
#include <string>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/kits/ThirdPersonCharacter.h"
#include "platform/math/MathUtil.h"

namespace platform {
class AutoplayWaypoint;
class World;
}

namespace game {
class GameRuntime;
}

namespace app {


class Autoplayer {
 public:
  /// Plays `level` (1..10) of mode 1, or every level from 1 to 10 in order when `level` is 0.
  Autoplayer(game::GameRuntime& session, int mode, int level);

  /// Installs the autoplayer in the session's frames; call once after the session has started.
  void Attach();
  /// Attaches and runs the session headless at `fps` frames per second of virtual time until done;
  /// returns the exit status. A run that reaches an hour of play without ending fails.
  int RunHeadless(int fps);
  /// True once every level asked for is won, or play cannot go on.
  bool Done() const { return done_; }
  /// 0 when every level asked for was won; 1 when a level or mode was closed or a level was lost.
  int ExitStatus() const { return status_; }
  /// One line per level won: "level N: T s of L s".
  const std::vector<std::string>& Results() const { return results_; }

 private:
  enum class Phase { Startup, Menu, Selection, Playing, Leaving };
  struct Route {
    std::vector<platform::ComponentRef> points;  // AutoplayWaypoint, by order
    std::size_t next = 0;
    int serial = -1;
  };
  enum class Step { Travel, Wait, ActionWait, ActionMove };

  void OnFrame();
  void Startup();
  void Menu();
  void Selection();
  void Play();
  void Leave();
  void Fail(const std::string& why);
  bool Click(const std::string& operation, int arg, bool withArg, std::string* why = nullptr);
  bool ControlReady(const std::string& operation, int arg) const;
  void BuildRoute();
  void Drive(platform::Vec3 toward, float strength);
  void SetHeld(const std::string& buttons);
  void ReleaseAll();
  void NoteMove(const platform::ThirdPersonCharacter& character, double now);

  game::GameRuntime& session_;
  int mode_;
  int level_;
  int current_;
  bool all_;
  bool done_ = false;
  int status_ = 0;
  Phase phase_ = Phase::Startup;
  std::vector<std::string> results_;
  Route route_;
  Step step_ = Step::Travel;
  double stepStarted_ = 0.0;
  double waypointStarted_ = 0.0;
  float lastClear_ = 0.0f;
  int sceneSerial_ = -1;
  int settleFrames_ = 0;
  std::vector<std::string> held_;
  std::string heldSpec_;
  bool modeChosen_ = false;
  platform::Vec3 lastPos_{0.0f};
  double stuckSince_ = 0.0;
  platform::ThirdPersonCharacter::MoveKind lastMove_ = platform::ThirdPersonCharacter::MoveKind::None;
};

}  // namespace app
