#pragma once
#include "platform/core/TypeRegistry.h"

namespace platform {

/// Hit points of a cover-shooter character. The character dies once, the first time its health
/// reaches 0: the kit stops the character and takes it out of the living registry, then calls the
/// death hook that the game installs at start-up. Projectiles and blasts take their damage from this
/// health (a shooter's own shots do not touch it: they ignore its collider); these points are the only
/// hit points a character has.
class CharacterHealth : public Component {
 public:
  float health = 100.0f;     // current hit points, 0..maxHealth
  float maxHealth = 100.0f;  // hit points when full; a value that is not positive reads as 1
  bool removeOnDeath = false;  // destroy the object removeDelay seconds (game time) after the death
  float removeDelay = 3.0f;

  /// Called once per death, after the kit's own handling; installed by the game (null: none).
  using DeathHook = void (*)(CharacterHealth& dead);
  static DeathHook deathHook;

  void Awake();
  /// Takes `amount` hit points (negative or non-finite amounts are ignored); reaching 0 kills.
  void TakeDamage(float amount);
  /// The weapon kit's integer damage, as projectiles and blasts deal it.
  void ApplyDamage(int amount) { TakeDamage(static_cast<float>(amount)); }
  /// Sets the health, clamped to 0..maxHealth; 0 kills a living character.
  void SetHealth(float value);
  bool IsDead() const { return dead_; }
  /// A contact with a damaging object: takes its damage once per contact (see the class comment).
  /// health / maxHealth, 0..1.
  float Fraction() const;

  static void Describe(TypeBuilder<CharacterHealth>& t);
  static void ResetStatics() {}

 private:
  void Die();
  bool dead_ = false;
};

}  // namespace platform
