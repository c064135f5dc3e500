#pragma once
#include "platform/core/TypeRegistry.h"

namespace game {

/// A slow self-moving projectile or effect: flies along its forward axis at 0.8 m per second of game
/// time and removes its object 2 s of real time after its first frame.
class Bullet : public platform::Component {
 public:
  float startTime = 0.0f;  // real time at the first frame, seconds

  void Start();
  void Update();

  static void Describe(platform::TypeBuilder<Bullet>& t);
};

}  // namespace game
