#pragma once
#include <string>

#include "platform/ads/FallbackAdNetwork.h"

namespace game {

/// Hands the fallback network's listener callbacks to whichever ad facade is running. The facade
/// never registers itself with the network; the app registers this bridge at start-up.
class FallbackListenerBridge final : public platform::ads::FallbackAdListener {
 public:
  void OnUnityAdsReady(const std::string& placementId) override;
  void OnUnityAdsDidError(const std::string& message) override;
  void OnUnityAdsDidStart(const std::string& placementId) override;
  void OnUnityAdsDidFinish(const std::string& placementId, platform::ads::ShowResult result) override;
};

}  // namespace game
