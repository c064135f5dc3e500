// The simulated primary network in automatic mode: timelines, load outcomes, unit lifetimes, banners.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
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

// Default timings with failures turned off, so that each load in these tests ends in a loaded
// event whatever the seed.
SimulatedAdSettings NeverFails() {
  SimulatedAdSettings s;
  s.failShare = 0.0;
  return s;
}

// The whole default timeline, driven from the handlers as the game's facade drives it: whatever the
// frame length, every event comes at its own time on the network's clock.
class PrimaryTimelineTest : public testing::TestWithParam<double> {};

// Each step starts from the time of the event before it: initialised at 0.5, loaded at 1.5,
// interstitial closed at 4.5, reward 2.5 seconds into the next show at 7, closed at 7.5. Units are
// created, loaded and shown inside handlers, so an Update must also pick up work that its own
// callbacks add.
TEST_P(PrimaryTimelineTest, InitialiseLoadShowAndCloseAtTheDefaultTimes) {
  SimulatedPrimaryAdNetwork network(NeverFails());
  // The clock is read while a handler runs, so Now has to give the event's own time there and not
  // the end of the frame.
  EventLog log([&] { return network.Now(); });
  std::shared_ptr<InterstitialAd> interstitial;
  std::shared_ptr<RewardedAd> rewarded;
  std::shared_ptr<BannerView> banner;

  network.Initialize([&](const InitializationStatus&) {
    log.Add("init");
    interstitial = network.CreateInterstitial("iad-unit");
    rewarded = network.CreateRewarded("rad-unit");
    banner = network.CreateBanner("banner-unit", AdSize::Banner(), AdPosition::Top);
    Watch(*interstitial, log, "iad");
    Watch(*rewarded, log, "rad");
    Watch(*banner, log, "banner");
    // Added after Watch, so the loaded line is written before Show raises opening. Show raises it
    // inside the call, which is why "iad opening" comes before "rad loaded" although both carry
    // 1.5.
    interstitial->OnAdLoaded.Add([&] { interstitial->Show(); });
    interstitial->OnAdClosed.Add([&] { rewarded->Show(); });
    // The three loads fall due at the same moment, and the expected list has them answered in the
    // order they were requested.
    interstitial->LoadAd(AdRequest{});
    rewarded->LoadAd(AdRequest{});
    banner->LoadAd(AdRequest{});
  });
  RunFor(network, 10.0, GetParam());

  EXPECT_EQ(log.lines,
            (Lines{"init @0.5", "iad loaded @1.5", "iad opening @1.5", "rad loaded @1.5", "banner loaded @1.5",
                   "iad closed @4.5", "rad opening @4.5", "rad reward coins 1 @7", "rad closed @7.5"}));
  EXPECT_TRUE(network.IsInitialized());
  EXPECT_EQ(network.ShowingFullscreen(), std::nullopt);
  EXPECT_FALSE(interstitial->IsLoaded());  // shown ads are used up
  EXPECT_FALSE(rewarded->IsLoaded());
  EXPECT_TRUE(banner->IsLoaded());
}

// 0.25 divides the delays evenly, 1/60 brings rounding, 0.7 lets events fall inside frames, and 25
// seconds puts the whole chain into a single Update.
INSTANTIATE_TEST_SUITE_P(FrameLengths, PrimaryTimelineTest, testing::Values(0.25, 1.0 / 60.0, 0.7, 25.0));

// Loaded at 1 but shown at 2, the ad closes at 5: the 3 seconds count from Show, not from the
// load.
TEST(SimulatedPrimaryAdNetworkTest, ShowCoversTheScreenAtOnceAndClosesAfterShowSeconds) {
  SimulatedPrimaryAdNetwork network(NeverFails());
  EventLog log([&] { return network.Now(); });
  auto interstitial = network.CreateInterstitial("iad-unit");
  Watch(*interstitial, log, "iad");

  interstitial->Show();  // not loaded: nothing
  EXPECT_EQ(network.ShowingFullscreen(), std::nullopt);
  interstitial->LoadAd(AdRequest{});
  EXPECT_FALSE(interstitial->IsLoaded());
  RunFor(network, 2.0);
  ASSERT_TRUE(interstitial->IsLoaded());

  interstitial->Show();
  EXPECT_EQ(log.lines.back(), "iad opening @2");  // inside the call, before any Update
  EXPECT_EQ(network.ShowingFullscreen(), UnitKind::Interstitial);
  // This reaches 4.75, one step short of the close, so an early end would be noticed.
  RunFor(network, 2.75);
  EXPECT_EQ(network.ShowingFullscreen(), UnitKind::Interstitial);
  RunFor(network, 0.25);
  EXPECT_EQ(log.lines, (Lines{"iad loaded @1", "iad opening @2", "iad closed @5"}));
  EXPECT_EQ(network.ShowingFullscreen(), std::nullopt);
}

// The close comes 2 seconds into the show, before the reward is due at 2.5.
TEST(SimulatedPrimaryAdNetworkTest, ClosingARewardedAdEarlyGrantsNoReward) {
  SimulatedPrimaryAdNetwork network(NeverFails());
  EventLog log([&] { return network.Now(); });
  auto rewarded = network.CreateRewarded("rad-unit");
  Watch(*rewarded, log, "rad");
  rewarded->LoadAd(AdRequest{});
  RunFor(network, 1.0);
  rewarded->Show();
  RunFor(network, 2.0);
  network.CloseShowingFullscreen();
  // Runs well past 3.5, when the reward would have come, and 4, when the show would have ended by
  // itself, to prove that neither event is still pending.
  RunFor(network, 5.0);
  EXPECT_EQ(log.lines, (Lines{"rad loaded @1", "rad opening @1", "rad closed @3"}));
}

// Three units are loaded and one is shown. The other two must be turned away without losing their
// ads.
TEST(SimulatedPrimaryAdNetworkTest, OneFullscreenAdAtATime) {
  SimulatedPrimaryAdNetwork network(NeverFails());
  EventLog log;
  auto interstitial = network.CreateInterstitial("iad-unit");
  auto rewarded = network.CreateRewarded("rad-unit");
  auto second = network.CreateInterstitial("iad-unit");
  Watch(*interstitial, log, "iad");
  Watch(*rewarded, log, "rad");
  Watch(*second, log, "iad2");
  interstitial->LoadAd(AdRequest{});
  rewarded->LoadAd(AdRequest{});
  second->LoadAd(AdRequest{});
  RunFor(network, 1.0);
  // Discards the loaded lines, so the next check sees only what the three Show calls raise.
  log.TakeNew();

  interstitial->Show();
  rewarded->Show();
  second->Show();
  // The refused rewarded ad reports a failure, while the refused interstitial leaves no line, as
  // Watch subscribes to no show failure for that type.
  EXPECT_EQ(log.TakeNew(), (Lines{"iad opening", "rad show-failed another ad is already showing"}));
  EXPECT_TRUE(rewarded->IsLoaded());
  EXPECT_TRUE(second->IsLoaded());
  EXPECT_EQ(network.ShowingFullscreen(), UnitKind::Interstitial);
}

// The first load is answered at 1, and the repeat at 0.5 adds no second answer. The load at 1.5 is
// a new one, answered at 2.5.
TEST(SimulatedPrimaryAdNetworkTest, LoadAdAnswersOncePerLoadAndIsIgnoredWhileLoading) {
  SimulatedPrimaryAdNetwork network(NeverFails());
  EventLog log([&] { return network.Now(); });
  auto interstitial = network.CreateInterstitial("iad-unit");
  Watch(*interstitial, log, "iad");
  interstitial->LoadAd(AdRequest{});
  RunFor(network, 0.5);
  interstitial->LoadAd(AdRequest{});  // still loading: the pending answer serves both
  RunFor(network, 1.0);
  interstitial->LoadAd(AdRequest{});  // loaded: a new load, not loaded meanwhile
  EXPECT_FALSE(interstitial->IsLoaded());
  RunFor(network, 1.0);
  EXPECT_EQ(log.lines, (Lines{"iad loaded @1", "iad loaded @2.5"}));
  EXPECT_TRUE(interstitial->IsLoaded());
}

// The bounds leave room for chance around the expected count: 2000 loads at 0.2 give about 400
// failures, so 340 to 460 pass. Shares of 0 and 1 leave no room and must give exactly 0 and 2000.
struct FailShareCase {
  double failShare;
  uint32_t seed;
  int minFails;
  int maxFails;
};

class PrimaryFailShareTest : public testing::TestWithParam<FailShareCase> {};

// One unit loaded again from each of its outcomes, `loads` times; returns which loads failed.
std::vector<bool> FailuresOfLoads(const SimulatedAdSettings& settings, int loads) {
  // A new network for each call starts the random sequence from the seed again, which makes two
  // calls comparable.
  SimulatedPrimaryAdNetwork network(settings);
  std::shared_ptr<InterstitialAd> unit = network.CreateInterstitial("iad-unit");
  std::vector<bool> failed;
  unit->OnAdLoaded.Add([&] {
    failed.push_back(false);
    EXPECT_TRUE(unit->IsLoaded());
  });
  unit->OnAdFailedToLoad.Add([&](const std::string& message) {
    failed.push_back(true);
    EXPECT_EQ(message, settings.failMessage);
    EXPECT_FALSE(unit->IsLoaded());
  });
  for (int i = 0; i < loads; ++i) {
    unit->LoadAd(AdRequest{});
    // Advancing by exactly the load delay brings the answer before the next LoadAd. With a shorter
    // step, that call would be ignored as still loading and the count below would fall short.
    network.Update(settings.loadDelay);
  }
  // One answer per load, neither lost nor doubled.
  EXPECT_EQ(failed.size(), static_cast<std::size_t>(loads));
  return failed;
}

TEST_P(PrimaryFailShareTest, FailsTheSetShareOfLoadsTheSameWayForASeed) {
  const FailShareCase& c = GetParam();
  SimulatedAdSettings settings;
  settings.failShare = c.failShare;
  settings.seed = c.seed;
  settings.failMessage = "Request Error: No ad to show";
  const std::vector<bool> first = FailuresOfLoads(settings, 2000);
  const std::vector<bool> again = FailuresOfLoads(settings, 2000);
  // Compares which loads failed, not just how many, so the order of the outcomes must repeat as
  // well.
  EXPECT_EQ(first, again);
  const int fails = static_cast<int>(std::count(first.begin(), first.end(), true));
  EXPECT_GE(fails, c.minFails);
  EXPECT_LE(fails, c.maxFails);
}

INSTANTIATE_TEST_SUITE_P(Shares, PrimaryFailShareTest,
                         testing::Values(FailShareCase{0.0, 1, 0, 0}, FailShareCase{1.0, 1, 2000, 2000},
                                         FailShareCase{0.2, 1, 340, 460}, FailShareCase{0.2, 99, 340, 460},
                                         FailShareCase{0.5, 12345, 900, 1100}));

// Both runs use the default fail share and differ only in the seed. Whole sequences are compared,
// as two seeds could well give the same number of failures.
TEST(SimulatedPrimaryAdNetworkTest, DifferentSeedsGiveDifferentOutcomes) {
  SimulatedAdSettings a;
  SimulatedAdSettings b;
  b.seed = 2;
  EXPECT_NE(FailuresOfLoads(a, 200), FailuresOfLoads(b, 200));
}

// A unit the game destroyed or let go raises nothing more, whatever it was doing.
struct GoneCase {
  // Readable text that also becomes the test name, with the spaces replaced.
  const char* what;
  bool whileShowing;
  bool drop;  // let go of the last reference instead of Destroy
};

class PrimaryGoneUnitTest : public testing::TestWithParam<GoneCase> {};

// Covers two moments, a pending load and a running show, and two ways to lose the unit. In each
// the screen must be free at once, without waiting for an Update.
TEST_P(PrimaryGoneUnitTest, RaisesNothingMore) {
  const GoneCase& c = GetParam();
  SimulatedPrimaryAdNetwork network(NeverFails());
  EventLog log;
  std::shared_ptr<InterstitialAd> interstitial = network.CreateInterstitial("iad-unit");
  Watch(*interstitial, log, "iad");
  interstitial->LoadAd(AdRequest{});
  // Otherwise the load is still pending when the unit goes.
  if (c.whileShowing) {
    RunFor(network, 1.0);
    interstitial->Show();
    ASSERT_EQ(network.ShowingFullscreen(), UnitKind::Interstitial);
  }
  log.TakeNew();
  // The test holds the only outside reference, and the handlers from Watch capture just the log
  // and the name, so reset really ends the unit's life.
  if (c.drop)
    interstitial.reset();
  else
    interstitial->Destroy();

  EXPECT_EQ(network.ShowingFullscreen(), std::nullopt);  // the ad left the screen with its unit
  // Longer than the load and the show together, so a leftover event of either kind would turn up
  // in the log.
  RunFor(network, 10.0);
  EXPECT_TRUE(log.TakeNew().empty());
  // Only the destroyed cases still have a handle. Loading and showing through it must have no
  // effect, so Destroy is final.
  if (interstitial) {
    interstitial->LoadAd(AdRequest{});
    interstitial->Show();
    RunFor(network, 10.0);
    EXPECT_TRUE(log.TakeNew().empty());
    EXPECT_FALSE(interstitial->IsLoaded());
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, PrimaryGoneUnitTest,
                         testing::Values(GoneCase{"destroyed while loading", false, false},
                                         GoneCase{"dropped while loading", false, true},
                                         GoneCase{"destroyed while showing", true, false},
                                         GoneCase{"dropped while showing", true, true}),
                         [](const testing::TestParamInfo<GoneCase>& info) {
                           std::string name = info.param.what;
                           // Google Test does not accept spaces in the names of parameterised
                           // tests.
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

// The facade's own pattern: the closed handler destroys the unit that raises it, makes a new one and
// loads it, inside that unit's Invoke. Run under ASan this also shows nothing touches freed memory.
TEST(SimulatedPrimaryAdNetworkTest, AClosedHandlerMayReplaceTheUnitThatRaisedIt) {
  SimulatedPrimaryAdNetwork network(NeverFails());
  EventLog log([&] { return network.Now(); });
  struct Facade {
    SimulatedPrimaryAdNetwork& network;
    EventLog& log;
    std::shared_ptr<InterstitialAd> interstitial;
    int made = 0;
    void Load() {
      // When called from the closed handler, this assignment replaces the handle to the unit that
      // is raising the event.
      interstitial = network.CreateInterstitial("iad-unit");
      const std::string name = "iad" + std::to_string(++made);
      Watch(*interstitial, log, name);
      // Captures the facade and not the unit. A shared pointer to the unit in its own handler
      // would form a cycle and keep it alive.
      interstitial->OnAdClosed.Add([this] {
        interstitial->Destroy();
        Load();  // drops the last reference to the unit whose event is running
      });
      // Runs after the handler above has replaced the unit, so its line proves that the remaining
      // handlers are still called. The name is copied because by then the facade already holds the
      // next unit.
      interstitial->OnAdClosed.Add([this, name] { log.Add(name + " second closed handler"); });
      interstitial->LoadAd(AdRequest{});
    }
  } facade{network, log, nullptr, 0};

  facade.Load();
  RunFor(network, 1.0);
  facade.interstitial->Show();
  // The first ad closes at 4, which creates and loads the second. Its load is answered at 5.
  RunFor(network, 3.0);
  ASSERT_NE(facade.interstitial, nullptr);
  EXPECT_FALSE(facade.interstitial->IsLoaded());  // the new one is loading
  RunFor(network, 1.0);
  EXPECT_TRUE(facade.interstitial->IsLoaded());
  facade.interstitial->Show();
  // Closes inside the call, so the replacement happens outside any Update too, and the closed
  // lines carry the same time as the opening.
  network.CloseShowingFullscreen();
  EXPECT_EQ(log.lines, (Lines{"iad1 loaded @1", "iad1 opening @1", "iad1 closed @4", "iad1 second closed handler @4",
                              "iad2 loaded @5", "iad2 opening @5", "iad2 closed @5", "iad2 second closed handler @5"}));
  // The first unit and one replacement for each of the two closes.
  EXPECT_EQ(facade.made, 3);
}

// The rewarded handle is simply replaced on close: the last reference goes inside the unit's Invoke.
TEST(SimulatedPrimaryAdNetworkTest, ARewardedHandlerMayDropTheUnitThatRaisedIt) {
  SimulatedPrimaryAdNetwork network(NeverFails());
  EventLog log;
  std::shared_ptr<RewardedAd> rewarded = network.CreateRewarded("rad-unit");
  Watch(*rewarded, log, "rad");
  // Shows the ad from inside its loaded event, so the reward falls due 2.5 seconds later, within
  // the same run.
  rewarded->OnAdLoaded.Add([&] { rewarded->Show(); });
  // Handlers run in the order added: Watch logs the reward, this one drops the unit, and the next
  // one must still run.
  rewarded->OnUserEarnedReward.Add([&](const Reward&) { rewarded = network.CreateRewarded("rad-unit"); });
  // Reads the reward after its unit was dropped, so the argument has to stay valid until the last
  // handler has returned.
  rewarded->OnUserEarnedReward.Add([&](const Reward& reward) { log.Add("after drop " + reward.type); });
  rewarded->LoadAd(AdRequest{});
  RunFor(network, 10.0);
  EXPECT_EQ(log.lines, (Lines{"rad loaded", "rad opening", "rad reward coins 1", "after drop coins"}));
  EXPECT_EQ(network.ShowingFullscreen(), std::nullopt);  // its unit is gone: no closed event
}

// Requests made before initialisation are answered together, in order, when it completes at 0.5. A
// null callback is accepted and adds nothing.
TEST(SimulatedPrimaryAdNetworkTest, ALaterInitializeIsAnsweredOnTheNextUpdate) {
  SimulatedPrimaryAdNetwork network;
  EventLog log([&] { return network.Now(); });
  network.Initialize([&](const InitializationStatus&) { log.Add("first"); });
  network.Initialize([&](const InitializationStatus&) { log.Add("second"); });
  network.Initialize(nullptr);
  RunFor(network, 1.0);
  network.Initialize([&](const InitializationStatus&) { log.Add("third"); });
  // The third request arrives once the network is initialised, yet its callback must not run
  // inside Initialize. Only the next Update delivers it, stamped 1, the time of the request, and
  // not 1.25.
  EXPECT_EQ(log.lines.size(), 2u);
  network.Update(0.25);
  EXPECT_EQ(log.lines, (Lines{"first @0.5", "second @0.5", "third @1"}));
}

// A single NaN would spoil the clock for good, and infinity would make everything due at once.
// Such frames, like negative ones, must leave time at 0, so that the following 0.5 lands exactly
// on the initialisation.
TEST(SimulatedPrimaryAdNetworkTest, BadFrameTimesCountAsNothing) {
  SimulatedPrimaryAdNetwork network;
  int calls = 0;
  network.Initialize([&](const InitializationStatus&) { ++calls; });
  for (double bad :
       {-1.0, std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()})
    network.Update(bad);
  EXPECT_EQ(network.Now(), 0.0);
  EXPECT_EQ(calls, 0);
  network.Update(0.5);
  EXPECT_EQ(calls, 1);
}

// A handler that answers every failure with a new load cannot keep one Update busy for ever.
TEST(SimulatedPrimaryAdNetworkTest, AZeroDelayRetryWaitsForTheNextUpdate) {
  SimulatedAdSettings settings;
  settings.loadDelay = 0.0;
  settings.failShare = 1.0;
  SimulatedPrimaryAdNetwork network(settings);
  auto interstitial = network.CreateInterstitial("iad-unit");
  int failures = 0;
  interstitial->OnAdFailedToLoad.Add([&](const std::string&) {
    ++failures;
    interstitial->LoadAd(AdRequest{});
  });
  interstitial->LoadAd(AdRequest{});
  for (int frame = 1; frame <= 5; ++frame) {
    network.Update(1.0 / 60.0);
    EXPECT_EQ(failures, frame);
  }
}

// The network goes out of scope with a load pending while the test still holds both units. Calls
// on them must then do nothing harmful.
TEST(SimulatedPrimaryAdNetworkTest, UnitsOutliveTheirNetworkSafely) {
  std::shared_ptr<InterstitialAd> interstitial;
  std::shared_ptr<BannerView> banner;
  {
    SimulatedPrimaryAdNetwork network;
    interstitial = network.CreateInterstitial("iad-unit");
    banner = network.CreateBanner("banner-unit", AdSize::Banner(), AdPosition::Bottom);
    interstitial->LoadAd(AdRequest{});
  }
  interstitial->LoadAd(AdRequest{});
  interstitial->Show();
  interstitial->Destroy();
  banner->LoadAd(AdRequest{});
  banner->Show();
  EXPECT_FALSE(interstitial->IsLoaded());
  // The shown flag still follows the unit's own calls without a network, but no ad can arrive, so
  // the banner stays unloaded.
  EXPECT_TRUE(banner->IsShown());
  EXPECT_FALSE(banner->IsLoaded());
}

// ---------------------------------------------------------------- banners

TEST(SimulatedPrimaryBannerTest, AHiddenBannerStaysHiddenWhenItsAdArrives) {
  SimulatedPrimaryAdNetwork network(NeverFails());
  EventLog log;
  auto banner = network.CreateBanner("banner-unit", AdSize::Banner(), AdPosition::Top);
  Watch(*banner, log, "banner");
  banner->LoadAd(AdRequest{});
  banner->Hide();
  RunFor(network, 2.0);
  EXPECT_EQ(log.lines, (Lines{"banner loaded"}));
  EXPECT_TRUE(banner->IsLoaded());
  EXPECT_FALSE(banner->IsShown());
  const std::vector<BannerInfo> banners = network.Banners();
  ASSERT_EQ(banners.size(), 1u);
  EXPECT_FALSE(banners[0].shown);
  EXPECT_TRUE(banners[0].loaded);
  // A banner is visible only when it is both shown and loaded. Here it is loaded but hidden, so
  // the later Show makes it appear without a new load.
  EXPECT_FALSE(banners[0].Visible());
  banner->Show();
  EXPECT_TRUE(network.Banners()[0].Visible());
}

// The last call decides: "hs" ends up shown and "hsh" hidden. With no calls at all a banner counts
// as shown.
struct ShowHideCase {
  const char* calls;  // 's' Show, 'h' Hide, before the load
  bool shown;
};

class BannerShowHideTest : public testing::TestWithParam<ShowHideCase> {};

TEST_P(BannerShowHideTest, ShowAndHideBeforeTheLoadDecideWhetherItAppears) {
  SimulatedPrimaryAdNetwork network(NeverFails());
  auto banner = network.CreateBanner("banner-unit", AdSize::Banner(), AdPosition::Top);
  for (const char* c = GetParam().calls; *c != '\0'; ++c) (*c == 's') ? banner->Show() : banner->Hide();
  EXPECT_EQ(banner->IsShown(), GetParam().shown);  // before its ad arrives
  banner->LoadAd(AdRequest{});
  RunFor(network, 1.0);
  EXPECT_EQ(banner->IsShown(), GetParam().shown);
  // The unit and the network's own list must agree. The ad has arrived by now, so visibility
  // depends on the shown flag alone.
  EXPECT_EQ(network.Banners().at(0).Visible(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Orders, BannerShowHideTest,
                         testing::Values(ShowHideCase{"", true}, ShowHideCase{"s", true}, ShowHideCase{"h", false},
                                         ShowHideCase{"hs", true}, ShowHideCase{"sh", false},
                                         ShowHideCase{"hsh", false}, ShowHideCase{"hh", false}));

// The kind follows from size first and position second: a medium rectangle is BannerMedium at
// either corner tried here, a standard banner at the bottom right has its own kind, and the custom
// 468 by 60 one in the centre falls under BannerTop.
TEST(SimulatedPrimaryBannerTest, BannersKeepTheirGeometryAndKindAndLeaveWhenGone) {
  SimulatedPrimaryAdNetwork network(NeverFails());
  auto top = network.CreateBanner("b", AdSize::Banner(), AdPosition::Top);
  auto bottomRight = network.CreateBanner("b", AdSize::Banner(), AdPosition::BottomRight);
  auto medium = network.CreateBanner("b", AdSize::MediumRectangle(), AdPosition::TopRight);
  auto mediumBottomRight = network.CreateBanner("b", AdSize::MediumRectangle(), AdPosition::BottomRight);
  auto custom = network.CreateBanner("b", AdSize{468, 60}, AdPosition::Center);
  EXPECT_EQ(medium->Size(), AdSize::MediumRectangle());
  EXPECT_EQ(medium->Position(), AdPosition::TopRight);

  std::vector<BannerInfo> banners;
  network.Banners(banners);
  ASSERT_EQ(banners.size(), 5u);
  const UnitKind kinds[] = {UnitKind::BannerTop, UnitKind::BannerBottomRight, UnitKind::BannerMedium,
                            UnitKind::BannerMedium, UnitKind::BannerTop};
  // The list keeps the order of creation, so the index alone matches a banner to its expected
  // kind.
  for (std::size_t i = 0; i < banners.size(); ++i) EXPECT_EQ(banners[i].kind, kinds[i]) << i;
  EXPECT_EQ(banners[4].size, (AdSize{468, 60}));
  EXPECT_EQ(banners[4].position, AdPosition::Center);

  bottomRight->Destroy();
  custom.reset();
  // The same vector is passed again and must be replaced, not appended to: 5 entries become 3.
  // Destroying a banner and releasing its last handle both take it off the list.
  network.Banners(banners);
  ASSERT_EQ(banners.size(), 3u);
  EXPECT_EQ(banners[1].kind, UnitKind::BannerMedium);
  EXPECT_FALSE(bottomRight->IsShown());
  // Showing a destroyed banner has no effect, even though the handle is still held.
  bottomRight->Show();
  EXPECT_FALSE(bottomRight->IsShown());
}

}  // namespace
}  // namespace platform::ads
