#pragma once
#include "platform/core/TypeRegistry.h"

namespace game {

/// A box that turns 5 degrees about its own Y axis every rendered frame, paused or not.
class rotation_Box : public platform::Component {
 public:
  static constexpr float kDegreesPerFrame = 5.0f;

  void Update();
  static void Describe(platform::TypeBuilder<rotation_Box>& t);
};

}  // namespace game
