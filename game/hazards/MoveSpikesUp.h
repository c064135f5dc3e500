#pragma once
#include "platform/core/TypeRegistry.h"
#include "platform/math/MathUtil.h"

namespace game {

/// Spikes that travel in a straight line between where they were placed and the same spot at world
/// height 0.65, at 2 units per second of game time, turning round at each end without a pause. Both
/// ends are taken on the first frame; at time scale 0 the spikes stand still.
class MoveSpikesUp : public platform::Component {
 public:
  static constexpr float kTopHeight = 0.65f;      // world y of the upper end
  static constexpr float kUnitsPerSecond = 2.0f;  // travel speed

  platform::Vec3 to{0.0f};    // upper end (world)
  platform::Vec3 back{0.0f};  // lower end: the placed world position
  bool check = false;         // false while moving to `to`, true while moving back

  void Start();
  void Update();
  static void Describe(platform::TypeBuilder<MoveSpikesUp>& t);
};

}  // namespace game
