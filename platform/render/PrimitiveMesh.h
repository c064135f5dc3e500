#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/RenderTypes.h"

namespace platform {

// One vertex of a primitive mesh: position and unit outward normal, in the mesh's own space.
struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
};

// The triangles of one unit-sized primitive (see MeshKind), counter-clockwise seen from outside.
// Built on the CPU with no GL, so the shapes can be checked without a display.
struct PrimitiveMesh {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;  // three per triangle

  // Builds the mesh for `kind`; an out-of-range kind gives an empty mesh.
  static PrimitiveMesh Build(MeshKind kind);
};

}  // namespace platform
