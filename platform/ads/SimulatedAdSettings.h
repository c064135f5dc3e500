#pragma once
#include <cstdint>
#include <string>

namespace platform::ads {

// How the simulated ad networks behave in automatic mode. All times are real seconds.
struct SimulatedAdSettings {
  double initDelay = 0.5;                  // Initialize to ready
  double loadDelay = 1.0;                  // LoadAd to its outcome; fallback: initialised (or shown) to ready
  double failShare = 0.2;                  // share of primary loads that fail, 0 to 1
  double showSeconds = 3.0;                // a full-screen ad's time on screen before it closes itself
  double rewardAfterSeconds = 2.5;         // a rewarded ad's time on screen before the reward (at most showSeconds)
  std::string failMessage = "No fill";     // the reason given by a failed primary load
  uint32_t seed = 1;                       // seeds the primary network's load outcomes
  std::string defaultPlacement = "video";  // the fallback network's default placement

  // A copy safe to run on: a negative or NaN delay becomes its default, failShare is clamped to
  // 0..1 (NaN to its default), rewardAfterSeconds to showSeconds, an empty defaultPlacement to "video".
  SimulatedAdSettings Checked() const;
};

}  // namespace platform::ads
