#pragma once
// The fallback ad network's SDK as the game uses it: no unit objects, only placements named by id
// that are ready or not, one banner, and a listener interface for its callbacks.
#include <string>

#include "platform/ads/AdTypes.h"

namespace platform::ads {

// Receives the fallback network's callbacks, on the game's thread.
class FallbackAdListener {
 public:
  virtual ~FallbackAdListener() = default;
  // `placementId` can be shown now.
  virtual void OnUnityAdsReady(const std::string& placementId) = 0;
  // Something went wrong; `message` says what.
  virtual void OnUnityAdsDidError(const std::string& message) = 0;
  // `placementId` now covers the screen.
  virtual void OnUnityAdsDidStart(const std::string& placementId) = 0;
  // `placementId` has left the screen, with how it ended.
  virtual void OnUnityAdsDidFinish(const std::string& placementId, ShowResult result) = 0;
};

// The network itself.
class FallbackAdNetwork {
 public:
  virtual ~FallbackAdNetwork() = default;

  // Starts the network with the game's id at the network.
  virtual void Initialize(const std::string& gameId, bool testMode) = 0;
  // True once the network can serve.
  virtual bool IsInitialized() const = 0;
  // True when the default placement can be shown now.
  virtual bool IsReady() const = 0;
  // True when `placementId` can be shown now.
  virtual bool IsReady(const std::string& placementId) const = 0;
  // Shows the default placement full-screen; if ready raises OnUnityAdsDidStart at once, the finish later.
  virtual void Show() = 0;
  // Shows `placementId` full-screen, as Show() does for the default placement.
  virtual void Show(const std::string& placementId) = 0;
  // Where later banner shows appear.
  virtual void BannerSetPosition(BannerPosition position) = 0;
  // Shows the banner of `placementId` at the set position; it stays visible.
  virtual void BannerShow(const std::string& placementId) = 0;
  // Registers a listener (not owned); adding one twice has no effect.
  virtual void AddListener(FallbackAdListener* listener) = 0;
  // Unregisters a listener; it receives nothing more, even from a callback under way.
  virtual void RemoveListener(FallbackAdListener* listener) = 0;
  // Called by the engine once a frame with the real (unscaled) seconds elapsed; delivers due callbacks.
  virtual void Update(double realSeconds) = 0;
};

}  // namespace platform::ads
