#pragma once
#include "platform/core/TypeRegistry.h"

namespace platform {

/// The touch controls' movement stick.
class Joystick : public Component {
 public:
  /// Set while the stick is being dragged, cleared when the finger is lifted (drives footsteps).
  static bool playWalkingSoundCheck;

  static void Describe(TypeBuilder<Joystick>& t);
  static void ResetStatics() { playWalkingSoundCheck = false; }
};

}  // namespace platform
