#pragma once
#include "platform/core/TypeRegistry.h"

namespace game {

/// Turns its object about its own +Z axis once per physics step while `rotate` is on; with no physics
/// steps at time scale 0, it stands still then.
class Rotator : public platform::Component {
 public:
  float rotationSpeed = 2.0f;  // degrees per physics step
  bool rotate = false;

  void FixedUpdate();
  static void Describe(platform::TypeBuilder<Rotator>& t);
};

}  // namespace game
