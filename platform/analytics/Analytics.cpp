/*
 * Keeps custom events in a process-wide list instead of sending them anywhere; callers read the
 * list back and empty it with Reset, which also disarms a pending throw.
 */
#include "platform/analytics/Analytics.h"

#include <stdexcept>

namespace platform {

namespace {
bool gThrowNext = false;
std::vector<std::string> gSent;
}  // namespace

const char* AnalyticsResultName(AnalyticsResult result) {
  switch (result) {
    case AnalyticsResult::Ok: return "Ok";
    case AnalyticsResult::NotInitialized: return "NotInitialized";
    case AnalyticsResult::AnalyticsDisabled: return "AnalyticsDisabled";
    case AnalyticsResult::TooManyItems: return "TooManyItems";
    case AnalyticsResult::SizeLimitReached: return "SizeLimitReached";
    case AnalyticsResult::TooManyRequests: return "TooManyRequests";
    case AnalyticsResult::InvalidData: return "InvalidData";
    case AnalyticsResult::UnsupportedPlatform: return "UnsupportedPlatform";
  }
  return "Unknown";
}

AnalyticsResult Analytics::CustomEvent(std::string_view name) {
  if (gThrowNext) {
    // Disarmed before throwing, so the following call goes through; the event that throws is not
    // recorded.
    gThrowNext = false;
    throw std::runtime_error("analytics service unavailable");
  }
  // The length counts bytes: 100 is accepted, 101 is InvalidData and leaves the list untouched.
  if (name.empty() || name.size() > 100) return AnalyticsResult::InvalidData;
  gSent.emplace_back(name);
  return AnalyticsResult::Ok;
}

void Analytics::ThrowNext() { gThrowNext = true; }
const std::vector<std::string>& Analytics::Sent() { return gSent; }
void Analytics::Reset() {
  gThrowNext = false;
  gSent.clear();
}

}  // namespace platform
