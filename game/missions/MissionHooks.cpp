/*
 * Looks up the UIController or ArmyGamePlay instance when a death arrives, so one that is absent
 * just means no reaction.
 */
#include "game/missions/MissionHooks.h"

#include "game/missions/ArmyGamePlay.h"
#include "game/play/ArmyGlobal.h"
#include "game/play/UIController.h"
#include "game/progress/ProgressKeys.h"
#include "platform/kits/CharacterHealth.h"
#include "platform/kits/PlayerInput.h"
#include "platform/store/PlayerPrefs.h"

namespace game {

void MissionHooks::OnCharacterDeath(platform::CharacterHealth& dead) {
  const platform::GameObject& o = dead.gameObject();
  if (o.CompareTag("Player")) {
    if (UIController* ui = UIController::instance.Get()) ui->LevelFail();
  } else if (o.CompareTag("Enemy")) {
    if (ArmyGamePlay* director = ArmyGamePlay::instance.Get()) director->CheckForComplete();
  }
}

bool MissionHooks::MayLockPointer() { return ArmyGlobal::cursorLock; }

void MissionHooks::StartingWeapon(platform::PlayerInput& input) {
  const int mode = platform::PlayerPrefs::GetInt(kModeKey);
  // Level 3 still gives weapon 1 and level 4 gives weapon 2.
  if (mode == 2) input.targetIndex = platform::PlayerPrefs::GetInt("CCurrentLevel") <= 3 ? 1 : 2;
  else if (mode == 3) input.targetIndex = 3;
  // Runs whatever the mode, so modes other than 2 and 3 equip the targetIndex the component
  // already had.
  input.EquipNumber(input.targetIndex);
}

}  // namespace game
