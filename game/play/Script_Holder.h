#pragma once
#include "platform/core/TypeRegistry.h"

namespace game {

/// The free hang hop. On an object that moves with the player: inside a trigger tagged
/// "Free_Hang_Hop" it offers the hang-hop button; pressing it hands the scene to an animated double of
/// the character for 21 s of game time, after which the exit button puts the playable character back
/// at `exitpos` with its controls.
class Script_Holder : public platform::Component {
 public:
  static constexpr float kHangHopSeconds = 21.0f;  // game time from the button to the exit button

  platform::ObjectRef joys1;              // image of the first on-screen stick
  platform::ObjectRef joys2;              // image of the second on-screen stick
  platform::ObjectRef exitpos;            // where the character stands after the sequence
  platform::ObjectRef cop;                // the playable character
  platform::ObjectRef animated_cop;       // the animated double
  platform::ObjectRef cop_cam;            // the character's camera
  platform::ObjectRef animated_cop_cam;   // the double's camera
  platform::ObjectRef Hanp_Hop_Btn;       // the hang-hop button
  platform::ObjectRef exit_Hand_Hop_Btn;  // the exit button
  platform::ObjectRef mobile_control;     // root of the on-screen controls

  void OnTriggerEnter(platform::Collider& other);
  void OnTriggerExit(platform::Collider& other);

  /// The hang-hop button: hides the controls and the character, plays the double, and schedules anim().
  void animated_Button();
  /// The end of the sequence: the double holds its last pose and the exit button appears.
  void anim();
  /// The exit button: the character and its controls come back at `exitpos`.
  void leafanim();

  static void Describe(platform::TypeBuilder<Script_Holder>& t);
};

}  // namespace game
