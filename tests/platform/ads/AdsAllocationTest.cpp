// A steady frame must not touch the heap: both networks' Update with units and placements alive and
// nothing falling due, and the banner query into a kept vector.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "AllocationCounter.h"
#include "platform/ads/SimulatedFallbackAdNetwork.h"
#include "platform/ads/SimulatedPrimaryAdNetwork.h"


namespace platform::ads {
namespace {

TEST(AdsAllocationTest, SteadyFramesDoNotAllocate) {
  SimulatedAdSettings settings;
  // No load may fail, otherwise the readiness checks before the measured part would depend on the
  // random draw.
  settings.failShare = 0.0;
  SimulatedPrimaryAdNetwork primary(settings);
  SimulatedFallbackAdNetwork fallback(settings);
  primary.Initialize([](const InitializationStatus&) {});
  auto interstitial = primary.CreateInterstitial("iad-unit");
  auto rewarded = primary.CreateRewarded("rad-unit");
  std::vector<std::shared_ptr<BannerView>> banners = {
      primary.CreateBanner("b", AdSize::Banner(), AdPosition::Top),
      primary.CreateBanner("b", AdSize::Banner(), AdPosition::BottomRight),
      primary.CreateBanner("b", AdSize::MediumRectangle(), AdPosition::TopRight)};
  interstitial->LoadAd(AdRequest{});
  rewarded->LoadAd(AdRequest{});
  for (const auto& banner : banners) banner->LoadAd(AdRequest{});
  fallback.Initialize("1234567", false);
  // Asking about the placement makes the network start filling it. Without this call it would not
  // be ready below.
  fallback.IsReady("rewardedVideo");
  fallback.BannerShow("banner");
  // 180 frames are 3 seconds, enough for initialisation and the loads to finish, so their one-time
  // allocations fall before the count begins.
  for (int i = 0; i < 180; ++i) {
    primary.Update(1.0 / 60.0);
    fallback.Update(1.0 / 60.0);
  }
  ASSERT_TRUE(interstitial->IsLoaded());
  ASSERT_TRUE(fallback.IsReady("rewardedVideo"));
  std::vector<BannerInfo> drawn;
  // The first query grows the vector. Later queries reuse its capacity, which the measured loop
  // relies on.
  primary.Banners(drawn);

  // Counting covers the 600 frames below, or 10 seconds. Nothing is loaded or shown in that time,
  // so no event falls due.
  const testing_support::AllocationScope allocations;
  for (int i = 0; i < 600; ++i) {
    primary.Update(1.0 / 60.0);
    fallback.Update(1.0 / 60.0);
    primary.Banners(drawn);
    (void)primary.ShowingFullscreen();
    (void)fallback.IsReady("rewardedVideo");
    (void)fallback.BannerShown();
  }
  EXPECT_EQ(allocations.Count(), 0u);
  EXPECT_EQ(drawn.size(), 3u);
}

}  // namespace
}  // namespace platform::ads
