/*
 * Turns damage into a single death: ApplyDamage lowers hp and at 0 or below runs Die, which sets
 * its flag first so that damage dealt while the hook runs is ignored.
 */
#include "platform/kits/Health.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"

namespace platform {

std::function<void(GameObject&)> Health::onDeath;

void Health::Awake() {
  if (maxHp < 1) maxHp = 1;
  // Only the upper end is clamped: an hp of 0 or below set in the scene stays, and the first hit
  // of at least 1 then kills.
  hp = std::min(hp, maxHp);
}

void Health::ApplyDamage(int amount) {
  if (dead_ || amount < 1) return;
  // In 64 bits and clamped back: a scene may hold any int, and the sum must not overflow.
  const std::int64_t left = static_cast<std::int64_t>(hp) - amount;
  hp = static_cast<int>(std::max<std::int64_t>(left, std::numeric_limits<int>::min()));
  if (hp <= 0) Die();
}

void Health::Die() {
  dead_ = true;
  Transform& t = transform();
  const Vec3 position = t.Position();
  if (hitSound) Audio::PlayClipAtPoint(hitSound.name, position, 1.0f);
  if (deathEffect) Instantiate(deathEffect, position, t.Rotation());
  if (onDeath) onDeath(gameObject());
  Destroy(&gameObject());
}

void Health::Describe(TypeBuilder<Health>& t) {
  t.Field<&Health::hp>("hp")
      .Field<&Health::maxHp>("maxHp")
      .Field<&Health::hitSound>("hitSound")
      .Field<&Health::deathEffect>("deathEffect")
      .Op<&Health::ApplyDamage>("ApplyDamage");
}

}  // namespace platform
