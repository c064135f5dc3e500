#pragma once
#include <vector>

#include "platform/core/TypeRegistry.h"

namespace platform {

class EnemyAI;

/// A place an enemy may hide behind: its object's position is where the enemy crouches, its forward
/// axis points out of the cover toward where the danger is expected. One enemy at a time.
class CoverPoint : public Component {
 public:
  Ref<EnemyAI> occupant;  // the enemy that claimed it, none when free

  void OnEnable();
  void OnDisable();

  /// The free cover point nearest to `from` within `range` metres, preferring points that face the
  /// threat at `threat` (forward axis within 90 degrees of it); nullptr if none.
  static CoverPoint* FindFree(Vec3 from, Vec3 threat, float range);
  static const std::vector<Ref<CoverPoint>>& All();

};

}  // namespace platform
