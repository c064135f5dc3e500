#pragma once
#include "platform/core/TypeRegistry.h"

namespace game {

/// A fan that turns a fixed angle about one of its own axes every rendered frame, paused or not.
class FanRotate : public platform::Component {
 public:
  /// The local axis to turn about; a value outside the three turns about X.
  enum class Axis : int { X = 0, Y = 1, Z = 2 };

  float speed = 0.0f;  // degrees per frame
  Axis RotateAxis = Axis::X;

  void Update();
  static void Describe(platform::TypeBuilder<FanRotate>& t);
};

}  // namespace game
