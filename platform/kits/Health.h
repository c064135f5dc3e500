#pragma once
#include <functional>

#include "platform/core/AssetRefs.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

/// The weapon kit's hit points of a breakable object or a target. Damage is whole points; the first
/// time the points reach 0 or below the object dies once: its death sound plays where it stood, its
/// death effect is spawned there, the death hook hears of it, and the object is destroyed.
class Health : public Component {
 public:
  int hp = 100;            // current hit points
  int maxHp = 100;         // hit points when full; a value below 1 reads as 1
  AudioClipRef hitSound;   // played at the object's position when it dies; none: silent
  TemplateRef deathEffect;  // spawned at the object's pose when it dies; none: nothing

  /// Called once per death, after the sound and effect and before the object is destroyed; installed
  /// by the game (empty: none). The object is still whole while the hook runs.
  static std::function<void(GameObject&)> onDeath;

  void Awake();
  /// Takes `amount` hit points (amounts below 1 are ignored: a hit never heals); 0 or below kills.
  void ApplyDamage(int amount);
  bool IsDead() const { return dead_; }

  static void Describe(TypeBuilder<Health>& t);

 private:
  void Die();
  bool dead_ = false;
};

}  // namespace platform
