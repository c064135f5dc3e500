#pragma once
namespace platform {

/// The screen the game is shown on, in pixels (the window's drawable size, or the virtual screen of
/// a headless run).
class Screen {
 public:
  static int width();
  static int height();
  static void SetSize(int width, int height);
};

}  // namespace platform
