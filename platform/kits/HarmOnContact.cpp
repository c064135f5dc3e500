/*
 * Hurts a third-person character that touches this object and pushes it away. Solid contact and
 * trigger entry both lead to Hit, which differs only in the point the push starts from: the
 * contact point or this object's position.
 */
#include "platform/kits/HarmOnContact.h"

#include "platform/core/Collision.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/kits/ThirdPersonCharacter.h"
#include "platform/kits/ThirdPersonHealth.h"
#include "platform/physics/Collider.h"

namespace platform {

void HarmOnContact::OnCollisionEnter(const Collision& collision) {
  if (collision.gameObject != nullptr) Hit(*collision.gameObject, collision.point);
}

void HarmOnContact::OnTriggerEnter(Collider& other) { Hit(other.gameObject(), transform().Position()); }

void HarmOnContact::Hit(GameObject& other, Vec3 point) {
  auto* health = other.GetComponent<ThirdPersonHealth>();
  if (health == nullptr || health->IsDead()) return;
  const double now = Time::time();
  // One timer serves the whole object, so a hit on one character also delays the next hit on
  // another. Things without living health return earlier and do not start it.
  if (now - lastHit_ < cooldown) return;
  lastHit_ = now;
  if (auto* character = other.GetComponent<ThirdPersonCharacter>()) {
    Vec3 away = other.transform().Position() - point;
    away.y = 0.0f;
    const float len = glm::length(away);
    // Almost on top of the point there is no usable direction, so the character is pushed
    // backwards from where it faces.
    away = len > 1e-3f ? away / len : -character->Facing();
    // A knockback of 5 gives 5 along the ground and 2 upward.
    character->Knockback(away * knockback + kUp * (knockback * 0.4f));
  }
  health->TakeDamage(damage);
}

void HarmOnContact::Describe(TypeBuilder<HarmOnContact>& t) {
  t.Field<&HarmOnContact::damage>("damage")
      .Field<&HarmOnContact::knockback>("knockback")
      .Field<&HarmOnContact::cooldown>("cooldown");
}

}  // namespace platform
