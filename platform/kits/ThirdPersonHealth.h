#pragma once
#include <string_view>

#include "platform/core/TypeRegistry.h"

namespace platform {

/// Hit points of the third-person character, taken by hazards and hard landings. The first time they
/// reach 0 the player character (tag "Player") reports it through ThirdPersonHooks::OnPlayerHealthZero,
/// and only then does the kit's own death handling run: the character stops and falls over.
class ThirdPersonHealth : public Component {
 public:
  float hp = 100.0f;     // current hit points, 0..maxHp
  float maxHp = 100.0f;  // a value that is not positive and finite reads as 100

  void Awake();
  /// Takes `amount` hit points (ignored when not positive and finite, or after death).
  void TakeDamage(float amount);
  /// Sets the hit points, clamped to 0..maxHp; 0 kills a living character.
  void SetHp(float value);
  bool IsDead() const { return dead_; }
  /// Brings the hit points of up to `maxCount` (all when negative) living third-person characters
  /// tagged `tag` in the current world to 0, each dying as a fatal hit would; returns how many died.
  static int KillTagged(std::string_view tag, int maxCount);

  static void Describe(TypeBuilder<ThirdPersonHealth>& t);

 private:
  void Die();
  bool dead_ = false;
  bool dying_ = false;  // the death is being reported
};

}  // namespace platform
