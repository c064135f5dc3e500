#pragma once
#include <string_view>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/math/MathUtil.h"

namespace platform {

class CharacterActor;

/// The living cover-shooter characters, in the order they joined (their objects became active).
class CharacterRegistry {
 public:
  /// The living characters; entries whose object is gone are dropped first. No allocation.
  static const std::vector<Ref<CharacterActor>>& Living();
  /// Where a character's head point is under the main camera: x, y 0..1 across the screen from the
  /// bottom-left corner, z the depth in front of the camera (negative behind); (0, 0, 0) without a camera.
  static Vec3 ViewportPoint(const CharacterActor& actor);
  /// The living character nearest to `from` whose side differs from `side`, within `range` metres.
  static CharacterActor* NearestOpponent(Vec3 from, int side, float range);
  /// Brings the health of up to `maxCount` (all when negative) living characters tagged `tag` to 0,
  /// in registry order; returns how many died.
  static int KillTagged(std::string_view tag, int maxCount);

  static void Add(CharacterActor& actor);
  static void Remove(CharacterActor& actor);
  /// Forgets everyone (a fresh world).
  static void Clear();
};

}  // namespace platform
