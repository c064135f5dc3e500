/*
 * Turns the first touch by an object with the breaker tag, solid or trigger, into one sound, one
 * burst of effects and the removal of the object; both contact handlers feed the same Break, which
 * the broken_ flag limits to a single run.
 */
#include "platform/kits/BreakOnContact.h"

#include "platform/core/Collision.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/audio/AudioSource.h"
#include "platform/presentation/Effects.h"
#include "platform/presentation/MeshRenderer.h"

namespace platform {

void BreakOnContact::Break() {
  if (broken_) return;
  // Set before anything else, because the object outlives this call until the end of the frame and
  // a further contact would repeat the effects.
  broken_ = true;
  // Glass shatters with its sound and shards; anything else bursts into splinters and dust.
  const MeshRenderer* mesh = gameObject().GetComponent<MeshRenderer>();
  const bool glass = mesh != nullptr && mesh->material == "glass";
  const Vec3 at = transform().Position();
  if (glass) {
    Audio::PlayClipAtPoint("glass", at, 1.0f);
    Effects::Shards(at, transform().LossyScale(), Vec3(mesh->color));
  } else {
    Audio::PlayClipAtPoint("hit", at, 0.8f);
    Effects::Impact(at, kUp, false);
    Effects::Dust(at, 1.0f);
  }
  Destroy(&gameObject());
}

void BreakOnContact::OnCollisionEnter(const Collision& collision) {
  if (collision.gameObject != nullptr && collision.gameObject->CompareTag(breakerTag)) Break();
}

void BreakOnContact::OnTriggerEnter(Collider& other) {
  if (other.gameObject().CompareTag(breakerTag)) Break();
}

void BreakOnContact::Describe(TypeBuilder<BreakOnContact>& t) { t.Field<&BreakOnContact::breakerTag>("breakerTag"); }

}  // namespace platform
