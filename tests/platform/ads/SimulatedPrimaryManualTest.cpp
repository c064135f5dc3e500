// The simulated primary network in manual mode, as scenario scripts drive it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AdTestSupport.h"
#include "platform/ads/SimulatedPrimaryAdNetwork.h"

namespace platform::ads {
namespace {

using testing_ads::EventLog;
using testing_ads::RunFor;
using testing_ads::Watch;
using Lines = std::vector<std::string>;

// A network switched to manual with the facade's five units created and loading.
class PrimaryManualTest : public testing::Test {
 protected:
  // Initialize and the handlers come before SetManual with no update in between, so the
  // initialisation is still outstanding when manual mode starts, and the five loads that follow
  // stay pending. The three banners share one unit id; deliveries tell them apart by size and
  // position, and the medium one answers to BannerMedium although it sits at the top right.
  PrimaryManualTest() {
    network.Initialize([this](const InitializationStatus&) { log.Add("init"); });
    interstitial = network.CreateInterstitial("iad-unit");
    rewarded = network.CreateRewarded("rad-unit");
    top = network.CreateBanner("b", AdSize::Banner(), AdPosition::Top);
    bottomRight = network.CreateBanner("b", AdSize::Banner(), AdPosition::BottomRight);
    medium = network.CreateBanner("b", AdSize::MediumRectangle(), AdPosition::TopRight);
    Watch(*interstitial, log, "iad");
    Watch(*rewarded, log, "rad");
    Watch(*top, log, "top");
    Watch(*bottomRight, log, "bottom-right");
    Watch(*medium, log, "medium");
    network.SetManual(true);
    interstitial->LoadAd(AdRequest{});
    rewarded->LoadAd(AdRequest{});
    top->LoadAd(AdRequest{});
    bottomRight->LoadAd(AdRequest{});
    medium->LoadAd(AdRequest{});
  }

  // Members are destroyed from the bottom up: the units are released first, then the log, then the
  // network. Keep the units below the log, since their handlers write to it.
  SimulatedPrimaryAdNetwork network;
  EventLog log;
  std::shared_ptr<InterstitialAd> interstitial;
  std::shared_ptr<RewardedAd> rewarded;
  std::shared_ptr<BannerView> top;
  std::shared_ptr<BannerView> bottomRight;
  std::shared_ptr<BannerView> medium;
};

// The fixture has already queued an initialisation and five loads, so this checks that passing
// time alone completes none of them.
TEST_F(PrimaryManualTest, NothingHappensOnUpdate) {
  EXPECT_TRUE(network.IsManual());
  RunFor(network, 60.0, 0.5);
  EXPECT_TRUE(log.lines.empty());
  EXPECT_FALSE(network.IsInitialized());
  EXPECT_FALSE(interstitial->IsLoaded());
}

TEST_F(PrimaryManualTest, EachDeliveryRaisesExactlyItsEvent) {
  // One step of the script: call returns the reason for a refusal, or an empty string when the
  // step applied, and raised lists the log lines it must add.
  struct Step {
    std::function<std::string()> call;
    Lines raised;
  };
  // The steps run in order on the same units and cannot be shuffled: the interstitial has to be
  // loaded before it is shown, and closed before the rewarded ad takes the screen. The last step
  // reports a failed show after the rewarded ad has closed; that is accepted because it needs a
  // live rewarded unit, not one on the screen.
  const Step steps[] = {
      {[&] { return network.DeliverInitialization(); }, {"init"}},
      {[&] { return network.DeliverLoaded(UnitKind::Interstitial); }, {"iad loaded"}},
      {[&] { return network.DeliverLoadFailed(UnitKind::Rewarded, "Internal error"); }, {"rad failed Internal error"}},
      {[&] { return network.DeliverLoaded(UnitKind::BannerTop); }, {"top loaded"}},
      {[&] { return network.DeliverLoadFailed(UnitKind::BannerBottomRight, "No fill"); },
       {"bottom-right failed No fill"}},
      {[&] { return network.DeliverLoaded(UnitKind::BannerMedium); }, {"medium loaded"}},
      {[&] {
         // The result of Show is not checked, so the lambda supplies the empty string that the
         // loop below expects.
         interstitial->Show();
         return std::string();
       },
       {"iad opening"}},
      {[&] {
         // A hundred seconds with the interstitial open must not close it: the next two steps need
         // it still on the screen.
         network.Update(100.0);
         return std::string();
       },
       {}},
      {[&] { return network.DeliverLeavingApplication(); }, {"iad leaving"}},
      {[&] { return network.DeliverClosed(UnitKind::Interstitial); }, {"iad closed"}},
      {[&] {
         // The load queued by the fixture was already answered with a failure, so a new request is
         // needed before a load can be delivered to this unit.
         rewarded->LoadAd(AdRequest{});
         return network.DeliverLoaded(UnitKind::Rewarded);
       },
       {"rad loaded"}},
      {[&] {
         rewarded->Show();
         return std::string();
       },
       {"rad opening"}},
      {[&] { return network.DeliverEarnedReward(); }, {"rad reward coins 1"}},
      {[&] { return network.DeliverClosed(UnitKind::Rewarded); }, {"rad closed"}},
      {[&] { return network.DeliverShowFailed("Ad expired"); }, {"rad show-failed Ad expired"}},
  };
  int index = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(index++);
    EXPECT_EQ(step.call(), "");
    // TakeNew hands over the lines added since the previous take, so an extra event shows up in
    // the step that caused it.
    EXPECT_EQ(log.TakeNew(), step.raised);
  }
  // The state follows the last answer each unit got: the top banner loaded, the bottom-right one
  // failed, and both fullscreen ads were closed.
  EXPECT_TRUE(network.IsInitialized());
  EXPECT_TRUE(top->IsLoaded());
  EXPECT_FALSE(bottomRight->IsLoaded());
  EXPECT_EQ(network.ShowingFullscreen(), std::nullopt);
}

TEST_F(PrimaryManualTest, AFailedShowTakesTheRewardedAdOffTheScreen) {
  ASSERT_EQ(network.DeliverLoaded(UnitKind::Rewarded), "");
  rewarded->Show();
  ASSERT_EQ(network.ShowingFullscreen(), UnitKind::Rewarded);
  // Drops the loaded and opening lines so that the next comparison sees the failure alone.
  log.TakeNew();
  EXPECT_EQ(network.DeliverShowFailed("The ad is not ready to be shown"), "");
  EXPECT_EQ(log.TakeNew(), (Lines{"rad show-failed The ad is not ready to be shown"}));
  EXPECT_EQ(network.ShowingFullscreen(), std::nullopt);
  // The wording does not matter here: any reason shows that the failed show already ended the ad,
  // leaving nothing to close.
  EXPECT_NE(network.DeliverClosed(UnitKind::Rewarded), "");
}

TEST_F(PrimaryManualTest, DeliveriesThatCannotApplySayWhyAndRaiseNothing) {
  struct Case {
    const char* what;
    std::function<std::string()> call;
    const char* reason;
  };
  // The cases share the fixture and run in order, each starting from the state the previous one
  // left. For example, the failure after the answer relies on the load answered one case earlier,
  // and the reward on an interstitial relies on the ad opened just before it.
  const Case cases[] = {
      {"closed on a banner", [&] { return network.DeliverClosed(UnitKind::BannerTop); },
       "banner-top has no closed event; only interstitial and rewarded ads close"},
      {"closed with nothing shown", [&] { return network.DeliverClosed(UnitKind::Interstitial); },
       "no interstitial ad is being shown"},
      {"reward with nothing shown", [&] { return network.DeliverEarnedReward(); }, "no rewarded ad is being shown"},
      {"leaving with nothing shown", [&] { return network.DeliverLeavingApplication(); },
       "no interstitial ad is being shown"},
      {"second load answer",
       [&] {
         network.DeliverLoaded(UnitKind::Interstitial);
         // Discards the line of the first, valid answer, because the loop demands an empty log
         // after the refused one.
         log.TakeNew();
         return network.DeliverLoaded(UnitKind::Interstitial);
       },
       "the current interstitial unit has no load pending"},
      {"failure after the answer", [&] { return network.DeliverLoadFailed(UnitKind::Interstitial, "x"); },
       "the current interstitial unit has no load pending"},
      {"closed of the other kind",
       [&] {
         // The interstitial was loaded by an earlier case, so it really opens here; closing the
         // rewarded kind must not close it instead.
         interstitial->Show();
         log.TakeNew();
         return network.DeliverClosed(UnitKind::Rewarded);
       },
       "no rewarded ad is being shown"},
      {"reward on an interstitial", [&] { return network.DeliverEarnedReward(); }, "no rewarded ad is being shown"},
      {"destroyed unit",
       [&] {
         // The fixture still holds its pointer, so this shows that Destroy alone ends a unit's
         // life for the network.
         interstitial->Destroy();
         return network.DeliverLoaded(UnitKind::Interstitial);
       },
       "no live interstitial unit exists"},
      {"dropped unit",
       [&] {
         // The test drops its own reference here; the network must not keep the unit alive, or it
         // would still count as live.
         medium.reset();
         return network.DeliverLoaded(UnitKind::BannerMedium);
       },
       "no live banner-medium unit exists"},
      {"show-failed with no rewarded unit",
       [&] {
         rewarded.reset();
         return network.DeliverShowFailed("x");
       },
       "no live rewarded unit exists"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.call(), c.reason);
    EXPECT_TRUE(log.TakeNew().empty());
  }
}

TEST(PrimaryManualInitTest, InitialisationIsDeliveredOnceAndOnlyWhenAskedFor) {
  SimulatedPrimaryAdNetwork network;
  network.SetManual(true);
  int calls = 0;
  // Manual mode does not stand in for Initialize: without a registered request there is nothing to
  // complete.
  EXPECT_EQ(network.DeliverInitialization(), "Initialize was never called on the primary network");
  network.Initialize([&](const InitializationStatus&) { ++calls; });
  RunFor(network, 10.0);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(network.DeliverInitialization(), "");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(network.DeliverInitialization(), "the primary network has already completed its initialisation");
  EXPECT_EQ(calls, 1);
}

TEST(PrimaryManualCurrentTest, TheCurrentUnitIsTheNewestLiveOneOfItsKind) {
  SimulatedPrimaryAdNetwork network;
  network.SetManual(true);
  EventLog log;
  auto older = network.CreateInterstitial("iad-unit");
  auto newer = network.CreateInterstitial("iad-unit");
  auto topA = network.CreateBanner("b", AdSize::Banner(), AdPosition::Top);
  auto topB = network.CreateBanner("b", AdSize::Banner(), AdPosition::Bottom);  // also a "top" kind
  Watch(*older, log, "older");
  Watch(*newer, log, "newer");
  Watch(*topA, log, "topA");
  Watch(*topB, log, "topB");
  // Both units of each kind get a pending load, so a delivery could be answered by either and the
  // log shows which was picked.
  for (auto* unit : {older.get(), newer.get()}) unit->LoadAd(AdRequest{});
  topA->LoadAd(AdRequest{});
  topB->LoadAd(AdRequest{});

  EXPECT_EQ(network.DeliverLoaded(UnitKind::Interstitial), "");
  EXPECT_EQ(network.DeliverLoaded(UnitKind::BannerTop), "");
  EXPECT_EQ(log.TakeNew(), (Lines{"newer loaded", "topB loaded"}));
  // The newest has no load pending any more: the older one is not picked in its place.
  EXPECT_EQ(network.DeliverLoaded(UnitKind::Interstitial), "the current interstitial unit has no load pending");

  // The two ways a unit can stop being live, a dropped reference and an explicit Destroy, must
  // both hand the role back to the older unit, whose own load has been pending all along.
  newer.reset();
  topB->Destroy();
  EXPECT_EQ(network.DeliverLoaded(UnitKind::Interstitial), "");
  EXPECT_EQ(network.DeliverLoaded(UnitKind::BannerTop), "");
  EXPECT_EQ(log.TakeNew(), (Lines{"older loaded", "topA loaded"}));
}

TEST(PrimaryManualShowTest, ShowOpensAtOnceAndTheAdStaysUntilClosed) {
  SimulatedPrimaryAdNetwork network;
  EventLog log;
  auto rewarded = network.CreateRewarded("rad-unit");
  Watch(*rewarded, log, "rad");
  network.SetManual(true);
  rewarded->LoadAd(AdRequest{});
  ASSERT_EQ(network.DeliverLoaded(UnitKind::Rewarded), "");
  rewarded->Show();
  // No update runs between Show and this check, so the opening event has to be raised within the
  // call itself.
  EXPECT_EQ(log.lines.back(), "rad opening");
  RunFor(network, 30.0);
  EXPECT_EQ(network.ShowingFullscreen(), UnitKind::Rewarded);
  network.CloseShowingFullscreen();  // the player's close control: no reward in manual mode either
  EXPECT_EQ(log.lines, (Lines{"rad loaded", "rad opening", "rad closed"}));
}

// Switching on cancels what was due; switching off picks pending work up again from that moment.
TEST(PrimaryManualSwitchTest, PendingWorkWaitsWhileManualAndResumesAfter) {
  SimulatedAdSettings settings;
  // With no failing share, the load must end as loaded, which the expected lines depend on.
  settings.failShare = 0.0;
  SimulatedPrimaryAdNetwork network(settings);
  // Given a clock, the log adds the time to each line, as in "init @5.75".
  EventLog log([&] { return network.Now(); });
  network.Initialize([&](const InitializationStatus&) { log.Add("init"); });
  auto interstitial = network.CreateInterstitial("iad-unit");
  Watch(*interstitial, log, "iad");
  interstitial->LoadAd(AdRequest{});
  RunFor(network, 0.25);
  network.SetManual(true);
  RunFor(network, 5.0);
  EXPECT_TRUE(log.lines.empty());
  network.SetManual(false);
  RunFor(network, 2.0);
  // The clock reads 0.25 + 5.0 = 5.25 when manual mode ends. The initialisation is due 0.5 s after
  // that, at 5.75, and the load 1.0 s after it, at 6.25; the two-second run reaches 7.25 and
  // covers both.
  EXPECT_EQ(log.lines, (Lines{"init @5.75", "iad loaded @6.25"}));
}

}  // namespace
}  // namespace platform::ads
