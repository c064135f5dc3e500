#pragma once
#include "platform/core/TypeRegistry.h"

namespace platform {

class CharacterHealth;

/// A cover-shooter character: its side (the player's side is 0 by convention, enemies 1) and its
/// health. While its object is active and it lives, it is listed in the CharacterRegistry.
class CharacterActor : public Component {
 public:
  int side = 0;

  void Awake();
  void OnEnable();
  void OnDisable();
  void OnDestroy();

  /// The character's health component (on the same object), or nullptr.
  CharacterHealth* Health() const;
  /// True while it has a health component that is not dead.
  bool IsAlive() const;
  /// The kit's handling of a death: the character leaves the registry and its behaviour stops.
  void OnDeath();

  static void Describe(TypeBuilder<CharacterActor>& t);

 private:
  Ref<CharacterHealth> health_;
};

}  // namespace platform
