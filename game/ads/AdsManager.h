#pragma once
#include <functional>
#include <memory>
#include <string>

#include "game/ads/AdsIds.h"
#include "game/progress/RewardType.h"
#include "platform/ads/FallbackAdNetwork.h"
#include "platform/ads/PrimaryAdNetwork.h"
#include "platform/core/TypeRegistry.h"

namespace game {

using RewardUserDelegate = std::function<void()>;

/// The one place the game talks to advertising: drives the primary network's units and the fallback
/// network's placements, and carries out the screens' banner, interstitial and rewarded requests.
class AdsManager : public platform::Component, public platform::ads::FallbackAdListener {
 public:
  QuarnAdsIDs quarnAdsKeys;
  AdmobAdsIDs admobAdsKeys;
  std::shared_ptr<platform::ads::InterstitialAd> interstitial;
  std::shared_ptr<platform::ads::RewardedAd> rewardedAd;
  std::shared_ptr<platform::ads::BannerView> bannerView;
  std::shared_ptr<platform::ads::BannerView> bannerViewMediumRectangle;
  std::shared_ptr<platform::ads::BannerView> bannerViewBottomRight;

  static platform::Ref<AdsManager> Instance;
  static RewardUserDelegate NotifyReward;
  static RewardType rewardType;

  /// The running facade for a screen's request; a missing facade is reported once and the request
  /// is skipped, so that a screen never fails on it.
  static AdsManager* Request();

  void Start();

  // Start-up and loading of the primary network's units.
  void Initialize();
  void LoadInterstitial();
  void LoadRewardedVideo();
  void LoadBanner(platform::ads::AdSize adsize, platform::ads::AdPosition adPos);
  void LoadBannerBottomRight(platform::ads::AdSize adsize, platform::ads::AdPosition adPos);
  void LoadMediumRectangleBanner(platform::ads::AdSize adSize, platform::ads::AdPosition adPos);
  void BindInterstitialEvents();
  void BindRewardedEvents();
  void BindBannerEvents();
  void BindBannerBottomRightEvents();
  void BindMediumBannerEvents();
  void BindAdsEvents();
  void CreateAdsObjects();
  bool IsAdmobInterstitialAdReady();
  bool IsAdmobRewardedAdReady();
  void ShowQuarnBannerAd();
  platform::Routine ShowBannerWhenInitialized();

  // Requests and their workers.
  void ShowBannerEvent();
  void ShowMediumBannerEvent();
  void ShowBannerBottomRightEvent();
  void HideBannerAd();
  void ShowInterstitialAd();
  void ShowRewardedAd(RewardType reward);
  void ShowSmallBanner(platform::ads::AdSize _size, platform::ads::AdPosition _pos);
  void ShowSmallAdmobBanner(platform::ads::AdSize _size, platform::ads::AdPosition _pos);
  void ShowBannerBottomRight(platform::ads::AdSize _size, platform::ads::AdPosition _pos);
  void ShowMediumBanner(platform::ads::AdSize _size, platform::ads::AdPosition _pos);
  void ShowAdmobInterstitial();
  void ShowAdmobRewardedVideo(RewardType _reward);
  void ShowAdmobRewarded();
  void ShowQuarnInterstitialAd();
  void ShowQuarnRewardedAd(RewardType reward);
  // Script-friendly forms of the sized requests (standard banner at the top / bottom-right).
  void ShowSmallBannerTop();

  // Primary network event handlers.
  void HandleOnIAdLoaded();
  void HandleOnIAdFailedToLoad(const std::string& message);
  void HandleOnIAdOpened();
  void HandleOnIAdClosed();
  void HandleOnIAdLeavingApplication();
  void HandleRewardedAdLoaded();
  void HandleRewardedAdFailedToLoad(const std::string& message);
  void HandleRewardedAdOpening();
  void HandleRewardedAdFailedToShow(const std::string& message);
  void HandleUserEarnedReward(const platform::ads::Reward& args);
  void HandleRewardedAdClosed();
  void HandleOnSmallBannerAdLoaded();
  void HandleOnSmallBannerAdFailedToLoad(const std::string& message);
  void HandleOnMediumBannerAdLoaded();
  void HandleOnMediumBannerAdFailedToLoad(const std::string& message);

  // Fallback network listener.
  void OnUnityAdsReady(const std::string& placementId) override;
  void OnUnityAdsDidError(const std::string& message) override;
  void OnUnityAdsDidStart(const std::string& placementId) override;
  void OnUnityAdsDidFinish(const std::string& placementId, platform::ads::ShowResult result) override;

  static void Describe(platform::TypeBuilder<AdsManager>& t);
  static void ResetStatics();

 private:
  void InitializationComplete();
  void LogPendingReward();
};

}  // namespace game
