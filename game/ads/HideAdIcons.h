#pragma once
#include <vector>

#include "platform/core/TypeRegistry.h"

namespace game {

/// Hides a screen's ad icons while its object is enabled and shows them again when it is disabled.
class HideAdIcons : public platform::Component {
 public:
  std::vector<platform::ObjectRef> adIcons;

  void OnEnable();
  void OnDisable();
  static void Describe(platform::TypeBuilder<HideAdIcons>& t);
};

/// The level panels and the banner each of them would show; it takes no action of its own.
class ShowHideBanner : public platform::Component {
 public:
  platform::ObjectRef pausePanel;
  platform::ObjectRef failPanel;
  platform::ObjectRef successPanel;
  int pauseBannerIndex = 0;
  int failBannerIndex = 0;
  int successBannerIndex = 0;

  static void Describe(platform::TypeBuilder<ShowHideBanner>& t);
};

}  // namespace game
