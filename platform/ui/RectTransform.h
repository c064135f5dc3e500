#pragma once
#include "platform/core/TypeRegistry.h"

namespace platform {

/// A rectangle in screen space, in pixels from the bottom-left corner.
struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(float px, float py) const { return px >= x && px <= x + width && py >= y && py <= y + height; }
  Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

/// Layout of a UI element inside its parent's rectangle. The object's local position (x, y) is the
/// offset of the pivot from the anchor point, its local scale scales the element about the pivot.
class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};  // fractions of the parent rectangle
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};      // fraction of this rectangle
  Vec2 size{100.0f, 100.0f};   // added to the anchors' span, in reference units

  /// This element's rectangle in pixels on a screen of this size (the Canvas above it scales it).
  ScreenRect ScreenRectOn(float screenWidth, float screenHeight) const;
  static void Describe(TypeBuilder<RectTransform>& t);
};

}  // namespace platform
