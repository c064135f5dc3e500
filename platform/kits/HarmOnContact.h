#pragma once
#include "platform/core/TypeRegistry.h"

namespace platform {

class GameObject;

/// Hurts a third-person character that touches this object (solid contact or entering its trigger):
/// takes `damage` hit points and throws the character away from the object. Placed on spikes, blades
/// and pendulums beside the components that move them. A character is hurt at most once per
/// `cooldown` seconds of game time by the same object.
class HarmOnContact : public Component {
 public:
  float damage = 20.0f;     // hit points per touch
  float knockback = 6.0f;   // m/s the character is thrown away with
  float cooldown = 1.0f;    // seconds

  void OnCollisionEnter(const Collision& collision);
  void OnTriggerEnter(Collider& other);

  static void Describe(TypeBuilder<HarmOnContact>& t);

 private:
  void Hit(GameObject& other, Vec3 point);
  double lastHit_ = -1.0e9;
};

}  // namespace platform
