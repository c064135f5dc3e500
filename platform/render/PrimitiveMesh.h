#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/RenderTypes.h"

namespace platform {

// One vertex of a primitive mesh: position and unit outward normal, in the mesh's own space, and its
// texture coordinates. `uv` is in metres on the unit-sized mesh and `uvAxes` names the object axis
// each of its two coordinates stretches with (0 X, 1 Y, 2 Z, 3 around: the larger of X and Z), so the
// renderer can grow the coordinates with the object's scale and a long wall repeats its bricks
// instead of stretching them. `uvUnit` runs 0..1 across each face (or around), for pictures that
// must fit a face once, like a target's rings.
struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv{0.0f};
  glm::vec2 uvAxes{0.0f, 1.0f};
  glm::vec2 uvUnit{0.0f};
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
