/*
 * Hides its own marker mesh at start, then lets each update add at most one copy, once a template,
 * room in the population and enough elapsed time are all there.
 */
#include "game/missions/Spawner.h"

#include <cstdlib>

#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/presentation/MeshRenderer.h"

namespace game {

void Spawner::Start() {
  if (auto* marker = gameObject().GetComponent<platform::MeshRenderer>()) marker->SetEnabled(false);
}

void Spawner::Update() {
  if (!ObjectSpawn) return;
  const auto enemies = static_cast<float>(gameObject().world().CountWithTag("Enemy"));
  // A full population leaves the timer alone, so a gap that opens long after the last spawn is
  // filled on the next update.
  if (!(ObjectCount > enemies)) return;
  const auto now = static_cast<float>(platform::Time::time());
  if (now < timeSpawnTemp + TimeSpawn) return;
  // A negative scatter would make an empty range; its size is what the designer meant.
  const int r = std::abs(Radiun);
  // The upper bound is exclusive: a Radiun of 3 gives whole offsets from -3 to 2.
  const int x = platform::Random::Range(-r, r);
  const int z = platform::Random::Range(-r, r);
  const platform::Vec3 at = transform().Position() +
                            platform::Vec3(static_cast<float>(x), 20.0f, static_cast<float>(z));
  if (platform::GameObject* copy = platform::Instantiate(ObjectSpawn, at, platform::Quat(1.0f, 0.0f, 0.0f, 0.0f))) {
    const int k = platform::Random::Range(5, 20);
    copy->transform().SetLocalScale(platform::Vec3(static_cast<float>(k)));
  }
  // Restarts the wait even when no copy was made, so a failed attempt is not repeated each frame.
  timeSpawnTemp = now;
}

void Spawner::Describe(platform::TypeBuilder<Spawner>& t) {
  t.Field<&Spawner::ObjectSpawn>("ObjectSpawn")
      .Field<&Spawner::timeSpawnTemp>("timeSpawnTemp")
      .Field<&Spawner::TimeSpawn>("TimeSpawn")
      .Field<&Spawner::ObjectCount>("ObjectCount")
      .Field<&Spawner::Radiun>("Radiun");
}

}  // namespace game
