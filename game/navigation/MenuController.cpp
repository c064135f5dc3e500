/*
 * Drives the main menu and pairs its panels with ad requests. Start resets the time scale, which a
 * level may have left at 0, and then asks for ads. ExitButton opens the exit panel, and ExitYes or
 * ExitNo answers it. AdsManager::Request may give null, so the menu also works without ads.
 */
#include "game/navigation/MenuController.h"

#include "game/ads/AdsManager.h"
#include "platform/app/Application.h"
#include "platform/core/World.h"

namespace game {

bool MenuController::menuAd = false;

void MenuController::Start() {
  platform::Time::SetTimeScale(1.0f);
  AdsManager* ads = AdsManager::Request();
  if (ads) ads->ShowBannerEvent();
  // The flag is read before it is set below: the first menu of a run asks for the banner alone,
  // and later ones ask for an interstitial too.
  if (menuAd && ads) ads->ShowInterstitialAd();
  menuAd = true;
}

void MenuController::PlayButton() { platform::SceneManager::LoadScene(2); }

void MenuController::ExitButton() {
  if (platform::GameObject* panel = exitPanel.Get()) panel->SetActive(true);
  if (AdsManager* ads = AdsManager::Request()) {
    ads->ShowMediumBannerEvent();
    ads->ShowInterstitialAd();
  }
}

void MenuController::ExitYes() {
  platform::Time::SetTimeScale(1.0f);
  platform::Application::Quit();
}

void MenuController::ExitNo() {
  if (platform::GameObject* panel = exitPanel.Get()) panel->SetActive(false);
  // Asks for the ordinary banner again, because ExitButton asked for the medium one.
  if (AdsManager* ads = AdsManager::Request()) ads->ShowBannerEvent();
}

void MenuController::MoreApps() { platform::Application::OpenURL(moreAppsUrl); }
void MenuController::FeedBack() { platform::Application::OpenURL(feedbackUrl); }
void MenuController::PrivacyPolicy() { platform::Application::OpenURL(privacyPolicyUrl); }

void MenuController::Describe(platform::TypeBuilder<MenuController>& t) {
  t.Field<&MenuController::exitPanel>("exitPanel")
      .Field<&MenuController::privacyPolicyUrl>("privacyPolicyUrl")
      .Field<&MenuController::moreAppsUrl>("moreAppsUrl")
      .Field<&MenuController::feedbackUrl>("feedbackUrl")
      .Static<&MenuController::menuAd>("menuAd")
      .Op<&MenuController::PlayButton>("PlayButton")
      .Op<&MenuController::ExitButton>("ExitButton")
      .Op<&MenuController::ExitYes>("ExitYes")
      .Op<&MenuController::ExitNo>("ExitNo")
      .Op<&MenuController::MoreApps>("MoreApps")
      .Op<&MenuController::FeedBack>("FeedBack")
      .Op<&MenuController::PrivacyPolicy>("PrivacyPolicy");
}

}  // namespace game
