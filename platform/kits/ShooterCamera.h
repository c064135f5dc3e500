#pragma once
#include "platform/core/TypeRegistry.h"

namespace platform {

/// A third-person camera over the shoulder of `target`: it eases toward the offset behind the target
/// (in the target's frame) and looks at a point `lookHeight` metres above the target's feet.
class ShooterCamera : public Component {
 public:
  ObjectRef target;
  Vec3 offset{0.8f, 3.2f, -6.0f};  // metres, in the target's frame (x right, y up, z forward)
  float lookHeight = 1.4f;         // metres
  float smoothing = 8.0f;          // 1/seconds; 0 snaps

  void Start();
  void LateUpdate();

  static void Describe(TypeBuilder<ShooterCamera>& t);

 private:
  void Place(float blend);
};

}  // namespace platform
