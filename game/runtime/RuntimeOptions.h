#pragma once
// How one run of the game is set up: where progress is kept, where content comes from, how the
// clock, ads and sound behave. The window, the headless runner, the autoplayers, the benchmarks and
// the test fixtures each fill one in and start a GameRuntime with it.
#include <cstdint>
#include <string>

namespace game {

struct RuntimeOptions {
  /// Folder of the progress store; empty: the platform's data folder (DefaultDataDir).
  std::string dataDir;
  /// Keep progress in memory only (tests, benchmarks); dataDir is then unused.
  bool memoryStore = false;
  /// Content root; empty: found at run time (ContentFiles::FindRoot).
  std::string contentDir;
  /// Read the content, check it and load scene 0. Off: an empty content library and no scene
  /// (test fixtures load scenes of their own).
  bool loadContent = true;
  bool headless = false;
  enum class Audio { Device, Silent, None };
  /// Device: the sound card, silent when headless. Silent: the silent device always. None: no device.
  Audio audio = Audio::Device;
  /// Install the physics system on the world.
  bool physics = true;
  /// "auto" or "manual" (ad requests wait for the script or test to answer them).
  std::string ads = "auto";
  std::uint64_t seed = 1;
  int fps = 60;
  int screenWidth = 1920;
  int screenHeight = 1080;
  /// Load this scene after the first frame; < 0 stays on scene 0.
  int startScene = -1;
};

}  // namespace game
