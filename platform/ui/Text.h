#pragma once
#include <string>

#include "platform/core/TypeRegistry.h"

namespace platform {

/// A text label. alignment is one of UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter,
/// MiddleRight, LowerLeft, LowerCenter, LowerRight.
class Text : public Component {
 public:
  std::string text;
  float fontSize = 48.0f;  // reference units
  Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  std::string alignment = "MiddleCenter";
  bool bold = true;

  static void Describe(TypeBuilder<Text>& t);
};

}  // namespace platform
