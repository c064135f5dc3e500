#pragma once
#include <string>

#include "platform/core/TypeRegistry.h"

namespace game {

/// The main menu: play, the exit confirmation, outside links, and its banner and interstitial requests.
class MenuController : public platform::Component {
 public:
  platform::ObjectRef exitPanel;
  std::string privacyPolicyUrl;
  std::string moreAppsUrl;
  std::string feedbackUrl;
  /// Whether the main menu has been shown before in this run of the app.
  static bool menuAd;

  void Start();
  void PlayButton();
  void ExitButton();
  void ExitYes();
  void ExitNo();
  void MoreApps();
  void FeedBack();
  void PrivacyPolicy();

  static void Describe(platform::TypeBuilder<MenuController>& t);
  static void ResetStatics() { menuAd = false; }
};

}  // namespace game
