#pragma once
#include "platform/core/TypeRegistry.h"

namespace game {

/// The finish line of a course, on an object with a trigger collider. The player reaching it freezes
/// the game (time scale 0) and wins the level; the player leaving it again, which can only happen once
/// the time scale has been raised (the resume button), makes the finish solid.
class EndLevelTigger : public platform::Component {
 public:
  void OnTriggerEnter(platform::Collider& other);
  void OnTriggerExit(platform::Collider& other);

  static void Describe(platform::TypeBuilder<EndLevelTigger>&) {}
};

}  // namespace game
