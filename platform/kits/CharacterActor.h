#pragma once
#include "platform/core/TypeRegistry.h"

namespace platform {

class CharacterHealth;

/// A cover-shooter character: its side (the player's side is 0 by convention, enemies 1) and its
/// health. While its object is active and it lives, it is listed in the CharacterRegistry.
class CharacterActor : public Component {
 public:
  int side = 0;
  float headHeight = 1.8f;  // metres from the object's origin (the feet) up to the top of the head

  /// The top of the head in the world: where the game's markers (bars, brackets, names, arrows) point.
  Vec3 HeadPoint() const;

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

/// Where a marker for `object` points: a character's head point, the position of anything else.
Vec3 MarkerPoint(const GameObject& object);

}  // namespace platform
