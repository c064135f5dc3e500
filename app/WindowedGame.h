#pragma once
#include <memory>
#include <vector>

#include "app/AdOverlay.h"
#include "app/GameOptions.h"
#include "game/runtime/GameRuntime.h"
#include "platform/input/Input.h"
#include "platform/presentation/SceneRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/UiHitTest.h"

namespace app {

/// The game in a window: the window, its renderer and the game runtime, stepped one frame at a time
/// by whoever owns the loop (RunWindowed's loop on the desktop, the browser's animation frames).
class WindowedGame {
 public:
  explicit WindowedGame(GameOptions options);

  /// Opens the window and the renderer and starts the game. On failure writes the reason to stderr
  /// and returns false.
  bool Start();
  /// Takes the window's events: with `playerInput`, they reach the game's input and taps press the
  /// ads' and the screen's controls; without (the autoplayer plays), only a close is looked at.
  /// Then sets the game's screen to the window's size. False when the window was closed.
  bool HandleEvents(bool playerInput = true);
  /// Runs one frame of `seconds` on the runtime.
  void Frame(double seconds) { runtime_->Frame(seconds); }
  /// Draws the world and the ads into the back buffer.
  void Draw();
  /// Shows what Draw drew.
  void Show() { window_->Swap(); }

  game::GameRuntime& runtime() { return *runtime_; }
  platform::Renderer& renderer() { return *renderer_; }
  int Width() const { return window_->Width(); }
  int Height() const { return window_->Height(); }

 private:
  GameOptions options_;
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<platform::Renderer> renderer_;
  std::unique_ptr<game::GameRuntime> runtime_;
  std::unique_ptr<platform::SceneRenderer> sceneRenderer_;
  std::unique_ptr<AdOverlay> ads_;
  std::vector<platform::InputEvent> events_;
  platform::ButtonTaps taps_;
};

/// Plays the game in a window until the player quits (or, with --screenshot, until the picture is
/// taken). Returns the exit status.
int RunWindowed(const GameOptions& options);

}  // namespace app
