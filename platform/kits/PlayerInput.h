#pragma once
#include <vector>

#include "platform/core/TypeRegistry.h"

namespace platform {

struct OperationInfo;

/// The cover-shooter player's input: walks by the touch controls' stick, turns toward the nearest
/// opponent in reach (aim assist) or else along the walk, keeps up to three inventory weapons (objects
/// that are switched on when in hand), fires the weapon in hand while "Fire" is held, and cycles the
/// weapons with "ChangeWeapon". Desktop keys 1 to 3 take an inventory weapon, 0 puts it away. An aim
/// turn (SetAimInput) turns the character by hand and takes over from the aim assist while it is off
/// centre. The player aims by hand too: a finger (or the mouse) that goes down on the right half of the
/// screen, off every on-screen control, turns the character as it drags sideways, and the left and
/// right arrow keys turn it (then they no longer step sideways; A and D still do).
class PlayerInput : public Component {
 public:
  static constexpr int kInventorySize = 3;

  std::vector<ObjectRef> inventory;  // weapon objects; entry k - 1 is weapon number k
  int targetIndex = 0;     // the starting weapon number and the highest number cycling reaches
  int weaponIndex = 0;     // weapon number of the cycling button; 0 none
  int equippedWeapon = 0;  // 0 unarmed, k for inventory entry k - 1
  float moveSpeed = 5.0f;       // metres per second at full stick
  float turnSpeed = 540.0f;     // degrees per second
  float aimAssistRange = 45.0f; // metres; 0 turns the assist off
  float dragTurn = 150.0f;      // degrees turned by an aim drag across one screen height
  ObjectRef viewCamera;         // movement is relative to this camera's heading; world axes when none
  /// Multiplies the turn of aim drags and aim keys (not SetAimInput): the player's aim sensitivity,
  /// 0.25 to 2, 1 by default. Values outside are clamped, a value that is not a number reads as 1.
  static float aimSensitivity;

  /// Called when the component is created, after the kit's own set-up; installed by the game (null: none).
  using StartHook = void (*)(PlayerInput& input);
  static StartHook startHook;

  void Awake();
  void Update();

  /// Takes weapon number k: 1..inventory size equips entry k - 1, 0 or less or beyond the inventory
  /// puts the weapon away; with no inventory at all a number of 1 or more does nothing.
  void EquipNumber(int k);
  /// Holds the aim input at `turn`, -1 (full left) to 1 (full right), turning at turnSpeed degrees per
  /// second times the value; 0 gives the facing back to the aim assist and the walk. Kept until changed.
  void SetAimInput(float turn);
  float AimInput() const { return aimInput_; }
  /// True while "Fire" is held with a weapon in hand (as of this frame's Update).
  bool IsFiring() const { return firing_; }
  /// True while a pointer that went down in the aim area drags the aim.
  bool IsAimDragged() const { return aimPointer_ >= 0; }
  /// Puts inventory entry `index` (from 0) in hand; out of range does nothing.
  void Equip(int index);
  /// Puts the weapon away.
  void Unequip();
  /// The weapon object in hand, or nullptr.
  GameObject* EquippedObject() const;

  static void Describe(TypeBuilder<PlayerInput>& t);

 private:
  void Move(float dt, float dragDegrees);
  // Pulls the trigger of the weapon in hand; false when there is none to pull.
  bool FireHeld();
  // Follows the aim drag; returns the turn in degrees it made this frame (0 without a drag).
  float DragTurnDegrees();
  // True when a pointer going down at `pixels` lands on an on-screen control or a visible UI panel.
  bool OnInterface(Vec2 pixels);

  Ref<Component> shooter_;                 // the component of the weapon in hand that can Shoot
  const OperationInfo* shoot_ = nullptr;
  float aimInput_ = 0.0f;
  bool firing_ = false;
  int aimPointer_ = -1;         // the pointer dragging the aim, -1 none
  float aimPointerX_ = 0.0f;    // its x at the last frame, pixels
  std::vector<GameObject*> roots_;  // scratch for the interface test
};

}  // namespace platform
