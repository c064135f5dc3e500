// The simulated fallback network: readiness, shows, listeners, the banner, and manual mode.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AdTestSupport.h"
#include "platform/ads/SimulatedFallbackAdNetwork.h"

namespace platform::ads {
namespace {

using testing_ads::EventLog;
using testing_ads::RecordingListener;
using testing_ads::RunFor;
using Lines = std::vector<std::string>;

// Members are built in declaration order, and that order matters: the log's clock reads the
// network, and the listener keeps a reference to the log. The listener is registered before a test
// body runs, so it hears events from time 0.
class FallbackTest : public testing::Test {
 protected:
  FallbackTest() : log([this] { return network.Now(); }), listener(log) { network.AddListener(&listener); }

  SimulatedFallbackAdNetwork network;
  EventLog log;
  RecordingListener listener;
};

// Follows the default delays: initialised at 0.5, filled one second later at 1.5. The show started
// at 2 lasts 3 seconds and ends at 5, and the refill takes another second, to 6.
TEST_F(FallbackTest, PlacementsBecomeReadyAfterInitialisationAndRefillAfterAShow) {
  network.Initialize("1234567", true);
  EXPECT_EQ(network.GameId(), "1234567");
  EXPECT_TRUE(network.TestMode());
  EXPECT_FALSE(network.IsReady("rewardedVideo"));  // asking makes it known to the network
  RunFor(network, 0.25);
  EXPECT_FALSE(network.IsInitialized());
  RunFor(network, 0.25);
  EXPECT_TRUE(network.IsInitialized());
  // Without an argument the question is about the default placement, "video". The network fills
  // that one even if nobody asks about it.
  EXPECT_FALSE(network.IsReady());
  RunFor(network, 1.5);
  EXPECT_TRUE(network.IsReady());
  EXPECT_TRUE(network.IsReady("rewardedVideo"));
  // This question at time 2 starts the fill of "banner", which explains its ready line at 3, in
  // the middle of the show.
  EXPECT_FALSE(network.IsReady("banner"));  // first asked about only now

  network.Show("rewardedVideo");
  EXPECT_EQ(log.lines.back(), "started rewardedVideo @2");  // at once
  EXPECT_EQ(network.ShowingPlacement(), "rewardedVideo");
  EXPECT_FALSE(network.IsReady("rewardedVideo"));
  RunFor(network, 5.0);
  EXPECT_EQ(log.lines, (Lines{"ready video @1.5", "ready rewardedVideo @1.5", "started rewardedVideo @2",
                              "ready banner @3", "finished rewardedVideo finished @5", "ready rewardedVideo @6"}));
  EXPECT_EQ(network.ShowingPlacement(), std::nullopt);
  EXPECT_TRUE(network.IsReady("rewardedVideo"));
}

// Nothing is ready at time 0, so each of the three calls raises the same error inside the call and
// starts no show. An empty id is not taken to mean the default placement's show.
TEST_F(FallbackTest, ShowingAPlacementThatIsNotReadyOnlyRaisesAnError) {
  network.Initialize("1234567", false);
  network.Show();
  network.Show("rewardedVideo");
  network.Show("");
  EXPECT_EQ(log.lines,
            (Lines{"error placement not ready @0", "error placement not ready @0", "error placement not ready @0"}));
  EXPECT_EQ(network.ShowingPlacement(), std::nullopt);
}

TEST_F(FallbackTest, OneShowAtATimeAndClosingEarlyIsASkip) {
  network.Initialize("1234567", false);
  // Makes a second placement ready, so that the refusal below can only come from the show in
  // progress.
  network.IsReady("rewardedVideo");
  RunFor(network, 2.0);
  log.TakeNew();
  network.Show();
  network.Show("rewardedVideo");
  RunFor(network, 1.0);
  // Only 1 of the 3 seconds has run, so the result is skipped, not finished. The placement still
  // refills one second after the close, at 4.
  network.CloseShowing();
  RunFor(network, 1.0);
  EXPECT_EQ(log.TakeNew(), (Lines{"started video @2", "error an ad is already showing @2", "finished video skipped @3",
                                  "ready video @4"}));
  EXPECT_TRUE(network.IsReady("rewardedVideo"));  // the refused show did not use it up
}

TEST_F(FallbackTest, ABannerShowsAtTheSetPositionAndStays) {
  EXPECT_FALSE(network.BannerShown());
  EXPECT_EQ(network.BannerPos(), BannerPosition::BottomCenter);
  network.Initialize("1234567", false);
  network.BannerSetPosition(BannerPosition::TopCenter);
  // The banner counts as shown at once, even though initialisation has not completed and its
  // placement becomes ready only at 1.5.
  network.BannerShow("banner");
  EXPECT_TRUE(network.BannerShown());
  EXPECT_EQ(network.BannerPlacement(), "banner");
  EXPECT_EQ(network.BannerPos(), BannerPosition::TopCenter);
  RunFor(network, 10.0);
  EXPECT_TRUE(network.BannerShown());
  EXPECT_EQ(log.lines, (Lines{"ready video @1.5", "ready banner @1.5"}));  // a banner placement is asked about too

  // An empty id raises an error and leaves the banner already on screen as it was.
  network.BannerShow("");
  EXPECT_EQ(log.lines.back(), "error banner placement id is empty @10");
  EXPECT_EQ(network.BannerPlacement(), "banner");
}

TEST_F(FallbackTest, ASecondInitializeIsIgnored) {
  network.Initialize("first", false);
  RunFor(network, 0.25);
  // The second call comes halfway through the 0.5 second delay. It neither restarts the wait nor
  // replaces the game id or the test mode, so initialisation still completes at 0.5.
  network.Initialize("second", true);
  RunFor(network, 0.25);
  EXPECT_TRUE(network.IsInitialized());
  EXPECT_EQ(network.GameId(), "first");
  EXPECT_FALSE(network.TestMode());
}

// ---------------------------------------------------------------- listeners

TEST(FallbackListenerTest, ListenersRunInOrderAndARemovedOneHearsNothingMore) {
  SimulatedFallbackAdNetwork network;
  EventLog log;
  RecordingListener a(log, "a");
  RecordingListener b(log, "b");
  network.AddListener(&a);
  network.AddListener(&b);
  network.AddListener(&a);  // once only
  network.AddListener(nullptr);
  // The network was never initialised, so Show raises an error inside the call. That makes it a
  // simple trigger for reaching the listeners without advancing time.
  network.Show();
  network.RemoveListener(&a);
  // Removing a listener that is no longer registered has no effect.
  network.RemoveListener(&a);
  network.Show();
  network.RemoveListener(&b);
  network.Show();
  EXPECT_EQ(log.lines,
            (Lines{"a error placement not ready", "b error placement not ready", "b error placement not ready"}));
}

// A listener that changes the listener list from inside a callback.
class EditingListener : public FallbackAdListener {
 public:
  // The edit to perform when an error arrives. Left empty, the listener does nothing.
  std::function<void()> onError;
  void OnUnityAdsReady(const std::string&) override {}
  void OnUnityAdsDidError(const std::string&) override {
    if (onError) onError();
  }
  void OnUnityAdsDidStart(const std::string&) override {}
  void OnUnityAdsDidFinish(const std::string&, ShowResult) override {}
};

// In the first Show the editor runs first: it removes the next listener before its turn, and the
// one it adds has to wait, so nothing is logged. In the second Show the same edits run again
// without effect, as one listener is already gone and the other already registered, so the added
// one is heard once.
TEST(FallbackListenerTest, ChangesDuringACallbackApplyAtOnceForRemovalAndNextTimeForAddition) {
  SimulatedFallbackAdNetwork network;
  EventLog log;
  EditingListener editor;
  RecordingListener removed(log, "removed");
  RecordingListener added(log, "added");
  network.AddListener(&editor);
  network.AddListener(&removed);
  editor.onError = [&] {
    network.RemoveListener(&removed);
    network.AddListener(&added);
  };
  network.Show();
  EXPECT_TRUE(log.lines.empty());
  network.Show();
  EXPECT_EQ(log.lines, (Lines{"added error placement not ready"}));
}

// ---------------------------------------------------------------- manual mode

class FallbackManualTest : public FallbackTest {
 protected:
  // Initialisation is requested and the placement made known before manual mode begins. Both are
  // therefore still pending when a test starts, and the listener is already registered by the base
  // fixture.
  FallbackManualTest() {
    network.Initialize("1234567", true);
    network.IsReady("rewardedVideo");
    network.SetManual(true);
  }
};

TEST_F(FallbackManualTest, NothingHappensOnUpdate) {
  RunFor(network, 60.0, 0.5);
  EXPECT_TRUE(log.lines.empty());
  EXPECT_FALSE(network.IsInitialized());
  EXPECT_FALSE(network.IsReady());
}

// The manual calls return an empty string on success and a reason otherwise. Each one changes
// either the state or the callbacks as named, and the steps below build on the state left by those
// before.
TEST_F(FallbackManualTest, EachCallDoesExactlyWhatItSays) {
  EXPECT_EQ(network.DeliverInitialized(), "");
  EXPECT_TRUE(network.IsInitialized());
  // Time still passes in manual mode, which is why later lines are stamped @10, @70 and @130.
  RunFor(network, 10.0);
  EXPECT_FALSE(network.IsReady());  // initialised, but nothing fills by itself

  // The id "default" stands for the default placement, so "video" becomes ready.
  EXPECT_EQ(network.SetReady("default", true), "");
  EXPECT_TRUE(network.IsReady());
  EXPECT_TRUE(network.IsReady("video"));
  EXPECT_TRUE(log.TakeNew().empty());  // readiness raises no callback

  EXPECT_EQ(network.RaiseReady("rewardedVideo"), "");
  EXPECT_EQ(log.TakeNew(), (Lines{"ready rewardedVideo @10"}));
  EXPECT_FALSE(network.IsReady("rewardedVideo"));  // the callback does not make it ready

  network.Show();
  EXPECT_EQ(log.TakeNew(), (Lines{"started video @10"}));
  EXPECT_FALSE(network.IsReady());
  // Far longer than the 3 seconds of a show, yet it stays open until a call ends it.
  RunFor(network, 60.0);
  EXPECT_EQ(network.ShowingPlacement(), "video");
  EXPECT_TRUE(log.TakeNew().empty());

  // This call does end the show, and it reports the result it was given, whatever time has passed.
  EXPECT_EQ(network.RaiseFinished("default", ShowResult::Failed), "");
  EXPECT_EQ(log.TakeNew(), (Lines{"finished video failed @70"}));
  EXPECT_EQ(network.ShowingPlacement(), std::nullopt);
  RunFor(network, 60.0);
  EXPECT_FALSE(network.IsReady());  // no refill in manual mode

  EXPECT_EQ(network.RaiseStarted("rewardedVideo"), "");
  EXPECT_EQ(log.TakeNew(), (Lines{"started rewardedVideo @130"}));
  // Raising the started callback does not put an ad on screen, just as raising ready did not fill
  // a placement.
  EXPECT_EQ(network.ShowingPlacement(), std::nullopt);

  EXPECT_EQ(network.SetReady("default", false), "");
  network.Show();
  EXPECT_EQ(log.TakeNew(), (Lines{"error placement not ready @130"}));
}

TEST_F(FallbackManualTest, CallsThatCannotApplySayWhy) {
  EXPECT_EQ(network.SetReady("", true), "the placement id is empty");
  EXPECT_EQ(network.RaiseReady(""), "the placement id is empty");
  EXPECT_EQ(network.RaiseStarted(""), "the placement id is empty");
  EXPECT_EQ(network.RaiseFinished("", ShowResult::Finished), "the placement id is empty");
  EXPECT_EQ(network.DeliverInitialized(), "");
  EXPECT_EQ(network.DeliverInitialized(), "the fallback network is already initialised");
  // Neither the refused calls nor the successful initialisation reach the listener.
  EXPECT_TRUE(log.lines.empty());

  SimulatedFallbackAdNetwork fresh;
  fresh.SetManual(true);
  EXPECT_EQ(fresh.DeliverInitialized(), "Initialize was never called on the fallback network");
  EXPECT_FALSE(fresh.IsInitialized());
}

// Manual mode does not close the show, but its running time still decides the result: closing
// after the full 3 seconds gives finished where an earlier close gives skipped. Readiness set by
// hand is enough to show, even before initialisation is delivered.
TEST_F(FallbackManualTest, ThePlayerClosingAfterTheFullShowIsAFinish) {
  network.SetReady("rewardedVideo", true);
  network.Show("rewardedVideo");
  RunFor(network, 3.0);
  network.CloseShowing();
  EXPECT_EQ(log.lines, (Lines{"started rewardedVideo @0", "finished rewardedVideo finished @3"}));
}

// Pending work starts its delays afresh at the switch. Switched at 4, the network initialises at
// 4.5 and fills at 5.5. The 4 seconds spent in manual mode do not count.
TEST_F(FallbackManualTest, SwitchingBackToAutomaticResumesFromThatMoment) {
  RunFor(network, 4.0);
  network.SetManual(false);
  RunFor(network, 2.0);
  EXPECT_EQ(log.lines, (Lines{"ready video @5.5", "ready rewardedVideo @5.5"}));
}

}  // namespace
}  // namespace platform::ads
