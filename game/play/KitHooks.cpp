#include "game/play/KitHooks.h"

#include <string>

#include "game/play/UIController.h"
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

void InstallKitHooks() {
  platform::ThirdPersonHooks::InstallPromptHandler(&PublishActionPrompt);
  platform::ThirdPersonHooks::InstallHealthZeroHandler(&PlayerHealthZero);
}

}  // namespace game
