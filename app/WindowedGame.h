#pragma once
#include <chrono>

#include "app/GameOptions.h"
#include "platform/render/Renderer.h"

namespace app {

/// Sets the renderer's quality each frame from the progress store; on automatic it times the first
/// frames of play and drops to low when they come slower than 30 a second. Runs on the fixed
/// (screenshot) clock stay on high, so pictures are the same on any machine.
class GraphicsQualityChooser {
 public:
  explicit GraphicsQualityChooser(bool fixedClock);
  void Frame(platform::Renderer& renderer);

 private:
  static constexpr int kSkipFrames = 20;  // start-up and the first load
  static constexpr int kMeasuredFrames = 40;
  bool fixedClock_;
  int frames_ = 0;
  int stored_ = 0;
  double measured_ = 0.0;
  bool automaticLow_ = false;
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

/// Plays the game in a window until the player quits (or, with --screenshot, until the picture is
/// taken). Returns the exit status.
int RunWindowed(const GameOptions& options);

}  // namespace app
