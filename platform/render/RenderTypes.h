#pragma once

#include <cstddef>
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

// The surface materials, by the names content gives them; the renderer keeps one texture layer each.
inline constexpr const char* kMaterialNames[] = {"grass", "dirt",    "track",   "sand",  "wood",   "bark",  "leaves",
                                                 "concrete", "metal", "rust",  "sandbag", "camo",  "target", "glass",
                                                 "water", "rock",    "brick",   "canvas", "rubber"};
inline constexpr int kMaterialCount = static_cast<int>(sizeof(kMaterialNames) / sizeof(kMaterialNames[0]));

// Index of a material name in kMaterialNames; -1 for empty or unknown names (the plain colour).
int MaterialIndex(const char* name, std::size_t length);

// How much the renderer does: low draws no shadow map (blob shadows instead), no multisampling and
// fewer particles; high does everything.
enum class GraphicsQuality { Low = 1, High = 2 };

// A texture loaded by the renderer; 0 means none.
using TextureId = std::uint32_t;

}  // namespace platform
