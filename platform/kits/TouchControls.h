#pragma once
// The touch controls as the game reads them: one movement stick and virtual buttons by name, driven by
// fingers and the mouse on the on-screen Joystick and TouchButtons, by desktop keys, and by scripts.
//
// Frame order: the app calls TouchControls::BeginFrame() once at the start of every frame, after the
// window's events have reached Input and before any component's Update (the world's frame hook). Every
// query then reads the same values for the whole frame, whatever order components run in.
//
// Desktop keys: W A S D and the arrows move the stick (combined, normalised). Space Jump, E Action,
// left Ctrl Fire, Q ChangeWeapon, left Shift Sprint, C Crouch, R Roll.
#include <optional>
#include <string_view>

#include "platform/math/MathUtil.h"

namespace platform {

class Joystick;
class TouchButton;

class TouchControls {
 public:
  /// What a script does to a button: Tap (down this frame, up the next), Down (hold), Up (let go).
  enum class Press { Tap, Down, Up };

  /// Updates sticks and buttons from Input, the keys and the script; once a frame, before Update.
  static void BeginFrame();

  /// The movement stick this frame: x right, y up, length at most 1. A dragged Joystick wins, then the
  /// script's stick when off centre, then the keys.
  static Vec2 Stick();
  /// True while the button is held (finger on its TouchButton, its key, or the script).
  static bool Button(std::string_view name);
  /// True in the frame the button went down.
  static bool ButtonDown(std::string_view name);
  /// True in the frame the button was let go.
  static bool ButtonUp(std::string_view name);

  /// Holds the script's stick at `value` (each axis clamped to -1..1, length to 1; (0, 0) lets go) from
  /// the next BeginFrame on. An off-centre script stick counts as walking (Joystick::playWalkingSoundCheck).
  static void SetScriptStick(Vec2 value);
  /// Presses or releases the button NAME from the next BeginFrame on, read exactly as a finger would:
  /// Tap reads down (and held) in the next frame and up in the one after. No TouchButton of that name
  /// need exist. Returns false, doing nothing, for an empty name.
  static bool ScriptButton(std::string_view name, Press press);
  /// "tap", "down" or "up" as a Press; nothing for any other word.
  static std::optional<Press> ParsePress(std::string_view word);

  /// Lets go of every button, the script's stick and the drags, and clears the walking flag (tests; a
  /// fresh run in one process). Live Joysticks and TouchButtons stay registered.
  static void Reset();

 private:
  friend class Joystick;
  friend class TouchButton;
  // Controls join while active and enabled.
  static void Add(Joystick* stick);
  static void Remove(Joystick* stick);
  static void Add(TouchButton* button);
  static void Remove(TouchButton* button);
};

}  // namespace platform
