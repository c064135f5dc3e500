#pragma once
#include "platform/core/TypeRegistry.h"

namespace game {

/// A spiked pole that turns a whole number of degrees about its own Z axis every rendered frame,
/// paused or not.
class RotatePoleSpikes : public platform::Component {
 public:
  int speed = 0;  // degrees per frame

  void Update();
  static void Describe(platform::TypeBuilder<RotatePoleSpikes>& t);
};

}  // namespace game
