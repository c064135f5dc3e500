/*
 * Keeps a character's place in the CharacterRegistry in step with its life: Awake caches the
 * health component, OnEnable lists the actor if that health is not dead, and disabling,
 * destruction or death takes it out.
 */
#include "platform/kits/CharacterActor.h"

#include <cmath>

#include "platform/core/GameObject.h"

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
  // Awake must have filled health_ by now: without it IsAlive is false and the character stays
  // unlisted.
  if (IsAlive()) CharacterRegistry::Add(*this);
}

void CharacterActor::OnDisable() { CharacterRegistry::Remove(*this); }

void CharacterActor::OnDestroy() { CharacterRegistry::Remove(*this); }

void CharacterActor::OnDeath() {
  CharacterRegistry::Remove(*this);
  if (auto* ai = gameObject().GetComponent<EnemyAI>()) ai->SetEnabled(false);
}

Vec3 CharacterActor::HeadPoint() const {
  // A height that is not finite counts as 0, so markers fall back to the object's origin.
  const float up = std::isfinite(headHeight) ? headHeight : 0.0f;
  return transform().Position() + kUp * up;
}

Vec3 MarkerPoint(const GameObject& object) {
  if (const auto* actor = object.GetComponent<CharacterActor>()) return actor->HeadPoint();
  return object.transform().Position();
}

void CharacterActor::Describe(TypeBuilder<CharacterActor>& t) {
  t.Field<&CharacterActor::side>("side").Field<&CharacterActor::headHeight>("headHeight");
}

}  // namespace platform
