#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace platform {

// The primitive meshes, all centred on the origin and unit-sized like the game's editor primitives:
// Box 1x1x1, Sphere diameter 1, Capsule diameter 1 and height 2 (along Y), Cylinder diameter 1 and
// height 2 (along Y), Plane 10x10 in XZ facing +Y (seen from above only).
enum class MeshKind { Box, Sphere, Capsule, Cylinder, Plane };

// Number of MeshKind values.
inline constexpr int kMeshKindCount = 5;

// A camera for the 3D pass: world-to-view and view-to-clip matrices, and the eye position in world
// space (used for fog and rim light).
struct Camera3D {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 position{0.0f};
};

// Where text sits inside its rectangle.
enum class TextAlign {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

// A texture loaded by the renderer; 0 means none.
using TextureId = std::uint32_t;

}  // namespace platform
