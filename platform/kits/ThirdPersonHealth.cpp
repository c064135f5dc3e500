#include "platform/kits/ThirdPersonHealth.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/kits/ThirdPersonCharacter.h"
#include "platform/kits/ThirdPersonHooks.h"

namespace platform {

void ThirdPersonHealth::Awake() {
  if (!(maxHp > 0.0f) || !std::isfinite(maxHp)) maxHp = 100.0f;
  if (!std::isfinite(hp)) hp = maxHp;
  hp = std::clamp(hp, 0.0f, maxHp);
}

void ThirdPersonHealth::TakeDamage(float amount) {
  if (dead_ || dying_ || !(amount > 0.0f) || !std::isfinite(amount)) return;
  SetHp(hp - amount);
}

void ThirdPersonHealth::SetHp(float value) {
  if (dead_ || dying_ || !std::isfinite(value)) return;
  hp = std::clamp(value, 0.0f, maxHp);
  if (hp <= 0.0f) Die();
}

void ThirdPersonHealth::Die() {
  // The game hears of the player's death while the character still counts as alive.
  // Hits that land while the game handles the report change nothing.
  dying_ = true;
  if (gameObject().CompareTag("Player")) ThirdPersonHooks::OnPlayerHealthZero();
  dying_ = false;
  dead_ = true;
  hp = 0.0f;
  if (auto* character = gameObject().GetComponent<ThirdPersonCharacter>()) character->OnDeath();
}

void ThirdPersonHealth::Describe(TypeBuilder<ThirdPersonHealth>& t) {
  t.Field<&ThirdPersonHealth::hp>("hp")
      .Field<&ThirdPersonHealth::maxHp>("maxHp")
      .Op<&ThirdPersonHealth::TakeDamage>("TakeDamage");
}

}  // namespace platform
