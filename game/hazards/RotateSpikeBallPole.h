#pragma once
#include "platform/core/TypeRegistry.h"

namespace game {

/// A spiked ball on a pole that turns about its own forward (+Z) axis at 200 degrees per second of
/// game time; it stands still at time scale 0.
class RotateSpikeBallPole : public platform::Component {
 public:
  static constexpr float kDegreesPerSecond = 200.0f;

  void Update();
  static void Describe(platform::TypeBuilder<RotateSpikeBallPole>& t);
};

}  // namespace game
