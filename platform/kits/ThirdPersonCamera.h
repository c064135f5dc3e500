#pragma once
#include "platform/core/TypeRegistry.h"

namespace platform {

/// Follows the third-person character from behind and above, easing after it, and never ends up
/// inside a wall, a post or the character's head: a ball of wallMargin metres swept from the head back
/// to the wanted place stops it short of what it meets, and it keeps at least kClosest from the head.
/// On the object with the main Camera (tag "MainCamera").
class ThirdPersonCamera : public Component {
 public:
  ObjectRef target;            // the character; the object tagged "Player" when none
  float distance = 4.5f;       // metres behind the character
  float height = 2.4f;         // metres above the character's feet
  float lookHeight = 1.4f;     // the point looked at, metres above the feet
  float followSharpness = 8.0f;  // 1/s: how fast the position eases toward the wanted one
  float turnSharpness = 2.5f;    // 1/s: how fast the view swings round behind the facing
  float wallMargin = 0.25f;    // metres kept from a wall in the way (the swept ball's radius)
  static constexpr float kClosest = 0.35f;  // metres: nearer than this the head would fill the view

  void Start();
  void LateUpdate();
  /// Puts the camera at once where it wants to be.
  void Snap();

  static void Describe(TypeBuilder<ThirdPersonCamera>& t);

 private:
  Vec3 Wanted(float yawDegrees) const;
  GameObject* Target();
  float yaw_ = 0.0f;
  bool placed_ = false;
};

}  // namespace platform
