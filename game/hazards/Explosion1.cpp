/*
 * Takes one snapshot of the colliders round the object and uses the same centre and radius for the
 * visual effect and the push. Sound is optional and never holds up the push.
 */
#include "game/hazards/Explosion1.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/presentation/Effects.h"

namespace game {

void Explosion1::Start() {
  const platform::Vec3 centre = transform().Position();
  const auto radius = static_cast<float>(Radius);
  std::vector<platform::Collider*> hits;
  platform::Physics::OverlapSphere(centre, radius, hits);
  platform::Effects::Explosion(centre, radius);
  // A blast without sounds is silent; it still pushes.
  if (!Sounds.empty()) {
    // The index relies on Range leaving out its upper bound: three clips give 0, 1 or 2.
    const platform::AudioClipRef& clip = Sounds[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(Sounds.size())))];
    if (clip) platform::Audio::PlayClipAtPoint(clip.name, centre, 1.0f);
  }
  // Colliders with no rigid body on their own object, such as fixed scenery, are passed over.
  for (platform::Collider* c : hits)
    if (auto* body = c->gameObject().GetComponent<platform::Rigidbody>())
      body->AddExplosionForce(static_cast<float>(Force), centre, radius, kUpwardsModifier, platform::ForceMode::Force);
}

void Explosion1::Describe(platform::TypeBuilder<Explosion1>& t) {
  t.Field<&Explosion1::Force>("Force").Field<&Explosion1::Radius>("Radius").Field<&Explosion1::Sounds>("Sounds");
}

}  // namespace game
