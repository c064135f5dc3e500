#pragma once
#include <array>

#include <glm/glm.hpp>

namespace platform {

/// The six planes of a view volume, for throwing away what the camera cannot see.
struct Frustum {
  glm::vec4 planes[6];
  /// Planes of viewProjection's clip volume (OpenGL depth range).
  static Frustum FromMatrix(const glm::mat4& viewProjection);
  /// False when the sphere lies wholly outside one plane.
  bool SphereVisible(glm::vec3 center, float radius) const;
};

/// The same planes as an array, for ParticleSystem::Collect and the mesh pass.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& viewProjection);

}  // namespace platform
