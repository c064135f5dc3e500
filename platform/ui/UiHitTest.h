#pragma once
#include <vector>

#include "platform/core/Handle.h"

namespace platform {

class Button;
class World;

/// The button a tap at (x, y) pixels from the bottom-left would press: the topmost visible image under
/// the point decides (a panel in front blocks what is behind it), and the button is on that image's
/// object or an ancestor. Returns nullptr when the tap lands on no usable button.
Button* ButtonUnderPointer(World& world, float x, float y, float screenWidth, float screenHeight);

/// Taps on buttons as a finger makes them: a button acts only when the pointer that went down on it
/// comes up on it again. A drag that starts on the game (aiming) and ends over a button presses
/// nothing, and neither does a press that slides off its button. Each pointer is followed on its own.
class ButtonTaps {
 public:
  /// Pointer `pointerId` went down at (x, y) pixels from the bottom-left.
  void PointerDown(World& world, int pointerId, float x, float y, float screenWidth, float screenHeight);
  /// Pointer `pointerId` came up at (x, y): the button to click, or nullptr. Forgets the pointer.
  Button* PointerUp(World& world, int pointerId, float x, float y, float screenWidth, float screenHeight);
  /// Forgets every pointer (the app lost focus, a full-screen ad took the screen).
  void Clear() { presses_.clear(); }

 private:
  struct Press {
    int pointerId;
    Ref<Button> button;  // none when the press began on no button, or its button went away
  };
  std::vector<Press> presses_;
};

}  // namespace platform
