/*
 * Reports the player's arrival at the finish to UIController as a win.
 */
#include "game/play/EndLevelTigger.h"

#include "game/play/UIController.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"

namespace game {

void EndLevelTigger::OnTriggerEnter(platform::Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  // The freeze lasts because LevelComplete clears timecheck; until then UIController::Update keeps
  // setting the scale back to 1.
  platform::Time::SetTimeScale(0.0f);
  platform::Log::Info("Game Finsihed");
  if (UIController* ui = UIController::instance.Get()) ui->LevelComplete();
}

void EndLevelTigger::OnTriggerExit(platform::Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  if (auto* finish = gameObject().GetComponent<platform::Collider>()) finish->SetTrigger(false);
}

}  // namespace game
