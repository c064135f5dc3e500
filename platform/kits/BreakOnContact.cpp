/*
 * Destroys its own object when something with the breaker tag touches it, by solid contact or by
 * trigger; the object that ran into it is left alone.
 */
#include "platform/kits/BreakOnContact.h"

#include "platform/core/Collision.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace platform {

void BreakOnContact::OnCollisionEnter(const Collision& collision) {
  if (collision.gameObject != nullptr && collision.gameObject->CompareTag(breakerTag)) Destroy(&gameObject());
}

void BreakOnContact::OnTriggerEnter(Collider& other) {
  if (other.gameObject().CompareTag(breakerTag)) Destroy(&gameObject());
}

void BreakOnContact::Describe(TypeBuilder<BreakOnContact>& t) { t.Field<&BreakOnContact::breakerTag>("breakerTag"); }

}  // namespace platform
