#pragma once
// Where banners sit on the screen: the one layout that both the drawing of shown banners and the
// game's HUD (which keeps its controls clear of them) go by.
#include "platform/ads/AdTypes.h"

namespace platform::ads {

/// A banner's place in pixels, measured from the screen's bottom-left corner.
struct BannerBox {
  float x = 0, y = 0, width = 0, height = 0;
  /// True when the two boxes share some area (touching edges do not count).
  bool Overlaps(float ox, float oy, float ow, float oh) const {
    return x < ox + ow && ox < x + width && y < oy + oh && oy < y + height;
  }
};

/// Pixels per banner size unit on a screen of w x h pixels: a phone's short side holds about 720 units'
/// worth of pixels at 2x, so a 320 x 50 banner spans about 45% of the short side. 1 for an empty screen.
float BannerScale(float screenWidth, float screenHeight);

/// Where a banner of `size` at `position` sits on a screen of w x h pixels: anchored to that edge or
/// corner (centred along an edge, in the middle for Center).
BannerBox BannerBoxOn(AdSize size, AdPosition position, float screenWidth, float screenHeight);

}  // namespace platform::ads
