#pragma once
// A primary ad network that runs inside the game, for play without a real network and for tests
// and scenario scripts.
//
// Automatic mode (the default), with the times of SimulatedAdSettings:
//   - initialisation completes initDelay after the first Initialize (a later Initialize is answered
//     on the next Update once the network is ready);
//   - every LoadAd answers loadDelay later: failed with failMessage for a share failShare of loads
//     (drawn from the seeded source when the load is started), loaded otherwise;
//   - a shown interstitial closes itself after showSeconds; a shown rewarded ad grants Reward{"coins", 1}
//     at rewardAfterSeconds and closes at showSeconds.
// Manual mode (SetManual(true)): pending timers are cancelled and nothing happens unless a Deliver
// call says so, except that Show of a loaded ad still raises its opening event at once.
//
// Both modes:
//   - LoadAd on a unit that is loading has no effect (the pending answer serves it); on a loaded unit
//     it starts a new load and the unit is not loaded until that answers; on a unit being shown it is
//     ignored.
//   - One full-screen ad at a time: Show of an interstitial while another full-screen ad is on screen
//     does nothing; a rewarded ad answers it with OnAdFailedToShow and stays loaded.
//   - A new banner is in the shown state (it appears when its ad arrives) until Hide.
//   - The network holds its units weakly: a unit the game destroyed or dropped raises nothing more, and
//     a full-screen ad whose unit goes away leaves the screen without a closed event.
//   - Closing a rewarded ad before its reward time (CloseShowingFullscreen) grants no reward.
//   - A handler that destroys, drops or replaces the unit raising its event is safe: the unit lives
//     until the event's handlers have run, and every handler of that event still runs.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/BannerInfo.h"
#include "platform/ads/PrimaryAdNetwork.h"
#include "platform/ads/SimulatedAdSettings.h"
#include "platform/ads/UnitKind.h"

namespace platform::ads {

class SimulatedPrimaryAdNetwork final : public PrimaryAdNetwork {
 public:
  using UnitKind = ads::UnitKind;
  using BannerInfo = ads::BannerInfo;

  // A network with `settings` (checked: see SimulatedAdSettings::Checked), in automatic mode.
  explicit SimulatedPrimaryAdNetwork(SimulatedAdSettings settings = {});
  ~SimulatedPrimaryAdNetwork() override;
  SimulatedPrimaryAdNetwork(const SimulatedPrimaryAdNetwork&) = delete;
  SimulatedPrimaryAdNetwork& operator=(const SimulatedPrimaryAdNetwork&) = delete;

  // PrimaryAdNetwork. Units stay usable after the network is gone; they just never load.
  void Initialize(std::function<void(const InitializationStatus&)> onComplete) override;
  std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
  std::shared_ptr<RewardedAd> CreateRewarded(const std::string& adUnitId) override;
  std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) override;
  // Advances the network's clock by `realSeconds` (negative or NaN counts as 0) and raises what falls
  // due, in time order; allocates nothing when nothing falls due.
  void Update(double realSeconds) override;

  // Switches manual mode on (cancelling pending timers) or off (re-arming pending work from now).
  void SetManual(bool manual);
  // True in manual mode.
  bool IsManual() const;

  // Manual delivery. Each returns "" when it raised its event, or the reason it could not apply.
  // The events also apply in automatic mode, where they answer the pending work early.

  // Calls the pending Initialize callbacks.
  std::string DeliverInitialization();
  // A successful load of the current (newest live) unit of `kind`.
  std::string DeliverLoaded(UnitKind kind);
  // A failed load of the current unit of `kind`, with `message`.
  std::string DeliverLoadFailed(UnitKind kind, const std::string& message);
  // The closed event of the full-screen ad of `kind` being shown (Interstitial or Rewarded).
  std::string DeliverClosed(UnitKind kind);
  // The earned-reward event, Reward{"coins", 1}, of the rewarded ad being shown.
  std::string DeliverEarnedReward();
  // OnAdFailedToShow with `message` on the rewarded ad being shown (which leaves the screen without
  // a closed event), or, when none is, on the current rewarded unit (whose loaded ad stays).
  std::string DeliverShowFailed(const std::string& message);
  // OnAdLeavingApplication of the interstitial being shown (the player tapped the ad).
  std::string DeliverLeavingApplication();

  // Queries for drawing and checks.

  // Live banners in creation order.
  std::vector<BannerInfo> Banners() const;
  // The same into `out` (cleared first), which keeps its capacity from frame to frame.
  void Banners(std::vector<BannerInfo>& out) const;
  // The kind of the full-screen ad on screen, if any.
  std::optional<UnitKind> ShowingFullscreen() const;
  // The player taps the close control of the full-screen ad on screen: raises its closed event (no
  // reward if a rewarded ad is closed before its reward time). Does nothing when none is shown.
  void CloseShowingFullscreen();
  // True once an Initialize callback has been called.
  bool IsInitialized() const;
  // The network's clock: real seconds passed to Update so far.
  double Now() const;

  // The network's inner workings, shared with the units it creates.
  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace platform::ads
