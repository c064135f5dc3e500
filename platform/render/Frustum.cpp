/*
 * Turns a view-projection matrix into six inward-facing planes and culls spheres against them.
 * Each plane is scaled to a unit normal, so its dot product plus w is a signed distance that
 * compares directly with a radius.
 */
#include "platform/render/Frustum.h"

namespace platform {

Frustum Frustum::FromMatrix(const glm::mat4& m) {
  Frustum f;
  const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  // Clip space keeps -w <= x <= w, so the left plane is row3 + row0 >= 0.
  f.planes[0] = row3 + row0;
  f.planes[1] = row3 - row0;
  f.planes[2] = row3 + row1;
  f.planes[3] = row3 - row1;
  f.planes[4] = row3 + row2;
  f.planes[5] = row3 - row2;
  for (glm::vec4& p : f.planes) {
    const float len = glm::length(glm::vec3(p));
    if (len > 0.0f) p /= len;
  }
  return f;
}

bool Frustum::SphereVisible(glm::vec3 c, float r) const {
  for (const glm::vec4& p : planes)
    if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
  return true;
}

std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& viewProjection) {
  const Frustum f = Frustum::FromMatrix(viewProjection);
  return {f.planes[0], f.planes[1], f.planes[2], f.planes[3], f.planes[4], f.planes[5]};
}

}  // namespace platform
