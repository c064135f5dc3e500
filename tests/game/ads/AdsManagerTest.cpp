// The ad facade where scripts cannot look: placement ids that coincide, waiting banner routines run
// side by side, network events that outlive the facade, and requests with no facade at all.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/GameTestWorld.h"
#include "game/ads/AdsManager.h"

namespace {

using game::AdsManager;
using platform::ads::ShowResult;
using platform::ads::UnitKind;
using testing_support::GameTestWorld;

// Builds the JSON of a scene with one object, "ads", that carries an AdsManager. The three
// arguments become the fallback's placement ids, while the other network's unit ids stay fixed.
// The ids are pasted in without escaping, so they must hold no quote or backslash; spaces survive,
// which the exact-match row relies on.
std::string Facade(const std::string& rewarded, const std::string& interstitial, const std::string& banner) {
  return R"({"objects": [{"id": "ads", "components": [{"type": "AdsManager",
    "quarnAdsKeys": {"gameID": "1234", "RewardedAdKey": ")" + rewarded + R"(", "InterstitialKey": ")" + interstitial +
         R"(", "BannerAdKey": ")" + banner + R"("},
    "admobAdsKeys": {"InterstitionAdKey": "i-unit", "RewardedAdKey": "r-unit", "BannerAdKey": "b-unit"}}]}]})";
}

// The facade's fallback lines logged since the last call.
std::vector<std::string> TakeQuarnLines() {
  std::vector<std::string> out;
  for (const auto& line : GameTestWorld::LogLines())
    if (line.rfind("GG >> QuarnAds:", 0) == 0) out.push_back(line);
  // The whole record is cleared, including lines that did not match, so a check for other log text
  // has to come before this call.
  platform::Log::ClearRecorded();
  return out;
}

// One row of ids in which "p" may stand for several kinds at once, with the log lines that each
// callback for "p" must produce.
struct SameIdCase {
  const char* label;
  const char* rewarded;
  const char* interstitial;
  const char* banner;
  std::vector<std::string> ready;    // lines for a ready callback of "p"
  std::vector<std::string> started;  // lines for a started callback of "p"
};

class SamePlacementIds : public ::testing::TestWithParam<SameIdCase> {};

// A ready callback goes through all three kinds in the order rewarded, interstitial, banner, and
// logs each one whose id matches. A started callback stops at the first match. With ids r, p, p,
// ready logs iAd and bAd, but started logs iAd alone.
TEST_P(SamePlacementIds, ReadyLogsEveryMatchingKindStartedOnlyTheFirst) {
  const SameIdCase& c = GetParam();
  GameTestWorld w;
  w.Load(Facade(c.rewarded, c.interstitial, c.banner));
  w.Frames(1);
  // Drops whatever start-up logged, so the comparisons below see the callback's lines and nothing
  // else.
  TakeQuarnLines();
  ASSERT_EQ(w.fallback().RaiseReady("p"), "");
  EXPECT_EQ(TakeQuarnLines(), c.ready);
  ASSERT_EQ(w.fallback().RaiseStarted("p"), "");
  EXPECT_EQ(TakeQuarnLines(), c.started);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SamePlacementIds,
    ::testing::Values(
        SameIdCase{"AllThree", "p", "p", "p",
                   {"GG >> QuarnAds:rAd:Loaded", "GG >> QuarnAds:iAd:Loaded", "GG >> QuarnAds:bAd:Loaded"},
                   {"GG >> QuarnAds:rAd:Displayed"}},
        SameIdCase{"RewardedAndInterstitial", "p", "p", "b",
                   {"GG >> QuarnAds:rAd:Loaded", "GG >> QuarnAds:iAd:Loaded"}, {"GG >> QuarnAds:rAd:Displayed"}},
        SameIdCase{"InterstitialAndBanner", "r", "p", "p",
                   {"GG >> QuarnAds:iAd:Loaded", "GG >> QuarnAds:bAd:Loaded"}, {"GG >> QuarnAds:iAd:Displayed"}},
        SameIdCase{"RewardedAndBanner", "p", "i", "p",
                   {"GG >> QuarnAds:rAd:Loaded", "GG >> QuarnAds:bAd:Loaded"}, {"GG >> QuarnAds:rAd:Displayed"}},
        // Ids compare exactly: case and spaces count.
        SameIdCase{"NoneExactly", "P", "p ", " p", {}, {}}),
    [](const auto& info) { return std::string(info.param.label); });

// The expected lines fit a routine that looks at once and then about every half second: a line at
// 0 s, none by 0.3 s, one by 0.6 s and one by 1.1 s. Each appears twice because the second request
// starts a routine of its own instead of joining the first.
TEST(AdsManager, TwoBannerRequestsWaitSideBySideAndEachShowsTheBannerOnce) {
  GameTestWorld w;
  w.Load(Facade("r", "i", "banner"));
  w.Frames(1);
  w.fallback().Initialize("1234", false);  // manual: it reports itself initialised only when told
  auto* ads = AdsManager::Instance.Get();
  ASSERT_NE(ads, nullptr);
  TakeQuarnLines();

  // No frame runs between these calls and the check, so the first waiting line of each routine
  // must be logged inside the call itself.
  ads->ShowQuarnBannerAd();
  ads->ShowQuarnBannerAd();
  const std::vector<std::string> twoWaits(2, "GG >> QuarnAds:Banner:WaitingToLoad");
  EXPECT_EQ(TakeQuarnLines(), twoWaits);
  w.Seconds(0.3);
  EXPECT_TRUE(TakeQuarnLines().empty());
  w.Seconds(0.3);  // 0.6 s in: each routine has waited once more
  EXPECT_EQ(TakeQuarnLines(), twoWaits);
  w.Seconds(0.5);
  EXPECT_EQ(TakeQuarnLines(), twoWaits);

  ASSERT_EQ(w.fallback().DeliverInitialized(), "");
  EXPECT_FALSE(w.fallback().BannerShown());  // the routines look again only after their wait
  // Now 1.6 s in, past the next look of both routines, so each finds the fallback initialised and
  // makes its show call.
  w.Seconds(0.5);
  EXPECT_EQ(TakeQuarnLines(), std::vector<std::string>(2, "GG >> QuarnAds:Banner:ShowCall"));
  EXPECT_TRUE(w.fallback().BannerShown());
  EXPECT_EQ(w.fallback().BannerPlacement(), "banner");
  EXPECT_EQ(w.fallback().BannerPos(), platform::ads::BannerPosition::TopCenter);
  // Both routines must have ended after showing; one that kept looping would log again within
  // these two seconds.
  w.Seconds(2);
  EXPECT_TRUE(TakeQuarnLines().empty());
}

// With the fallback initialised beforehand, the show line and the banner must be there as soon as
// the call returns, without a frame or a wait.
TEST(AdsManager, ABannerRequestWhileTheFallbackIsReadyShowsAtOnce) {
  GameTestWorld w;
  w.Load(Facade("r", "i", "banner"));
  w.Frames(1);
  w.fallback().Initialize("1234", false);
  w.fallback().DeliverInitialized();
  TakeQuarnLines();
  AdsManager::Instance->ShowQuarnBannerAd();
  EXPECT_EQ(TakeQuarnLines(), std::vector<std::string>{"GG >> QuarnAds:Banner:ShowCall"});
  EXPECT_TRUE(w.fallback().BannerShown());
}

// Destroys the facade's object and lets the frame end.
void DestroyFacade(GameTestWorld& w) {
  // Destruction takes effect at the end of a frame, so the checks below need the frame that
  // follows.
  platform::Destroy(w.Find("ads"));
  w.Frames(1);
  ASSERT_EQ(w.Find("ads"), nullptr);
  // The static reference must read as null once the object is gone. ASSERT macros need a function
  // that returns void, and a failure here leaves this helper, not the test that called it.
  ASSERT_EQ(AdsManager::Instance.Get(), nullptr);
}

// The first frame starts the initialisation, but its answer is held back until the test delivers
// it. That leaves a callback pending whose facade no longer exists when it fires.
TEST(AdsManager, AnInitialisationThatArrivesAfterTheFacadeIsGoneDoesNothing) {
  GameTestWorld w;
  w.Load(Facade("r", "i", "b"));
  w.Frames(1);
  // Proves that a request really was pending; without it the test would pass even if nothing had
  // been started.
  ASSERT_TRUE(GameTestWorld::Logged("GG >> Admob:Initializing..."));
  DestroyFacade(w);
  w.primary().DeliverInitialization();
  w.Frames(2);
  EXPECT_FALSE(GameTestWorld::Logged("GG >> Admob:Initialized"));
  EXPECT_TRUE(w.primary().Banners().empty());
}

TEST(AdsManager, UnitEventsAfterTheFacadeIsGoneDoNothing) {
  GameTestWorld w;
  w.Load(Facade("r", "i", "b"));
  w.Frames(1);
  // Delivered while the facade is alive, so that the ad units exist and have their handlers
  // attached before it is destroyed.
  ASSERT_EQ(w.primary().DeliverInitialization(), "");
  // Something else still holds the interstitial, so its events still fire after the facade is gone.
  std::shared_ptr<platform::ads::InterstitialAd> kept = AdsManager::Instance->interstitial;
  ASSERT_NE(kept, nullptr);
  DestroyFacade(w);
  // Start-up has logged Admob lines of its own, which would fail the final loop.
  platform::Log::ClearRecorded();

  EXPECT_EQ(w.primary().DeliverLoaded(UnitKind::Interstitial), "");
  w.primary().DeliverLoadFailed(UnitKind::Rewarded, "No fill");
  w.primary().DeliverLoaded(UnitKind::BannerTop);
  w.primary().DeliverLoaded(UnitKind::BannerMedium);
  kept->Show();
  w.primary().DeliverLeavingApplication();
  w.primary().DeliverClosed(UnitKind::Interstitial);
  w.Frames(2);
  for (const auto& line : GameTestWorld::LogLines()) EXPECT_NE(line.rfind("GG >> Admob:", 0), 0u) << line;
}

// Covers both ways the fallback can reach a dead facade: callbacks it raises itself, and a banner
// routine still waiting for it.
TEST(AdsManager, FallbackCallbacksAndAWaitingBannerAfterTheFacadeIsGoneDoNothing) {
  GameTestWorld w;
  w.Load(Facade("r", "i", "b"));
  w.Frames(1);
  w.fallback().Initialize("1234", false);
  // The fallback is not yet initialised here, so this request leaves a routine waiting when the
  // facade is destroyed.
  AdsManager::Instance->ShowQuarnBannerAd();
  DestroyFacade(w);
  TakeQuarnLines();

  w.fallback().RaiseReady("r");
  w.fallback().RaiseStarted("r");
  w.fallback().RaiseFinished("r", ShowResult::Finished);
  // A routine that survived its facade would now find the fallback ready and show the banner
  // within the two seconds that follow.
  w.fallback().DeliverInitialized();
  w.Seconds(2);
  EXPECT_TRUE(TakeQuarnLines().empty());
  EXPECT_FALSE(w.fallback().BannerShown());
  EXPECT_FALSE(GameTestWorld::Logged("GG >> STORE_COINS has been rewarded"));
}

// The warning is given once, not once per request or per loss of the facade: the last request also
// finds no facade, yet the count stays at 1.
TEST(AdsManager, ARequestWithNoFacadeGetsNoneAndWarnsOnce) {
  GameTestWorld w;
  const std::string warning = "GG >> the ad facade is not running; ad requests are skipped";
  EXPECT_EQ(AdsManager::Request(), nullptr);
  EXPECT_EQ(AdsManager::Request(), nullptr);
  EXPECT_EQ(GameTestWorld::Count(warning), 1);
  // The record holds this single entry, so the two failed requests logged nothing besides the
  // warning.
  ASSERT_EQ(platform::Log::Recorded().size(), 1u);
  EXPECT_EQ(platform::Log::Recorded()[0].level, platform::LogLevel::Warning);

  w.Load(Facade("r", "i", "b"));
  EXPECT_EQ(AdsManager::Request(), nullptr);  // registered on its first frame
  w.Frames(1);
  EXPECT_EQ(AdsManager::Request(), w.Get<AdsManager>("ads"));
  DestroyFacade(w);
  EXPECT_EQ(AdsManager::Request(), nullptr);
  EXPECT_EQ(GameTestWorld::Count(warning), 1);
}

}  // namespace
