#pragma once
#include "platform/core/TypeRegistry.h"

namespace game {

/// A failure zone of a course, on an object with a trigger collider: every entry of the player fails
/// the level again.
class FailCheck : public platform::Component {
 public:
  void OnTriggerEnter(platform::Collider& other);

  static void Describe(platform::TypeBuilder<FailCheck>&) {}
};

}  // namespace game
