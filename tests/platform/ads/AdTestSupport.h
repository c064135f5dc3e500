/*
 * Turns the callbacks of both ad networks into text lines that a test can compare as one list. The
 * Watch overloads subscribe an EventLog to a primary network unit, and RecordingListener does the
 * same for the fallback network. RunFor moves a network's time forward so that the events fall
 * due. Logs are held by reference throughout, so a log must outlive whatever may still write to
 * it.
 */
#pragma once
// Records what the simulated ad networks raise, as "name event @time" lines, the time being the
// network's own clock when the event was raised.
#include <functional>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ads/FallbackAdNetwork.h"
#include "platform/ads/PrimaryAdNetwork.h"

namespace testing_ads {

using namespace platform::ads;

// Six significant digits without trailing zeros: 2.0 becomes "2" and 1.5 stays "1.5". The rounding
// also hides the tiny errors left by summing frames of 1/60 second.
inline std::string Stamp(double seconds) {
  std::ostringstream out;
  out << std::setprecision(6) << seconds;
  return out.str();
}

class EventLog {
 public:
  // Without a clock the lines carry no time, which suits tests that check order only.
  explicit EventLog(std::function<double()> clock = nullptr) : clock_(std::move(clock)) {}

  void Add(const std::string& line) { lines.push_back(clock_ ? line + " @" + Stamp(clock_()) : line); }
  // The lines added since the last call.
  std::vector<std::string> TakeNew() {
    // Copies from the first line not yet taken. The full history stays in lines, so lines must not
    // be shortened after a call, or this start would lie past the end.
    std::vector<std::string> fresh(lines.begin() + static_cast<std::ptrdiff_t>(taken_), lines.end());
    taken_ = lines.size();
    return fresh;
  }

  std::vector<std::string> lines;

 private:
  std::function<double()> clock_;
  std::size_t taken_ = 0;
};

// The name is copied into each handler but the log is captured by reference. No handler holds the
// ad itself, so watching a unit does not keep it alive.
inline void Watch(InterstitialAd& ad, EventLog& log, const std::string& name) {
  ad.OnAdLoaded.Add([&log, name] { log.Add(name + " loaded"); });
  ad.OnAdFailedToLoad.Add([&log, name](const std::string& m) { log.Add(name + " failed " + m); });
  ad.OnAdOpening.Add([&log, name] { log.Add(name + " opening"); });
  ad.OnAdClosed.Add([&log, name] { log.Add(name + " closed"); });
  ad.OnAdLeavingApplication.Add([&log, name] { log.Add(name + " leaving"); });
}

inline void Watch(RewardedAd& ad, EventLog& log, const std::string& name) {
  ad.OnAdLoaded.Add([&log, name] { log.Add(name + " loaded"); });
  ad.OnAdFailedToLoad.Add([&log, name](const std::string& m) { log.Add(name + " failed " + m); });
  ad.OnAdOpening.Add([&log, name] { log.Add(name + " opening"); });
  ad.OnAdFailedToShow.Add([&log, name](const std::string& m) { log.Add(name + " show-failed " + m); });
  // A reward of type coins and amount 1 on "rad" is written as "rad reward coins 1".
  ad.OnUserEarnedReward.Add(
      [&log, name](const Reward& r) { log.Add(name + " reward " + r.type + " " + Stamp(r.amount)); });
  ad.OnAdClosed.Add([&log, name] { log.Add(name + " closed"); });
}

inline void Watch(BannerView& ad, EventLog& log, const std::string& name) {
  ad.OnAdLoaded.Add([&log, name] { log.Add(name + " loaded"); });
  ad.OnAdFailedToLoad.Add([&log, name](const std::string& m) { log.Add(name + " failed " + m); });
}

inline const char* ResultName(ShowResult result) {
  switch (result) {
    case ShowResult::Failed: return "failed";
    case ShowResult::Skipped: return "skipped";
    case ShowResult::Finished: return "finished";
  }
  return "?";
}

// A fallback listener that writes its callbacks to a log, prefixed with its name when given.
class RecordingListener : public FallbackAdListener {
 public:
  explicit RecordingListener(EventLog& log, std::string name = {})
      : log_(log), prefix_(name.empty() ? "" : name + " ") {}

  void OnUnityAdsReady(const std::string& placementId) override { log_.Add(prefix_ + "ready " + placementId); }
  void OnUnityAdsDidError(const std::string& message) override { log_.Add(prefix_ + "error " + message); }
  void OnUnityAdsDidStart(const std::string& placementId) override { log_.Add(prefix_ + "started " + placementId); }
  void OnUnityAdsDidFinish(const std::string& placementId, ShowResult result) override {
    log_.Add(prefix_ + "finished " + placementId + " " + ResultName(result));
  }

 private:
  EventLog& log_;
  std::string prefix_;
};

// Runs `update` in frames of `step` seconds until `seconds` have passed.
template <class Network>
void RunFor(Network& network, double seconds, double step = 0.25) {
  // The small tolerance stops rounding in the summed time from causing an extra frame. A step that
  // does not divide the span overshoots it: 10 seconds in steps of 0.7 takes 15 frames, or 10.5
  // seconds.
  for (double t = 0.0; t + 1e-9 < seconds; t += step) network.Update(step);
}

}  // namespace testing_ads
