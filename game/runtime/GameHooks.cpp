#include "game/runtime/GameHooks.h"

#include <string>

#include "game/missions/MissionHooks.h"
#include "game/play/UIController.h"
#include "platform/kits/CharacterHealth.h"
#include "platform/kits/PlayerInput.h"
#include "platform/kits/PointerLock.h"
#include "platform/kits/ThirdPersonHooks.h"
#include "platform/log/Log.h"

namespace game {

namespace {

void PublishActionPrompt(const std::string& text, bool offered) {
  // Assigning an equal string keeps the field's buffer: nothing is allocated in a steady frame.
  if (UIController::buttonToShow != text) UIController::buttonToShow = text;
  UIController::buttonToShowcheck = offered;
}

void PlayerHealthZero() {
  platform::Log::Info("died");
  if (UIController* ui = UIController::instance.Get()) ui->LevelFail();
}

}  // namespace

void InstallGameHooks() {
  // The third-person kit: the action on offer goes to UIController's prompt fields, and the player's
  // health reaching 0 fails the level.
  platform::ThirdPersonHooks::InstallPromptHandler(&PublishActionPrompt);
  platform::ThirdPersonHooks::InstallHealthZeroHandler(&PlayerHealthZero);
  // The cover-shooter kit.
  platform::CharacterHealth::deathHook = &MissionHooks::OnCharacterDeath;
  platform::PointerLock::allowHook = &MissionHooks::MayLockPointer;
  platform::PlayerInput::startHook = &MissionHooks::StartingWeapon;
}

void UninstallGameHooks() {
  platform::ThirdPersonHooks::InstallPromptHandler(nullptr);
  platform::ThirdPersonHooks::InstallHealthZeroHandler(nullptr);
  platform::CharacterHealth::deathHook = nullptr;
  platform::PointerLock::allowHook = nullptr;
  platform::PlayerInput::startHook = nullptr;
}

}  // namespace game
