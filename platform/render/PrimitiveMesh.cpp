#include "platform/render/PrimitiveMesh.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace platform {

namespace {

// Around the Y axis: smooth enough for a soldier's body at full screen, cheap enough for crowds.
constexpr int kSegments = 32;
constexpr int kSphereRings = 18;
constexpr int kCapRings = 8;  // per hemisphere of the capsule

std::uint16_t AddVertex(PrimitiveMesh& mesh, glm::vec3 position, glm::vec3 normal) {
  mesh.vertices.push_back({position, normal, {}, {}, {}});
  return static_cast<std::uint16_t>(mesh.vertices.size() - 1);
}

// Adds a triangle, turning it to face the way its normals point and dropping it when degenerate
// (the pole rows of a sphere have one of their two triangles collapsed).
void AddTriangle(PrimitiveMesh& mesh, std::uint16_t a, std::uint16_t b, std::uint16_t c) {
  const MeshVertex& va = mesh.vertices[a];
  const MeshVertex& vb = mesh.vertices[b];
  const MeshVertex& vc = mesh.vertices[c];
  const glm::vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
  if (glm::dot(face, face) < 1e-14f) return;
  const glm::vec3 outward = va.normal + vb.normal + vc.normal;
  if (glm::dot(face, outward) < 0.0f) std::swap(b, c);
  mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

void AddQuad(PrimitiveMesh& mesh, std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
  AddTriangle(mesh, a, b, c);
  AddTriangle(mesh, a, c, d);
}

void BuildBox(PrimitiveMesh& mesh) {
  const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const glm::vec3& n : normals) {
    // Two axes spanning the face.
    const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    const glm::vec3 v = glm::cross(n, u);
    const glm::vec3 centre = n * 0.5f;
    const std::uint16_t a = AddVertex(mesh, centre - u * 0.5f - v * 0.5f, n);
    const std::uint16_t b = AddVertex(mesh, centre + u * 0.5f - v * 0.5f, n);
    const std::uint16_t c = AddVertex(mesh, centre + u * 0.5f + v * 0.5f, n);
    const std::uint16_t d = AddVertex(mesh, centre - u * 0.5f + v * 0.5f, n);
    AddQuad(mesh, a, b, c, d);
    for (std::uint16_t i : {a, b, c, d}) {
      MeshVertex& vx = mesh.vertices[i];
      const glm::vec3 p = vx.position;
      if (std::abs(n.y) > 0.5f) {
        vx.uv = {p.x, p.z * n.y};
        vx.uvAxes = {0.0f, 2.0f};
      } else {
        // Sides read left to right seen from outside, with the texture's up along Y.
        const bool alongX = std::abs(n.z) > 0.5f;
        vx.uv = {alongX ? p.x * -n.z : p.z * n.x, p.y};
        vx.uvAxes = {alongX ? 0.0f : 2.0f, 1.0f};
      }
      vx.uvUnit = vx.uv + 0.5f;
    }
  }
}

// Adds a ring of kSegments + 1 vertices (the seam is doubled) at height y, radius r, with normals made
// from the unit ring direction scaled by nr and the vertical component ny.
std::uint16_t AddRing(PrimitiveMesh& mesh, float y, float r, float nr, float ny) {
  const std::uint16_t first = static_cast<std::uint16_t>(mesh.vertices.size());
  for (int s = 0; s <= kSegments; ++s) {
    const float angle = glm::two_pi<float>() * static_cast<float>(s) / kSegments;
    const float cx = std::cos(angle), cz = std::sin(angle);
    const std::uint16_t i = AddVertex(mesh, {cx * r, y, cz * r}, glm::normalize(glm::vec3(cx * nr, ny, cz * nr)));
    // Around: the unit circumference is pi metres; up: the height (curved bands fix theirs later).
    const float around = static_cast<float>(s) / kSegments;
    mesh.vertices[i].uv = {around * glm::pi<float>(), y};
    mesh.vertices[i].uvAxes = {3.0f, 1.0f};
    mesh.vertices[i].uvUnit = {around, 0.0f};
  }
  return first;
}

void ConnectRings(PrimitiveMesh& mesh, std::uint16_t lower, std::uint16_t upper) {
  for (int s = 0; s < kSegments; ++s) {
    const auto i = static_cast<std::uint16_t>(s);
    AddQuad(mesh, static_cast<std::uint16_t>(lower + i), static_cast<std::uint16_t>(lower + i + 1),
            static_cast<std::uint16_t>(upper + i + 1), static_cast<std::uint16_t>(upper + i));
  }
}

// Rings of a sphere of radius 0.5 from polar angle phi0 to phi1 (0 = top), shifted by yOffset.
std::uint16_t AddSphereBand(PrimitiveMesh& mesh, float phi0, float phi1, int rings, float yOffset,
                            std::uint16_t previousRing, bool hasPrevious) {
  std::uint16_t prev = previousRing;
  bool have = hasPrevious;
  for (int i = 0; i <= rings; ++i) {
    const float phi = phi0 + (phi1 - phi0) * static_cast<float>(i) / static_cast<float>(rings);
    const float sinPhi = std::sin(phi), cosPhi = std::cos(phi);
    const std::uint16_t ring = AddRing(mesh, 0.5f * cosPhi + yOffset, 0.5f * sinPhi, sinPhi, cosPhi);
    if (have) ConnectRings(mesh, ring, prev);
    prev = ring;
    have = true;
  }
  return prev;
}

void BuildSphere(PrimitiveMesh& mesh) {
  AddSphereBand(mesh, 0.0f, glm::pi<float>(), kSphereRings, 0.0f, 0, false);
}

void BuildCapsule(PrimitiveMesh& mesh) {
  const float half = glm::half_pi<float>();
  const std::uint16_t equatorTop = AddSphereBand(mesh, 0.0f, half, kCapRings, 0.5f, 0, false);
  // The lower hemisphere's first ring joins the upper one's last: that quad strip is the straight side.
  AddSphereBand(mesh, half, glm::pi<float>(), kCapRings, -0.5f, equatorTop, true);
}

void BuildCylinder(PrimitiveMesh& mesh) {
  ConnectRings(mesh, AddRing(mesh, -1.0f, 0.5f, 1.0f, 0.0f), AddRing(mesh, 1.0f, 0.5f, 1.0f, 0.0f));
  for (MeshVertex& v : mesh.vertices) v.uvUnit.y = v.position.y * 0.5f + 0.5f;
  for (float side : {1.0f, -1.0f}) {
    const std::uint16_t centre = AddVertex(mesh, {0, side, 0}, {0, side, 0});
    const std::uint16_t ring = AddRing(mesh, side, 0.5f, 0.0f, side);
    // Caps take a flat projection, like a box's top.
    for (std::uint16_t i = centre; i < mesh.vertices.size(); ++i) {
      MeshVertex& v = mesh.vertices[i];
      v.uv = {v.position.x, v.position.z};
      v.uvAxes = {0.0f, 2.0f};
      v.uvUnit = v.uv + 0.5f;
    }
    for (int s = 0; s < kSegments; ++s) {
      AddTriangle(mesh, centre, static_cast<std::uint16_t>(ring + s), static_cast<std::uint16_t>(ring + s + 1));
    }
  }
}

void BuildPlane(PrimitiveMesh& mesh) {
  const glm::vec3 up(0, 1, 0);
  const std::uint16_t a = AddVertex(mesh, {-5, 0, -5}, up);
  const std::uint16_t b = AddVertex(mesh, {5, 0, -5}, up);
  const std::uint16_t c = AddVertex(mesh, {5, 0, 5}, up);
  const std::uint16_t d = AddVertex(mesh, {-5, 0, 5}, up);
  AddQuad(mesh, a, b, c, d);
  for (MeshVertex& v : mesh.vertices) {
    v.uv = {v.position.x, v.position.z};
    v.uvAxes = {0.0f, 2.0f};
    v.uvUnit = v.uv / 10.0f + 0.5f;
  }
}

// Spheres and capsules measure up along the surface from the bottom, so the texture does not bunch
// towards the poles more than a sphere must.
void ArcLengthUp(PrimitiveMesh& mesh, float totalHeight) {
  for (MeshVertex& v : mesh.vertices) {
    const float y = v.position.y;
    const float cap = totalHeight * 0.5f - 0.5f;  // centre height of the upper hemisphere
    float arc = 0.0f;
    if (y > cap) arc = cap + 0.5f * std::asin(std::clamp((y - cap) / 0.5f, -1.0f, 1.0f));
    else if (y < -cap) arc = -cap + 0.5f * std::asin(std::clamp((y + cap) / 0.5f, -1.0f, 1.0f));
    else arc = y;
    v.uv.y = arc;
    const float total = 2.0f * cap + 0.5f * glm::pi<float>();
    v.uvUnit.y = arc / total + 0.5f;
  }
}

}  // namespace

PrimitiveMesh PrimitiveMesh::Build(MeshKind kind) {
  PrimitiveMesh mesh;
  switch (kind) {
    case MeshKind::Box: BuildBox(mesh); break;
    case MeshKind::Sphere:
      BuildSphere(mesh);
      ArcLengthUp(mesh, 1.0f);
      break;
    case MeshKind::Capsule:
      BuildCapsule(mesh);
      ArcLengthUp(mesh, 2.0f);
      break;
    case MeshKind::Cylinder: BuildCylinder(mesh); break;
    case MeshKind::Plane: BuildPlane(mesh); break;
  }
  return mesh;
}

}  // namespace platform
