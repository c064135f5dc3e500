#pragma once
#include "platform/ads/AdTypes.h"
#include "platform/ads/UnitKind.h"

namespace platform::ads {

// One live banner of the simulated primary network, for drawing its placeholder and for checks.
struct BannerInfo {
  AdSize size;
  AdPosition position = AdPosition::Top;
  bool shown = false;   // shown and not hidden since
  bool loaded = false;  // its ad has arrived; it is on screen when shown and loaded
  UnitKind kind = UnitKind::BannerTop;

  // True when the player sees it.
  bool Visible() const { return shown && loaded; }
};

}  // namespace platform::ads
