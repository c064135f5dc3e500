#pragma once
#include "platform/core/TypeRegistry.h"

namespace game {

/// Bottles that spin a fixed angle about their own Z axis every rendered frame, paused or not.
class rotate_bottles : public platform::Component {
 public:
  float speed = 1.0f;  // degrees per frame

  void Update();
  static void Describe(platform::TypeBuilder<rotate_bottles>& t);
};

}  // namespace game
