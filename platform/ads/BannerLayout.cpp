/*
 * Turns a banner's size and anchor into a pixel box: the screen's shorter side sets one scale for
 * both dimensions, then the anchor places the scaled box.
 */
#include "platform/ads/BannerLayout.h"

#include <algorithm>
#include <cmath>

namespace platform::ads {

float BannerScale(float screenWidth, float screenHeight) {
  const float shortSide = std::min(screenWidth, screenHeight);
  // 1920 x 1080 gives 1080 / 720 = 1.5; a zero, negative or non-finite result falls back to 1.
  return std::isfinite(shortSide) && shortSide > 0.0f ? shortSide / 720.0f : 1.0f;
}

BannerBox BannerBoxOn(AdSize size, AdPosition position, float screenWidth, float screenHeight) {
  const float s = BannerScale(screenWidth, screenHeight);
  const float w = static_cast<float>(std::max(size.width, 0)) * s;
  const float h = static_cast<float>(std::max(size.height, 0)) * s;
  // Top centre is the starting point, so each case changes only what differs. On 1920 x 1080, a
  // 320 x 50 banner becomes 480 x 75 at (720, 1005).
  float x = (screenWidth - w) * 0.5f;
  float y = screenHeight - h;
  switch (position) {
    case AdPosition::Top: break;
    case AdPosition::Bottom: y = 0.0f; break;
    case AdPosition::TopLeft: x = 0.0f; break;
    case AdPosition::TopRight: x = screenWidth - w; break;
    case AdPosition::BottomLeft: x = 0.0f; y = 0.0f; break;
    case AdPosition::BottomRight: x = screenWidth - w; y = 0.0f; break;
    case AdPosition::Center: y = (screenHeight - h) * 0.5f; break;
  }
  return BannerBox{x, y, w, h};
}

}  // namespace platform::ads
