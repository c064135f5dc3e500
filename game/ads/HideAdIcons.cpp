/*
 * Ties the active state of a list of icon objects to the enabled state of the component that lists
 * them, and registers the fields of two components by name.
 */
#include "game/ads/HideAdIcons.h"

#include "platform/core/GameObject.h"

namespace game {

void HideAdIcons::OnEnable() {
  for (const auto& icon : adIcons)
    if (platform::GameObject* o = icon.Get()) o->SetActive(false);
}

// No earlier state is remembered, so an icon that was already inactive before OnEnable comes back
// active.
void HideAdIcons::OnDisable() {
  for (const auto& icon : adIcons)
    if (platform::GameObject* o = icon.Get(); o != nullptr && !o->IsBeingDestroyed()) o->SetActive(true);
}

void HideAdIcons::Describe(platform::TypeBuilder<HideAdIcons>& t) { t.Field<&HideAdIcons::adIcons>("adIcons"); }

void ShowHideBanner::Describe(platform::TypeBuilder<ShowHideBanner>& t) {
  t.Field<&ShowHideBanner::pausePanel>("pausePanel")
      .Field<&ShowHideBanner::failPanel>("failPanel")
      .Field<&ShowHideBanner::successPanel>("successPanel")
      .Field<&ShowHideBanner::pauseBannerIndex>("pauseBannerIndex")
      .Field<&ShowHideBanner::failBannerIndex>("failBannerIndex")
      .Field<&ShowHideBanner::successBannerIndex>("successBannerIndex");
}

}  // namespace game
