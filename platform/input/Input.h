#pragma once
// The keyboard, the mouse and the touches of this frame, fed by the window.
#include <vector>

#include "platform/math/MathUtil.h"
#include "platform/render/InputEvent.h"

namespace platform {

/// One finger or the mouse (while its left button is held), in pixels from the bottom-left corner.
struct Pointer {
  int id = 0;                // 0 the mouse, 1.. touches (fixed while the finger is down)
  Vec2 position{0.0f};       // where it is now
  Vec2 startPosition{0.0f};  // where it went down
  bool down = false;         // touching now; false in the frame it ended
  bool began = false;        // went down this frame
  bool ended = false;        // was lifted this frame; it leaves Pointers() at the next BeginFrame
};

/// Process-wide input state. Each frame the window's loop calls BeginFrame() once, then OnEvent() for
/// every event it polled, before the world runs the frame. Headless runs never feed it: everything
/// reads as released. Nothing allocates after start-up.
class Input {
 public:
  /// Pointers tracked at once; touches beyond this are ignored until one lifts.
  static constexpr int kMaxPointers = 32;

  /// Starts a frame: forgets last frame's key and pointer edges and the pointers that ended in it.
  static void BeginFrame();
  /// Takes one window event (keys, pointers); other kinds are ignored.
  static void OnEvent(const InputEvent& event);

  /// True while the key (an SDL keycode, SDLK_*) is held; unknown codes read false.
  static bool GetKey(int key);
  /// True in the frame the key went down.
  static bool GetKeyDown(int key);
  /// True in the frame the key was released.
  static bool GetKeyUp(int key);

  /// The pointers that are down, or ended this frame, in the order they went down.
  static const std::vector<Pointer>& Pointers();
  /// The pointer with this id, or nullptr; valid until the next BeginFrame or OnEvent.
  static const Pointer* FindPointer(int id);
  /// True while mouse button `button` is held; only 0 (the left button) is reported.
  static bool GetMouseButton(int button);

  /// Releases every key and pointer (tests; a fresh run in the same process).
  static void Reset();
};

}  // namespace platform
