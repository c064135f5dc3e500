/*
 * Turns a back key press or a trip to the background into a tap on the matching on-screen button.
 * PressBack finds out which screen is in front, asks TapControl for a button bound to the wanted
 * operation, and calls the component's method directly only when no tap succeeded. Everything but
 * the settings panel check is limited to the active scene, so objects of other loaded scenes are
 * passed over.
 */
#include "game/runtime/AppEvents.h"

#include <algorithm>
#include <vector>

#include "game/navigation/LevelController.h"
#include "game/navigation/MenuController.h"
#include "game/navigation/SettingsPanel.h"
#include "game/play/UIController.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"

namespace game {

namespace {

template <class T>
T* InActiveScene(platform::World& world) {
  T* c = world.FindObjectOfType<T>(false);
  return c != nullptr && c->gameObject().Scene() == world.ActiveSceneSerial() ? c : nullptr;
}

// The level of the active scene, when one is being played there.
UIController* ActiveLevel(platform::World& world) {
  UIController* level = UIController::instance.Get();
  if (level == nullptr || !level->IsActiveAndEnabled()) return nullptr;
  return level->gameObject().Scene() == world.ActiveSceneSerial() ? level : nullptr;
}

}  // namespace

const char* BackActionName(BackAction action) {
  switch (action) {
    case BackAction::None: return "none";
    case BackAction::CloseSettings: return "close settings";
    case BackAction::ShowExit: return "exit confirmation";
    case BackAction::CloseExit: return "close exit confirmation";
    case BackAction::ToMenu: return "main menu";
    case BackAction::Pause: return "pause";
    case BackAction::Resume: return "resume";
  }
  // Reached only by a value outside the enumerators; the switch has no default, so compilers can
  // warn when a new action lacks a name.
  return "none";
}

bool TapControl(platform::World& world, std::string_view operation, std::string_view component) {
  std::vector<platform::Component*> buttons;
  world.FindObjectsOfType(platform::TypeOf<platform::Button>(), buttons, false);
  for (platform::Component* c : buttons) {
    auto* b = static_cast<platform::Button*>(c);
    if (b->gameObject().Scene() != world.ActiveSceneSerial() || !b->interactable || !b->IsActiveAndEnabled()) continue;
    const bool bound = std::any_of(b->onClick.begin(), b->onClick.end(), [&](const platform::ButtonBinding& binding) {
      return binding.operation == operation && (component.empty() || binding.component == component);
    });
    // The first button that matches decides: if its click reports false, no further button is
    // tried and the caller falls back to the direct call.
    if (bound) return b->Click();
  }
  return false;
}

bool PauseRunningLevel(platform::World& world) {
  UIController* level = ActiveLevel(world);
  // Both flags must be set: timecheck is false once the level has ended, and timestop is false
  // while it is paused.
  if (level == nullptr || !UIController::timecheck || !UIController::timestop) return false;
  // The pause control when it can be tapped; a scene that hides it still pauses the same way.
  if (!TapControl(world, "PauseButtonPressed")) level->PauseButtonPressed();
  return true;
}

// The order of the checks is the priority of the screens: settings lie over the others, then come
// the level, the main menu and the selection screen. Each branch returns, so one press does one
// thing.
BackAction PressBack(platform::World& world) {
  if (SettingsPanel::AnyOpen()) {
    // The component is named here so that a button bound to another component's Close is not
    // tapped instead.
    if (!TapControl(world, "Close", "SettingsPanel")) SettingsPanel::CloseOpen();
    return BackAction::CloseSettings;
  }
  if (UIController* level = ActiveLevel(world)) {
    // An ended level keeps its result panel: the key has nothing to go back to there.
    if (!UIController::timecheck) return BackAction::None;
    if (UIController::timestop) {
      // Its result can be ignored, since the conditions it tests were all met just above.
      PauseRunningLevel(world);
      return BackAction::Pause;
    }
    if (!TapControl(world, "ResumeButtonPressed")) level->ResumeButtonPressed();
    return BackAction::Resume;
  }
  if (MenuController* menu = InActiveScene<MenuController>(world)) {
    const platform::GameObject* panel = menu->exitPanel.Get();
    // The panel's visibility is the only state used, so repeated presses open and close the
    // confirmation in turn.
    if (panel != nullptr && panel->ActiveInHierarchy()) {
      if (!TapControl(world, "ExitNo")) menu->ExitNo();
      return BackAction::CloseExit;
    }
    if (!TapControl(world, "ExitButton")) menu->ExitButton();
    return BackAction::ShowExit;
  }
  if (LevelController* selection = InActiveScene<LevelController>(world)) {
    if (!TapControl(world, "BackButton")) selection->BackButton();
    return BackAction::ToMenu;
  }
  // The start-up screen (consent panel or its pause) and anything else: the key does nothing.
  return BackAction::None;
}

}  // namespace game
