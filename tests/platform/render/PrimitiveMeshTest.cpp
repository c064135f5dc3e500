/*
 * Builds each primitive mesh in memory and checks its vertices and indices, with no window or
 * graphics context. One parameterised suite runs the same bounds, winding and normal checks on
 * five shapes; two plain tests add the curved surfaces and an unknown kind. Each test builds its
 * own mesh, so they share nothing and may run in any order.
 */
#include "platform/render/PrimitiveMesh.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace platform {
namespace {

struct ShapeCase {
  // Becomes the suffix of the test name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  MeshKind kind;
  glm::vec3 halfExtent;  // the unit sizes the game's primitives promise
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class PrimitiveMeshShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PrimitiveMeshShape, HasTheUnitBoundsOfItsKind) {
  const PrimitiveMesh mesh = PrimitiveMesh::Build(GetParam().kind);
  ASSERT_FALSE(mesh.vertices.empty());
  // The bounds start inside out, so the first vertex replaces both.
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (const MeshVertex& v : mesh.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  const glm::vec3 half = GetParam().halfExtent;
  for (int axis = 0; axis < 3; ++axis) {
    // Checking both ends also proves the mesh is centred: the capsule must run from y = -1 to y =
    // 1.
    EXPECT_NEAR(hi[axis], half[axis], 1e-5f) << "axis " << axis;
    EXPECT_NEAR(lo[axis], -half[axis], 1e-5f) << "axis " << axis;
  }
}

TEST_P(PrimitiveMeshShape, EveryTriangleIsCounterClockwiseSeenFromOutside) {
  const PrimitiveMesh mesh = PrimitiveMesh::Build(GetParam().kind);
  ASSERT_EQ(mesh.indices.size() % 3, 0u);
  ASSERT_FALSE(mesh.indices.empty());
  // A bad index has to stop the test here, because the loop below looks vertices up unchecked.
  for (std::uint16_t i : mesh.indices) ASSERT_LT(i, mesh.vertices.size());
  for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
    const glm::vec3 a = mesh.vertices[mesh.indices[t]].position;
    const glm::vec3 b = mesh.vertices[mesh.indices[t + 1]].position;
    const glm::vec3 c = mesh.vertices[mesh.indices[t + 2]].position;
    // Points at the viewer when a, b, c run counter-clockwise. A triangle with no area gives a
    // zero vector and fails the strict comparison below.
    const glm::vec3 face = glm::cross(b - a, c - a);
    // Every shape but the plane is convex around the origin; the plane faces up.
    const glm::vec3 outward = GetParam().kind == MeshKind::Plane ? glm::vec3(0, 1, 0) : (a + b + c) / 3.0f;
    ASSERT_GT(glm::dot(face, outward), 0.0f) << "triangle " << t / 3;
  }
}

TEST_P(PrimitiveMeshShape, NormalsAreUnitAndPointOutward) {
  const PrimitiveMesh mesh = PrimitiveMesh::Build(GetParam().kind);
  for (const MeshVertex& v : mesh.vertices) {
    ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    // The plane's points have y = 0, so an upright normal gives a dot product of 0 and would prove
    // nothing.
    if (GetParam().kind != MeshKind::Plane) {
      ASSERT_GE(glm::dot(v.normal, v.position), 0.0f);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PrimitiveMeshShape,
                         ::testing::Values(ShapeCase{"Box", MeshKind::Box, {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{"Sphere", MeshKind::Sphere, {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{"Capsule", MeshKind::Capsule, {0.5f, 1.0f, 0.5f}},
                                           ShapeCase{"Cylinder", MeshKind::Cylinder, {0.5f, 1.0f, 0.5f}},
                                           ShapeCase{"Plane", MeshKind::Plane, {5.0f, 0.0f, 5.0f}}),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

TEST(PrimitiveMesh, CurvedSurfacesLieOnTheirRadius) {
  for (const MeshVertex& v : PrimitiveMesh::Build(MeshKind::Sphere).vertices) {
    ASSERT_NEAR(glm::length(v.position), 0.5f, 1e-5f);
  }
  // A capsule is every point half a unit from its core segment, y in -0.5..0.5.
  for (const MeshVertex& v : PrimitiveMesh::Build(MeshKind::Capsule).vertices) {
    // A point at y = 0.8 is measured from the segment's end at 0.5, one at y = 0.2 straight across
    // from the axis.
    const glm::vec3 core(0.0f, std::clamp(v.position.y, -0.5f, 0.5f), 0.0f);
    ASSERT_NEAR(glm::distance(v.position, core), 0.5f, 1e-5f);
  }
}

TEST(PrimitiveMesh, UnknownKindIsEmpty) {
  const PrimitiveMesh mesh = PrimitiveMesh::Build(static_cast<MeshKind>(42));
  EXPECT_TRUE(mesh.vertices.empty());
  EXPECT_TRUE(mesh.indices.empty());
}

}  // namespace
}  // namespace platform
