#include "platform/kits/ThirdPersonHealth.h"

#include <algorithm>
#include <cmath>

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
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

int ThirdPersonHealth::KillTagged(std::string_view tag, int maxCount) {
  World* world = World::Current();
  if (world == nullptr || maxCount == 0) return 0;
  // A death may change the world (the level fails, panels open): pick the victims first.
  std::vector<Component*> found;
  const TypeInfo* type = TypeTag<ThirdPersonHealth>::info;
  if (type == nullptr) return 0;  // the kit is not registered in this run
  world->FindObjectsOfType(*type, found);
  std::vector<Ref<ThirdPersonHealth>> victims;
  for (Component* c : found) {
    auto* health = static_cast<ThirdPersonHealth*>(c);
    if (maxCount >= 0 && static_cast<int>(victims.size()) >= maxCount) break;
    if (!health->IsDead() && health->IsActiveAndEnabled() && health->gameObject().CompareTag(tag))
      victims.emplace_back(health);
  }
  int killed = 0;
  for (const Ref<ThirdPersonHealth>& v : victims) {
    ThirdPersonHealth* health = v.Get();
    if (health == nullptr || health->IsDead()) continue;
    health->SetHp(0.0f);
    if (health->IsDead()) ++killed;
  }
  return killed;
}

void ThirdPersonHealth::Describe(TypeBuilder<ThirdPersonHealth>& t) {
  t.Field<&ThirdPersonHealth::hp>("hp")
      .Field<&ThirdPersonHealth::maxHp>("maxHp")
      .Op<&ThirdPersonHealth::TakeDamage>("TakeDamage");
}

}  // namespace platform
