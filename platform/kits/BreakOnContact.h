#pragma once
#include <string>

#include "platform/core/TypeRegistry.h"

namespace platform {

/// A breakable pane or crate: an object tagged `breakerTag` that runs into it (solid contact or its
/// trigger) breaks it, and the object is removed at the end of the frame. Both sides still get the
/// contact, so a score counted on the breaker sees the hit.
class BreakOnContact : public Component {
 public:
  std::string breakerTag = "Player";

  void OnCollisionEnter(const Collision& collision);
  void OnTriggerEnter(Collider& other);

  static void Describe(TypeBuilder<BreakOnContact>& t);

 private:
  void Break();
  bool broken_ = false;
};

}  // namespace platform
