#pragma once
#include "platform/core/AssetRefs.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

/// A coloured or textured rectangle. fillAmount fills it from the left (health bars, timers);
/// the component's enabled flag shows or hides it.
class Image : public Component {
 public:
  Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  TextureRef texture;
  float fillAmount = 1.0f;
  float cornerRadius = 0.0f;  // reference units; rounded panels and buttons
  bool raycastTarget = true;

  static void Describe(TypeBuilder<Image>& t);
};

}  // namespace platform
