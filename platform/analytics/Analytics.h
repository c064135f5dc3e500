#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Result codes of the analytics service.
enum class AnalyticsResult { Ok, NotInitialized, AnalyticsDisabled, TooManyItems, SizeLimitReached, TooManyRequests, InvalidData, UnsupportedPlatform };

/// The name of a result code as the service reports it ("Ok", "NotInitialized", ...).
const char* AnalyticsResultName(AnalyticsResult result);

/// The analytics service: custom events by name. Events are recorded for scripts and tests; the
/// service can be told to throw on its next send, once.
class Analytics {
 public:
  /// Sends a custom event without parameters; throws std::runtime_error once after ThrowNext().
  static AnalyticsResult CustomEvent(std::string_view name);
  static void ThrowNext();
  static const std::vector<std::string>& Sent();
  static void Reset();
};

}  // namespace platform
