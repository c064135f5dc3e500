#pragma once
// A fallback ad network that runs inside the game, for play without a real network and for tests
// and scenario scripts.
//
// Automatic mode (the default), with the times of SimulatedAdSettings:
//   - the network reports itself initialised initDelay after Initialize;
//   - loadDelay after that, the default placement and every placement asked about so far (IsReady,
//     Show, BannerShow) become ready, each raising OnUnityAdsReady once, the default first and then in
//     the order first asked; a placement first asked about later becomes ready loadDelay after that;
//   - a shown placement raises DidStart at once, DidFinish(Finished) after showSeconds, and becomes
//     ready again (raising OnUnityAdsReady again) loadDelay after it finished.
// Manual mode (SetManual(true)): pending timers are cancelled and nothing happens unless a manual
// call says so, except that Show of a ready placement still raises DidStart at once.
//
// Both modes: Show of a placement that is not ready raises DidError("placement not ready") and nothing
// else; Show while another placement is on screen raises DidError("an ad is already showing").
// Listeners are called in the order added; one removed during a callback receives nothing more.
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/FallbackAdNetwork.h"
#include "platform/ads/SimulatedAdSettings.h"

namespace platform::ads {

class SimulatedFallbackAdNetwork final : public FallbackAdNetwork {
 public:
  // A network with `settings` (checked: see SimulatedAdSettings::Checked), in automatic mode.
  explicit SimulatedFallbackAdNetwork(SimulatedAdSettings settings = {});
  ~SimulatedFallbackAdNetwork() override;
  SimulatedFallbackAdNetwork(const SimulatedFallbackAdNetwork&) = delete;
  SimulatedFallbackAdNetwork& operator=(const SimulatedFallbackAdNetwork&) = delete;

  // FallbackAdNetwork. A second Initialize is ignored. An empty placement id is never ready.
  void Initialize(const std::string& gameId, bool testMode) override;
  bool IsInitialized() const override;
  bool IsReady() const override;
  bool IsReady(const std::string& placementId) const override;
  void Show() override;
  void Show(const std::string& placementId) override;
  void BannerSetPosition(BannerPosition position) override;
  // An empty placement id raises DidError and shows nothing.
  void BannerShow(const std::string& placementId) override;
  void AddListener(FallbackAdListener* listener) override;
  void RemoveListener(FallbackAdListener* listener) override;
  // Advances the network's clock by `realSeconds` (negative or NaN counts as 0) and raises what falls
  // due, in time order; allocates nothing when nothing falls due.
  void Update(double realSeconds) override;

  // Switches manual mode on (cancelling pending timers) or off (re-arming pending work from now).
  void SetManual(bool manual);
  // True in manual mode.
  bool IsManual() const;

  // Manual calls. Each returns "" when it applied, or the reason it could not. A placement id of
  // "default" means the default placement. They also apply in automatic mode.

  // The network now reports itself initialised (in automatic mode the placements then fill as usual).
  std::string DeliverInitialized();
  // Whether the placement answers ready from now on; raises no callback.
  std::string SetReady(const std::string& placementId, bool ready);
  // OnUnityAdsReady(placement) to the listeners; the placement's readiness is not changed.
  std::string RaiseReady(const std::string& placementId);
  // OnUnityAdsDidStart(placement) to the listeners.
  std::string RaiseStarted(const std::string& placementId);
  // OnUnityAdsDidFinish(placement, result) to the listeners; if that placement is on screen it leaves it.
  std::string RaiseFinished(const std::string& placementId, ShowResult result);

  // Queries for drawing and checks.

  // True once BannerShow has been called with a placement id.
  bool BannerShown() const;
  // The placement id of the banner shown, or "".
  std::string BannerPlacement() const;
  // The banner position set last (BottomCenter until set); a shown banner sits there.
  BannerPosition BannerPos() const;
  // The placement on screen full-screen, if any.
  std::optional<std::string> ShowingPlacement() const;
  // The player closes the placement on screen: DidFinish(Skipped) before showSeconds, Finished after.
  void CloseShowing();
  // The game id and test flag passed to Initialize ("" and false before).
  std::string GameId() const;
  bool TestMode() const;
  // The network's clock: real seconds passed to Update so far.
  double Now() const;

  // The network's inner workings.
  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace platform::ads
