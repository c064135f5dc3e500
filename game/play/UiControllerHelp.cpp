/*
 * Turns the player's contact with a zone into a hint request. The solid and the trigger callbacks
 * check the tag the same way and then write the static UIController::simpleShowButton. That single
 * string is shared by every zone, so the zone entered last decides the hint.
 */
#include "game/play/UiControllerHelp.h"

#include "game/play/UIController.h"
#include "platform/core/Collision.h"
#include "platform/physics/Collider.h"

namespace game {

namespace {
constexpr const char* kPlayerTag = "Player";

// A null object counts as not the player, so a collision that carries no game object is ignored.
bool IsPlayer(const platform::GameObject* o) { return o != nullptr && o->CompareTag(kPlayerTag); }
}  // namespace

void UiControllerHelp::PlayerCame() { UIController::simpleShowButton = buttonToBlink; }
void UiControllerHelp::PlayerLeft() { UIController::simpleShowButton.clear(); }

void UiControllerHelp::OnCollisionEnter(const platform::Collision& collision) {
  if (IsPlayer(collision.gameObject)) PlayerCame();
}

void UiControllerHelp::OnCollisionExit(const platform::Collision& collision) {
  if (IsPlayer(collision.gameObject)) PlayerLeft();
}

void UiControllerHelp::OnTriggerEnter(platform::Collider& other) {
  if (IsPlayer(&other.gameObject())) PlayerCame();
}

void UiControllerHelp::OnTriggerExit(platform::Collider& other) {
  if (IsPlayer(&other.gameObject())) PlayerLeft();
}

void UiControllerHelp::Describe(platform::TypeBuilder<UiControllerHelp>& t) {
  t.Field<&UiControllerHelp::buttonToBlink>("buttonToBlink");
}

}  // namespace game
