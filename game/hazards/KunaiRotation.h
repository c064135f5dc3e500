#pragma once
#include "platform/core/TypeRegistry.h"

namespace game {

/// A blade that turns about its own axes at set rates per second of game time; each frame's turn is
/// one Euler rotation (Z, then X, then Y). It stands still at time scale 0.
class KunaiRotation : public platform::Component {
 public:
  float xSpeed = 0.0f;  // degrees per second about local X
  float ySpeed = 0.0f;  // degrees per second about local Y
  float zSpeed = 0.0f;  // degrees per second about local Z

  void Update();
  static void Describe(platform::TypeBuilder<KunaiRotation>& t);
};

}  // namespace game
