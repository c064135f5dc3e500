#pragma once
#include <string>

#include "platform/core/TypeRegistry.h"

namespace game {

/// The start-up scene: the consent panel on the first launch, then the main menu after 4 seconds.
class LoadSplash : public platform::Component {
 public:
  platform::ObjectRef consent;
  platform::ObjectRef loading;  // the "Loading..." line: hidden while the consent panel asks (scene; optional)
  std::string privacyPolicyUrl;

  void Start();
  /// Hides the consent panel and schedules the main menu.
  void MainMenu();
  void NextScene();
  void PrivacyPolicy();

  static void Describe(platform::TypeBuilder<LoadSplash>& t);
};

}  // namespace game
