#pragma once
#include "platform/ads/SimulatedFallbackAdNetwork.h"
#include "platform/ads/SimulatedPrimaryAdNetwork.h"
#include "platform/render/Renderer.h"

namespace app {

/// What the simulated ad networks show in a window: each shown banner as a placeholder of its size
/// and place, and a full-screen ad covering the game until its close control is tapped.
class AdOverlay {
 public:
  AdOverlay(platform::ads::SimulatedPrimaryAdNetwork& primary, platform::ads::SimulatedFallbackAdNetwork& fallback)
      : primary_(primary), fallback_(fallback) {}
  void Draw(platform::Renderer& renderer, int widthPx, int heightPx);
  /// True when a full-screen ad is up: it takes every tap, and a tap on its close control closes it.
  bool HandleTap(float x, float y, int widthPx, int heightPx);
  bool FullscreenShowing() const;

 private:
  struct Box {
    float x, y, w, h;
  };
  static Box CloseBox(int widthPx, int heightPx);
  platform::ads::SimulatedPrimaryAdNetwork& primary_;
  platform::ads::SimulatedFallbackAdNetwork& fallback_;
  std::vector<platform::ads::BannerInfo> banners_;
};

}  // namespace app
