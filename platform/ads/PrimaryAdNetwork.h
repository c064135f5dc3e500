#pragma once
// The primary ad network's SDK as the game uses it: unit objects for an interstitial, a rewarded
// video and banners, created from ad unit ids. Events arrive on the game's thread, either inside a
// call (where said) or from Update.
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/AdTypes.h"

namespace platform::ads {

// A full-screen ad between screens.
class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;

  Event<> OnAdLoaded;
  Event<const std::string&> OnAdFailedToLoad;  // the network's reason
  Event<> OnAdOpening;
  Event<> OnAdClosed;
  Event<> OnAdLeavingApplication;  // the player followed the ad out of the game

  // Starts loading; the outcome comes later as OnAdLoaded or OnAdFailedToLoad.
  virtual void LoadAd(const AdRequest& request) = 0;
  // True once a loaded ad waits to be shown.
  virtual bool IsLoaded() const = 0;
  // If loaded: covers the screen, raises OnAdOpening at once and OnAdClosed later; otherwise does nothing.
  virtual void Show() = 0;
  // Releases the unit; it raises no event afterwards.
  virtual void Destroy() = 0;
};

// A full-screen video that grants a reward when watched.
class RewardedAd {
 public:
  virtual ~RewardedAd() = default;

  Event<> OnAdLoaded;
  Event<const std::string&> OnAdFailedToLoad;  // the network's reason
  Event<> OnAdOpening;
  Event<const std::string&> OnAdFailedToShow;  // the network's reason
  Event<const Reward&> OnUserEarnedReward;
  Event<> OnAdClosed;

  // Starts loading; the outcome comes later as OnAdLoaded or OnAdFailedToLoad.
  virtual void LoadAd(const AdRequest& request) = 0;
  // True once a loaded ad waits to be shown.
  virtual bool IsLoaded() const = 0;
  // If loaded: covers the screen, raises OnAdOpening at once, later the reward and OnAdClosed (in
  // either order); otherwise does nothing.
  virtual void Show() = 0;
};

// A banner at a fixed size and place on the screen.
class BannerView {
 public:
  virtual ~BannerView() = default;

  Event<> OnAdLoaded;
  Event<const std::string&> OnAdFailedToLoad;  // the network's reason

  // Starts loading; the outcome comes later as OnAdLoaded or OnAdFailedToLoad.
  virtual void LoadAd(const AdRequest& request) = 0;
  // Makes the banner visible (once its ad is there); may come before the load, in any order with Hide.
  virtual void Show() = 0;
  // Makes the banner invisible; a hidden banner stays invisible when its ad arrives.
  virtual void Hide() = 0;
  // Releases the banner; it leaves the screen and raises no event afterwards.
  virtual void Destroy() = 0;
  // The size given at creation.
  virtual AdSize Size() const = 0;
  // The screen position given at creation.
  virtual AdPosition Position() const = 0;
  // True when shown and not hidden since, whether its ad has arrived or not.
  virtual bool IsShown() const = 0;
  // True once an ad has arrived for it.
  virtual bool IsLoaded() const = 0;
};

// The network itself: start-up, unit creation and the per-frame tick.
class PrimaryAdNetwork {
 public:
  virtual ~PrimaryAdNetwork() = default;

  // Starts the network; `onComplete` is called once, later, when it is ready.
  virtual void Initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;
  // A new interstitial unit for `adUnitId`; the game owns it.
  virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
  // A new rewarded unit for `adUnitId`; the game owns it.
  virtual std::shared_ptr<RewardedAd> CreateRewarded(const std::string& adUnitId) = 0;
  // A new banner of `size` at `position` for `adUnitId`; the game owns it.
  virtual std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) = 0;
  // Called by the engine once a frame with the real (unscaled) seconds elapsed; delivers due events.
  virtual void Update(double realSeconds) = 0;
};

}  // namespace platform::ads
