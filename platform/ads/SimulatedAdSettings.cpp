/*
 * Builds a corrected copy of the settings, putting defaults in place of unusable values, and
 * leaves the original unchanged.
 */
#include "platform/ads/SimulatedAdSettings.h"

#include <algorithm>
#include <cmath>

namespace platform::ads {

namespace {
double CheckedDelay(double value, double fallback) {
  // Infinity is allowed: it means "never", which a designer may want to try.
  return (std::isnan(value) || value < 0.0) ? fallback : value;
}
}  // namespace

SimulatedAdSettings SimulatedAdSettings::Checked() const {
  const SimulatedAdSettings defaults;
  SimulatedAdSettings out = *this;
  out.initDelay = CheckedDelay(initDelay, defaults.initDelay);
  out.loadDelay = CheckedDelay(loadDelay, defaults.loadDelay);
  out.showSeconds = CheckedDelay(showSeconds, defaults.showSeconds);
  // Must follow the showSeconds line, whose checked value is the cap: with showSeconds 2 and the
  // default 2.5, the reward comes at 2.
  out.rewardAfterSeconds = std::min(CheckedDelay(rewardAfterSeconds, defaults.rewardAfterSeconds), out.showSeconds);
  // NaN is caught first because its comparisons are false, so clamp would hand it back.
  out.failShare = std::isnan(failShare) ? defaults.failShare : std::clamp(failShare, 0.0, 1.0);
  if (out.defaultPlacement.empty()) out.defaultPlacement = defaults.defaultPlacement;
  return out;
}

}  // namespace platform::ads
