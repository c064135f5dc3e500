#pragma once
namespace platform {
class CharacterHealth;
class PlayerInput;
}  // namespace platform

namespace game {

/// The game's handlers at the cover-shooter kit's hook points: a character's death (the player's
/// fails the level, an enemy's is counted), the pointer lock's permission, and the starting weapon.
/// InstallGameHooks (game/runtime/GameHooks.h) puts them in place.
class MissionHooks {
 public:
  /// A character died: "Player" fails the level, "Enemy" counts toward completion, others nothing.
  static void OnCharacterDeath(platform::CharacterHealth& dead);
  /// The pointer may be captured only while ArmyGlobal::cursorLock holds.
  static bool MayLockPointer();
  /// Combat levels 1-3 start with weapon 1, combat 4-10 with weapon 2, shooting levels with weapon 3;
  /// other modes keep the scene's targetIndex. The weapon is then taken in hand.
  static void StartingWeapon(platform::PlayerInput& input);
};

}  // namespace game
