#pragma once
#include <optional>
#include <string>

#include "game/runtime/RuntimeOptions.h"

namespace app {

/// The game binary's command line.
struct GameOptions {
  bool headless = false;
  std::string script;
  std::string dataDir;  // empty: the user's data folder
  std::string contentDir;
  std::uint64_t seed = 1;
  int fps = 60;
  int screenWidth = 1920;
  int screenHeight = 1080;
  bool screenGiven = false;
  std::string ads = "auto";
  std::string screenshot;    // write a PNG of the window after screenshotAt seconds of play, then exit
  double screenshotAt = 1.0;
  int startScene = -1;       // load this scene after the start-up scene's first frame
  double seconds = -1.0;  // headless run length without a script; < 0 runs until the app quits
  bool autoplay = false;         // headless: the game plays itself through its own screens and controls
  int autoplayMode = 1;          // 1 course, 2 combat, 3 shooting
  std::string autoplayLevel = "1";  // a level number 1..10, or "all" for 1 to 10 in order
  bool reportControls = false;   // log the tappable controls and their centres whenever they change
};

/// Parses the command line. Returns the exit status to stop with (0 after --help, 2 on a bad
/// option, with the message written to stderr), or nothing to go on.
std::optional<int> ParseOptions(int argc, char** argv, GameOptions& out);

/// The runtime's options for a run of the binary with these options.
game::RuntimeOptions ToRuntimeOptions(const GameOptions& options);

}  // namespace app
