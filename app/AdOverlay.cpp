/*
 * Paints the simulated ads over the game frame and takes the taps meant for them. Draw lays down
 * the primary banners, then the fallback banner, then the full-screen ad, so a later layer covers
 * an earlier one. Both networks are held by reference and asked afresh on each call, so no ad
 * state is kept here beyond the banner list. CloseBox gives Draw and HandleTap the same rectangle,
 * provided both get the same window size.
 */
#include "app/AdOverlay.h"

#include <algorithm>

#include "platform/ads/BannerLayout.h"

namespace app {

using platform::ads::AdPosition;

namespace {
// Banner sizes are in density-independent units; a phone shows about 360 of them across the short side.
float Density(int widthPx, int heightPx) {
  return 2.0f * platform::ads::BannerScale(static_cast<float>(widthPx), static_cast<float>(heightPx));
}
}  // namespace

bool AdOverlay::FullscreenShowing() const {
  return primary_.ShowingFullscreen().has_value() || fallback_.ShowingPlacement().has_value();
}

// At a banner scale of 1 the side is 48 * 2 / 2 = 48 pixels and the box starts 67.2 pixels in from
// the far edges, which leaves a margin of 19.2 pixels.
AdOverlay::Box AdOverlay::CloseBox(int widthPx, int heightPx) {
  const float s = 48.0f * Density(widthPx, heightPx) / 2.0f;
  return Box{static_cast<float>(widthPx) - s * 1.4f, static_cast<float>(heightPx) - s * 1.4f, s, s};
}

void AdOverlay::Draw(platform::Renderer& renderer, int widthPx, int heightPx) {
  const float w = static_cast<float>(widthPx);
  const float h = static_cast<float>(heightPx);
  const float d = Density(widthPx, heightPx) / 2.0f;
  primary_.Banners(banners_);
  for (const auto& b : banners_) {
    if (!b.shown) continue;
    const platform::ads::BannerBox box = platform::ads::BannerBoxOn(b.size, b.position, w, h);
    renderer.DrawRect(box.x, box.y, box.width, box.height, {0.96f, 0.96f, 0.93f, 0.97f}, 0, 1.0f, 6.0f * d);
    renderer.DrawText(b.loaded ? "Ad - sponsored" : "Ad loading...", box.x, box.y, box.width, box.height, std::max(12.0f, 16.0f * d),
                      {0.25f, 0.25f, 0.25f, 1.0f}, platform::TextAlign::MiddleCenter);
  }
  if (fallback_.BannerShown()) {
    const bool top = fallback_.BannerPos() == platform::ads::BannerPosition::TopCenter;
    const platform::ads::BannerBox box =
        platform::ads::BannerBoxOn(platform::ads::AdSize::Banner(), top ? AdPosition::Top : AdPosition::Bottom, w, h);
    renderer.DrawRect(box.x, box.y, box.width, box.height, {0.90f, 0.94f, 1.0f, 0.97f}, 0, 1.0f, 6.0f * d);
    renderer.DrawText("Ad - partner network", box.x, box.y, box.width, box.height, std::max(12.0f, 16.0f * d), {0.2f, 0.25f, 0.35f, 1.0f},
                      platform::TextAlign::MiddleCenter);
  }
  if (FullscreenShowing()) {
    renderer.DrawRect(0, 0, w, h, {0.08f, 0.09f, 0.10f, 0.98f});
    // An empty optional never equals Rewarded, so with no primary ad up the title depends on the
    // fallback alone, where any placement counts as rewarded.
    const bool rewarded = primary_.ShowingFullscreen() == platform::ads::UnitKind::Rewarded || fallback_.ShowingPlacement();
    renderer.DrawText(rewarded ? "Rewarded video" : "Advertisement", 0, h * 0.45f, w, h * 0.2f, 40.0f * d,
                      {1, 1, 1, 1}, platform::TextAlign::MiddleCenter);
    renderer.DrawText("Tap X to close", 0, h * 0.32f, w, h * 0.1f, 18.0f * d, {0.8f, 0.8f, 0.8f, 1},
                      platform::TextAlign::MiddleCenter);
    const Box c = CloseBox(widthPx, heightPx);
    renderer.DrawRect(c.x, c.y, c.w, c.h, {0.9f, 0.9f, 0.9f, 1.0f}, 0, 1.0f, c.w * 0.5f);
    renderer.DrawText("X", c.x, c.y, c.w, c.h, c.h * 0.6f, {0.1f, 0.1f, 0.1f, 1}, platform::TextAlign::MiddleCenter);
  }
}

bool AdOverlay::HandleTap(float x, float y, int widthPx, int heightPx) {
  if (!FullscreenShowing()) return false;
  const Box c = CloseBox(widthPx, heightPx);
  if (x >= c.x && x <= c.x + c.w && y >= c.y && y <= c.y + c.h) {
    // The primary goes first: if both networks show an ad, one tap closes one of them and the
    // other needs its own tap.
    if (primary_.ShowingFullscreen()) primary_.CloseShowingFullscreen();
    else fallback_.CloseShowing();
  }
  // A tap that misses the close box is reported as taken too.
  return true;
}

}  // namespace app
