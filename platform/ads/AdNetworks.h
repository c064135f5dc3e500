#pragma once

namespace platform::ads {

class PrimaryAdNetwork;
class FallbackAdNetwork;

/// The ad networks of this run (set by the app or a test); null when none is configured.
class AdNetworks {
 public:
  static void Set(PrimaryAdNetwork* primary, FallbackAdNetwork* fallback);
  static PrimaryAdNetwork* Primary();
  static FallbackAdNetwork* Fallback();
};

}  // namespace platform::ads
