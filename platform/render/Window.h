#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/InputEvent.h"

struct SDL_Window;
union SDL_Event;

namespace platform {

// The game's window: an SDL2 window with an OpenGL 3.3 core context (OpenGL ES 3.0 on phones), made
// current on the calling thread. Works under X11 and with SDL_VIDEODRIVER=offscreen (EGL, no display).
// A Renderer made for this window must be destroyed before the window.
class Window {
 public:
  // Opens a resizable window of width x height screen units (clamped to 1..16384) and its GL context;
  // returns nullptr and sets *error (when given) when there is no display or no suitable OpenGL.
  static std::unique_ptr<Window> Create(const std::string& title, int width, int height, std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Appends every pending event to `out`: quit, keys (no repeats), mouse and touch as pointer events
  // (pixels from the bottom-left corner), and drawable size changes. Allocates only when `out` grows.
  void PollEvents(std::vector<InputEvent>& out);
  // Sees every SDL event PollEvents takes, as it is, before it is turned into InputEvents (the game
  // runtime's one entry for platform events).
  void SetEventObserver(std::function<void(const SDL_Event&)> observer) { observer_ = std::move(observer); }
  // Drawable width in pixels (can exceed the window's screen units on high-DPI displays).
  int Width() const;
  // Drawable height in pixels.
  int Height() const;
  // Shows the frame drawn since the last swap (waits for vertical sync when the system offers it).
  void Swap();
  // Asks for a new window size in screen units; a Resized event follows once the system applies it.
  void SetSize(int width, int height);

 private:
  Window() = default;
  // Maps an SDL finger id to our pointer id (1..), claiming a slot on finger down.
  int PointerIdForFinger(std::int64_t fingerId, bool claim);
  void ReleaseFinger(std::int64_t fingerId);
  void ToPixels(float windowX, float windowY, float& x, float& y) const;

  static constexpr int kMaxFingers = 16;
  SDL_Window* window = nullptr;
  void* glContext = nullptr;
  bool videoStarted = false;
  std::array<std::int64_t, kMaxFingers> fingerIds{};
  std::array<bool, kMaxFingers> fingerUsed{};
  std::function<void(const SDL_Event&)> observer_;
};

}  // namespace platform
