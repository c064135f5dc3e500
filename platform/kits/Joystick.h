#pragma once
#include "platform/core/TypeRegistry.h"

namespace platform {

/// The touch controls' movement stick: a UI element (RectTransform under a Canvas) that a finger or
/// the mouse drags from its centre. Its knob (`handle`) follows the drag within `radius`. When no
/// pointer holds it, it shows the stick the keys (W A S D, arrows) or a script give. TouchControls
/// updates it once per frame (TouchControls::BeginFrame); it has no callbacks of its own per frame.
class Joystick : public Component {
 public:
  ObjectRef handle;       // the knob image, a child of the stick, moved by its local position
  float radius = 100.0f;  // reference units from the centre to full deflection
  float deadZone = 0.1f;  // deflections shorter than this (0..1) read as 0

  /// True while the player moves: the stick is dragged (even at its centre), or the key- or
  /// script-driven stick is off centre. False once the finger lifts or the keys and script let go.
  /// TouchControls writes it only when it changes. The level's footsteps follow it.
  static bool playWalkingSoundCheck;

  /// The stick this frame: x right, y up, each -1..1, length at most 1; (0, 0) at rest.
  Vec2 Value() const { return value_; }
  /// True while a pointer that went down on the stick holds it.
  bool IsDragged() const { return pointerId_ >= 0; }

  ~Joystick() override;
  void Awake();
  void OnEnable();
  void OnDisable();

  static void Describe(TypeBuilder<Joystick>& t);
  /// Puts the touch controls back to their start state (a fresh run in one process).
  static void ResetStatics();

 private:
  friend class TouchControls;
  void Grab(int pointerId);
  void Release();
  // Follows the pointer at `pixels` (from the bottom-left corner).
  void Drag(Vec2 pixels);
  // Shows a stick that no pointer holds (keys, script).
  void Show(Vec2 value);
  void MoveKnob(Vec2 offset);
  float Radius() const;
  float DeadZone() const;

  int pointerId_ = -1;
  Vec2 value_{0.0f};
  Vec3 handleRest_{0.0f};
  bool registered_ = false;
};

}  // namespace platform
