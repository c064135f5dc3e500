#pragma once
#include <string>

#include "platform/core/TypeRegistry.h"

namespace platform {

/// Draws a primitive mesh (Box, Sphere, Capsule, Cylinder, Plane) at its object's transform.
class MeshRenderer : public Component {
 public:
  std::string mesh = "Box";
  Vec4 color{0.8f, 0.8f, 0.8f, 1.0f};
  /// Surface material by name (grass, wood, concrete, ...); empty draws the plain colour.
  std::string material;

  static void Describe(TypeBuilder<MeshRenderer>& t);
};

}  // namespace platform
