#pragma once
// The points where the third-person character kit reaches the game. The game installs its handlers
// at start-up; with none installed the kit's calls do nothing.
#include <string>

namespace platform {

class ThirdPersonHooks {
 public:
  using PromptHandler = void (*)(const std::string& text, bool offered);
  using HealthZeroHandler = void (*)();

  /// Installs the handler of the action prompt (nullptr removes it).
  static void InstallPromptHandler(PromptHandler handler);
  /// Installs the handler of the player's health reaching 0 (nullptr removes it).
  static void InstallHealthZeroHandler(HealthZeroHandler handler);

  /// Publishes the action on offer: its text and whether it is offered now ("" and false for none).
  static void SetActionPrompt(const std::string& text, bool offered);
  /// Reports that the player character's health reached 0 while it was alive, before the kit's own
  /// death handling runs.
  static void OnPlayerHealthZero();
};

}  // namespace platform
