#pragma once
#include <string>

#include "platform/core/TypeRegistry.h"

namespace game {

/// A movement-hint zone along the course: while the player touches its collider (solid or trigger)
/// the level controller pulses the hint button named by `buttonToBlink`. Leaving any zone clears the
/// hint, even while the player is still inside another one.
class UiControllerHelp : public platform::Component {
 public:
  std::string buttonToBlink;  // "Sprint", "Jump", "Crouch" or "Roll"

  void OnCollisionEnter(const platform::Collision& collision);
  void OnCollisionExit(const platform::Collision& collision);
  void OnTriggerEnter(platform::Collider& other);
  void OnTriggerExit(platform::Collider& other);

  static void Describe(platform::TypeBuilder<UiControllerHelp>& t);

 private:
  void PlayerCame();
  static void PlayerLeft();
};

}  // namespace game
