#pragma once
// An action object of the third-person character kit: a trigger collider in front of a rope, a wall,
// a step, a hurdle, a ladder or a low bar. Its object's tag chooses the move ("ClimbRope", "ClimbUp",
// "StepUp", "JumpOver", "EnterLadderBottom", "EnterLadderTop", "AutoCrouch", "Weapon"); the character
// finds it with its action ray.
#include <string>

#include "platform/core/TypeRegistry.h"

namespace platform {

class ActionTrigger : public Component {
 public:
  std::string text;        // what the prompt shows ("Climb Up", "Climb up Rope", ...)
  bool automatic = false;  // the move starts as soon as the character faces it, without a button
  bool usable = true;      // false: the character refuses the move
  ObjectRef exitPoint;     // where the move ends (the character's feet); else exitOffset is used
  Vec3 exitOffset{0.0f, 0.0f, 1.0f};  // the end in this object's local frame, when exitPoint is none
  ObjectRef topPoint;      // ropes and ladders: the top of the climb (else the exit's height)
  float duration = 0.0f;   // seconds the move takes; 0 lets the kit choose from its length

  /// World position where the move ends.
  Vec3 ExitPosition() const;
  /// Height in metres the climb reaches (ropes and ladders).
  float TopHeight() const;

  static void Describe(TypeBuilder<ActionTrigger>& t);
};

}  // namespace platform
