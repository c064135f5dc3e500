/*
 * Passes the fallback network's callbacks on to the facade held in AdsManager::Instance. The
 * facade is looked up afresh on each call, so it may be replaced or absent between two callbacks;
 * with none running, the callback is dropped without a log entry.
 */
#include "game/ads/FallbackListenerBridge.h"

#include "game/ads/AdsManager.h"

namespace game {

void FallbackListenerBridge::OnUnityAdsReady(const std::string& placementId) {
  if (auto* ads = AdsManager::Instance.Get()) ads->OnUnityAdsReady(placementId);
}
void FallbackListenerBridge::OnUnityAdsDidError(const std::string& message) {
  if (auto* ads = AdsManager::Instance.Get()) ads->OnUnityAdsDidError(message);
}
void FallbackListenerBridge::OnUnityAdsDidStart(const std::string& placementId) {
  if (auto* ads = AdsManager::Instance.Get()) ads->OnUnityAdsDidStart(placementId);
}
void FallbackListenerBridge::OnUnityAdsDidFinish(const std::string& placementId, platform::ads::ShowResult result) {
  if (auto* ads = AdsManager::Instance.Get()) ads->OnUnityAdsDidFinish(placementId, result);
}

}  // namespace game
