/*
 * Ties a character's place in the registry to its life and activity. Awake caches the health
 * component that IsAlive needs, OnEnable adds the character, and disabling, destruction or death
 * removes it. These can follow one another for the same character, and a repeated removal finds
 * nothing to erase.
 */
#include "platform/kits/CharacterActor.h"

#include "platform/kits/CharacterHealth.h"
#include "platform/kits/CharacterRegistry.h"
#include "platform/kits/EnemyAI.h"

namespace platform {

void CharacterActor::Awake() { health_ = Ref<CharacterHealth>(gameObject().GetComponent<CharacterHealth>()); }

CharacterHealth* CharacterActor::Health() const { return health_.Get(); }

bool CharacterActor::IsAlive() const {
  const CharacterHealth* h = health_.Get();
  return h != nullptr && !h->IsDead();
}

void CharacterActor::OnEnable() {
  // A dead character that is enabled again stays out of the registry.
  if (IsAlive()) CharacterRegistry::Add(*this);
}

void CharacterActor::OnDisable() { CharacterRegistry::Remove(*this); }

void CharacterActor::OnDestroy() { CharacterRegistry::Remove(*this); }

void CharacterActor::OnDeath() {
  CharacterRegistry::Remove(*this);
  if (auto* ai = gameObject().GetComponent<EnemyAI>()) ai->SetEnabled(false);
}

void CharacterActor::Describe(TypeBuilder<CharacterActor>& t) { t.Field<&CharacterActor::side>("side"); }

}  // namespace platform
