#pragma once
#include "platform/core/TypeRegistry.h"

namespace platform {

/// Root of a screen-space UI layer. Its children are laid out in reference units and scaled to the
/// screen so that the layout keeps its shape from tall phones to 4:3 tablets.
class Canvas : public Component {
 public:
  float referenceWidth = 1920.0f;
  float referenceHeight = 1080.0f;
  float matchWidthOrHeight = 0.5f;  // 0 scales with the width, 1 with the height
  int sortOrder = 0;

  /// Pixels per reference unit on a screen of this size.
  float ScaleFactor(float screenWidth, float screenHeight) const;
  static void Describe(TypeBuilder<Canvas>& t);
};

}  // namespace platform
