/*
 * Passes the player's entry into the zone to the live UIController; other objects are ignored.
 */
#include "game/play/FailCheck.h"

#include "game/play/UIController.h"
#include "platform/physics/Collider.h"

namespace game {

void FailCheck::OnTriggerEnter(platform::Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  if (UIController* ui = UIController::instance.Get()) ui->LevelFail();
}

}  // namespace game
