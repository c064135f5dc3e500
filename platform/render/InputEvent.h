#pragma once

namespace platform {

// One input event from the window, in drawable pixels measured from the BOTTOM-LEFT corner.
// Mouse and touch both arrive as pointer events: pointerId 0 is the mouse, touches get ids from 1 up
// that stay fixed while the finger is down. Resized carries the new drawable size in x (width) and
// y (height). Key events carry the SDL keycode; key repeats are not reported.
struct InputEvent {
  enum class Kind { Quit, KeyDown, KeyUp, PointerDown, PointerMove, PointerUp, Resized } kind = Kind::Quit;
  int key = 0;        // SDL keycode (SDLK_*) for KeyDown / KeyUp
  int pointerId = 0;  // 0 for the mouse, 1.. for touches
  float x = 0;        // pixels from the left edge
  float y = 0;        // pixels from the bottom edge
};

}  // namespace platform
