#pragma once
#include "platform/core/AssetRefs.h"
#include "platform/core/TypeRegistry.h"

namespace game {

/// Keeps the enemies topped up: every TimeSpawn seconds of game time, while fewer active objects are
/// tagged "Enemy" than ObjectCount, adds a copy of ObjectSpawn 20 m above a point scattered within
/// Radiun, at a random scale of 5 to 19.
class Spawner : public platform::Component {
 public:
  platform::TemplateRef ObjectSpawn;
  float timeSpawnTemp = 0.0f;  // game time of the last spawn
  float TimeSpawn = 20.0f;     // seconds of game time between spawns
  float ObjectCount = 0.0f;    // population bound
  int Radiun = 0;              // horizontal scatter, whole metres

  void Start();
  void Update();

  static void Describe(platform::TypeBuilder<Spawner>& t);
};

}  // namespace game
