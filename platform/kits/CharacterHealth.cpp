/*
 * Keeps hit points within 0..maxHealth and turns the first arrival at 0 into a single death.
 * Damage goes through SetHealth, which clamps and then calls Die; from then on dead_ blocks every
 * further change made through these methods.
 */
#include "platform/kits/CharacterHealth.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Collision.h"
#include "platform/core/World.h"
#include "platform/kits/CharacterActor.h"

namespace platform {

CharacterHealth::DeathHook CharacterHealth::deathHook = nullptr;

void CharacterHealth::Awake() {
  // The negated comparison also catches NaN, which would pass a plain test for zero or less.
  if (!(maxHealth > 0.0f) || !std::isfinite(maxHealth)) maxHealth = 1.0f;
  if (!std::isfinite(health)) health = maxHealth;
  health = std::clamp(health, 0.0f, maxHealth);
}

float CharacterHealth::Fraction() const { return maxHealth > 0.0f ? health / maxHealth : 0.0f; }

void CharacterHealth::TakeDamage(float amount) {
  if (dead_ || !(amount > 0.0f) || !std::isfinite(amount)) return;
  // With 10 points left, 25 damage gives -15, which SetHealth clamps to 0 and treats as a death.
  SetHealth(health - amount);
}

void CharacterHealth::SetHealth(float value) {
  if (dead_ || !std::isfinite(value)) return;
  health = std::clamp(value, 0.0f, maxHealth);
  if (health <= 0.0f) Die();
}

void CharacterHealth::Die() {
  // Set before anything else runs, so a hook that damages this character again returns early
  // instead of starting a second death.
  dead_ = true;
  health = 0.0f;
  // The kit's own handling first: the character leaves the living and stops acting.
  if (auto* actor = gameObject().GetComponent<CharacterActor>()) actor->OnDeath();
  if (removeOnDeath) Destroy(&gameObject(), removeDelay);
  if (deathHook != nullptr) deathHook(*this);
}

void CharacterHealth::Describe(TypeBuilder<CharacterHealth>& t) {
  t.Field<&CharacterHealth::health>("health")
      .Field<&CharacterHealth::maxHealth>("maxHealth")
      .Field<&CharacterHealth::removeOnDeath>("removeOnDeath")
      .Field<&CharacterHealth::removeDelay>("removeDelay")
      .Op<&CharacterHealth::TakeDamage>("TakeDamage")
      .Op<&CharacterHealth::ApplyDamage>("ApplyDamage");
}

}  // namespace platform
