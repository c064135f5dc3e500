#pragma once
#include "platform/core/TypeRegistry.h"

namespace platform {
class Collider;
}

namespace game {

/// The weapon pick-up: walking into a zone tagged "hold_weapon" offers the take-weapon button;
/// hold_weapon() hands the weapon over and swaps the walking controls for the shooting ones. On a
/// player whose inventory holds that weapon, it is put in hand and the weapon button reaches it.
class script : public platform::Component {
 public:
  platform::ObjectRef joy1;
  platform::ObjectRef joy2;
  platform::ObjectRef weapon;
  platform::ObjectRef weapon_btn;
  platform::ObjectRef fire_btn;
  platform::ObjectRef officer;
  platform::ObjectRef main_cam;
  platform::ObjectRef touchpads;
  platform::ObjectRef mobile_control;

  void OnTriggerEnter(platform::Collider& other);
  /// The take-weapon button's handler.
  void hold_weapon();

  static void Describe(platform::TypeBuilder<script>& t);
};

}  // namespace game
