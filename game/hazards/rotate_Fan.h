#pragma once
#include "platform/core/TypeRegistry.h"

namespace game {

/// A fan blade that turns a fixed angle about its own Y axis every rendered frame: its rate follows
/// the frame rate, and it keeps turning while the game is paused at time scale 0.
class rotate_Fan : public platform::Component {
 public:
  float speed = 1.0f;  // degrees per frame

  void Update();
  static void Describe(platform::TypeBuilder<rotate_Fan>& t);
};

}  // namespace game
