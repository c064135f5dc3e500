/*
 * Works out how far a canvas is scaled to fit a screen.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

namespace platform {

float Canvas::ScaleFactor(float screenWidth, float screenHeight) const {
  if (referenceWidth <= 0.0f || referenceHeight <= 0.0f || screenWidth <= 0.0f || screenHeight <= 0.0f) return 1.0f;
  const float m = Clamp01(matchWidthOrHeight);
  const float logW = std::log2(screenWidth / referenceWidth);
  const float logH = std::log2(screenHeight / referenceHeight);
  // Blending logarithms balances halving against doubling: factors 0.5 and 2 at a match of 0.5
  // give exp2(0) = 1, where a plain mean gives 1.25.
  return std::exp2(logW + (logH - logW) * m);
}

void Canvas::Describe(TypeBuilder<Canvas>& t) {
  t.Field<&Canvas::referenceWidth>("referenceWidth")
      .Field<&Canvas::referenceHeight>("referenceHeight")
      .Field<&Canvas::matchWidthOrHeight>("matchWidthOrHeight")
      .Field<&Canvas::sortOrder>("sortOrder");
}

}  // namespace platform
