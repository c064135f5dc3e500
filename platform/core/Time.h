#pragma once
#include <cstdint>

namespace platform {

/// The world's clocks. Game time and frame time are scaled by timeScale; real time is not.
struct TimeState {
  float timeScale = 1.0f;
  double time = 0.0;                // game time since the app started
  double timeSinceLevelLoad = 0.0;  // game time since the active scene loaded
  float deltaTime = 0.0f;           // scaled duration of the last frame
  float unscaledDeltaTime = 0.0f;   // real duration of the last frame
  double realtimeSinceStartup = 0.0;
  float fixedDeltaTime = 0.02f;     // the physics step
  float maximumDeltaTime = 1.0f / 3.0f;  // a longer real frame is counted as this long
  std::uint64_t frameCount = 0;
};

/// The current world's clocks, for game code.
class Time {
 public:
  static float timeScale();
  /// Sets the global time scale (0 stops game time, delayed calls, routines and physics); negative reads as 0.
  static void SetTimeScale(float scale);
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static double time();
  static double timeSinceLevelLoad();
  static double realtimeSinceStartup();
  static std::uint64_t frameCount();
};

}  // namespace platform
