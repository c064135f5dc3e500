// Ray casts, sphere overlaps and explosion pushes through the Physics API and the components, and the
// shape fields of the collider types reaching the physics world.
#include <algorithm>
#include <limits>
#include <string>

#include "PhysicsSceneTest.h"

namespace platform {
namespace {

using testing_physics::PhysicsScene;
using testing_physics::PhysicsSceneTest;

// Builds the JSON for one object with a BoxCollider and no Rigidbody, so nothing moves it between
// queries. No size is given, and the tests below count on the default unit cube: a box at x = 2
// spans 1.5 to 2.5.
std::string Box(const std::string& name, Vec3 at, int layer = 0, bool trigger = false) {
  return R"({"name": ")" + name + R"(", "layer": )" + std::to_string(layer) + R"(, "position": [)" +
         std::to_string(at.x) + ", " + std::to_string(at.y) + ", " + std::to_string(at.z) +
         R"(], "components": [{"type": "BoxCollider", "isTrigger": )" + (trigger ? "true" : "false") + "}]}";
}

struct RayCase {
  const char* name;
  Vec3 origin;
  // Need not be of unit length.
  Vec3 direction;
  float maxDistance;
  std::uint32_t layerMask;
  bool hitTriggers;
  const char* expected;  // nullptr for no hit
  // In world units from the origin to the box's face; not read when expected is nullptr.
  float distance;
};

class RayTest : public PhysicsSceneTest, public ::testing::WithParamInterface<RayCase> {};

// Unit boxes A (layer 8), B and C at x = 2, 4 and 6, and a trigger Zone at x = 0, on the X axis.
TEST_P(RayTest, ReportsTheNearestAcceptedBox) {
  const RayCase& c = GetParam();
  // Zone is the nearest box to a ray from the left, so counting triggers unasked would report it
  // in place of A.
  scene->Load(R"({"objects": [)" + Box("Zone", {0, 0, 0}, 0, true) + "," + Box("A", {2, 0, 0}, 8) + "," +
              Box("B", {4, 0, 0}) + "," + Box("C", {6, 0, 0}) + "]}");
  RaycastHit hit;
  const bool found = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.layerMask, c.hitTriggers);
  // A miss must leave the hit empty, and its accessors must cope with a null collider. Returning
  // here also keeps the zero direction away from the normalize calls below.
  if (c.expected == nullptr) {
    EXPECT_FALSE(found);
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_EQ(hit.gameObject(), nullptr);
    return;
  }
  ASSERT_TRUE(found);
  GameObject* box = scene->Find(c.expected);
  EXPECT_EQ(hit.collider, box->GetComponent<BoxCollider>());
  EXPECT_EQ(hit.gameObject(), box);
  EXPECT_EQ(hit.transform(), &box->transform());
  EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
  // For LongDirection, normalizing {3, 0, 0} gives x = -5 + 1 * 6.5 = 1.5, the left face of A.
  // Without it the expected point would be 14.5.
  EXPECT_NEAR(hit.point.x, c.origin.x + glm::normalize(c.direction).x * c.distance, 1e-3f);
  EXPECT_NEAR(hit.normal.x, -glm::normalize(c.direction).x, 1e-4f);
  // The overload that fills no hit has to agree with the one that does.
  EXPECT_EQ(Physics::Raycast(c.origin, c.direction, c.maxDistance, c.layerMask, c.hitTriggers), true);
}

constexpr float kFar = std::numeric_limits<float>::infinity();
// Every layer bit set except bit 8, the layer of A.
constexpr std::uint32_t kNotLayer8 = ~(1u << 8);

// Distances run to the near face: B starts at 3.5, so from -5 it is 8.5 away, and C ends at 6.5,
// so from 10 it is 3.5 away. TooShort stops at 6.0, half a unit before A.
INSTANTIATE_TEST_SUITE_P(
    Cases, RayTest,
    ::testing::Values(RayCase{"FromTheLeft", {-5, 0, 0}, {1, 0, 0}, kFar, kAllLayers, false, "A", 6.5f},
                      RayCase{"FromTheRight", {10, 0, 0}, {-1, 0, 0}, kFar, kAllLayers, false, "C", 3.5f},
                      RayCase{"LongDirection", {-5, 0, 0}, {3, 0, 0}, kFar, kAllLayers, false, "A", 6.5f},
                      RayCase{"MaskSkipsLayer8", {-5, 0, 0}, {1, 0, 0}, kFar, kNotLayer8, false, "B", 8.5f},
                      RayCase{"TriggersWhenAsked", {-5, 0, 0}, {1, 0, 0}, kFar, kAllLayers, true, "Zone", 4.5f},
                      RayCase{"TooShort", {-5, 0, 0}, {1, 0, 0}, 6.0f, kAllLayers, false, nullptr, 0},
                      RayCase{"ZeroDirection", {-5, 0, 0}, {0, 0, 0}, kFar, kAllLayers, false, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The order follows the scene file (the order the colliders joined), not distance, on every run.
TEST_F(PhysicsSceneTest, OverlapSphereOrderIsTheSameOnEveryRun) {
  // Nearest points lie 2 (Far), 0.5 (Near) and 1 (Mid) from the centre, so sorting by distance
  // would give Near, Mid, Far. Outside begins at 8.5, beyond the radius of 2.5.
  const std::string json = R"({"objects": [)" + Box("Far", {2.5f, 0, 0}) + "," + Box("Near", {0, 0, 1}) + "," +
                           Box("Outside", {9, 0, 0}) + "," + Box("Zone", {0, 0, 0}, 0, true) + "," +
                           Box("Mid", {-1.5f, 0, 0}) + "," + Box("Masked", {0, 1, 0}, 5) + "]}";
  // Captures no scene: Physics is called statically, so the same lambda serves both the first
  // scene and the one loaded later.
  auto names = [] {
    std::vector<Collider*> found;
    Physics::OverlapSphere({0, 0, 0}, 2.5f, found, ~(1u << 5));
    std::vector<std::string> out;
    for (Collider* c : found) out.push_back(c->gameObject().Name());
    std::vector<Collider*> withTriggers;
    Physics::OverlapSphere({0, 0, 0}, 2.5f, withTriggers, kAllLayers, true);
    // The three expected names plus Zone and Masked; only Outside is left out.
    EXPECT_EQ(withTriggers.size(), 5u);
    return out;
  };
  const std::vector<std::string> expected = {"Far", "Near", "Mid"};
  scene->Load(json);
  EXPECT_EQ(names(), expected);
  scene->Frames(30);
  EXPECT_EQ(names(), expected);

  // The first scene goes before the second is made, so the last check can only be answered by the
  // new one.
  scene.reset();
  PhysicsScene again;
  again.Load(json);
  EXPECT_EQ(names(), expected);
}

TEST_F(PhysicsSceneTest, ExplosionPushesTheNearBallHarderAndLiftsIt) {
  // Both balls share these components and so the same mass, which leaves distance from the blast
  // as the cause of any difference: about 2.1 for Near and 5.0 for Far.
  const std::string ball = R"(, "components": [{"type": "SphereCollider"}, {"type": "Rigidbody"}]})";
  scene->Load(R"({"objects": [{"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
                             {"name": "Near", "position": [2, 0.5, 0])" + ball + R"(,
                             {"name": "Far", "position": [0, 0.5, 5])" + ball + "]}");
  scene->Seconds(0.5);  // settled
  const Vec3 nearStart = scene->Position("Near");
  const Vec3 farStart = scene->Position("Far");

  // As the game's grenade does it: every body in reach, found by an overlap.
  std::vector<Collider*> inReach;
  Physics::OverlapSphere({0, 0, 0}, 8.0f, inReach);
  ASSERT_EQ(inReach.size(), 3u);  // the ground has no body and is skipped
  for (Collider* c : inReach)
    if (Rigidbody* rb = c->AttachedRigidbody()) rb->AddExplosionForce(12.0f, {0, 0, 0}, 8.0f, 1.0f, ForceMode::Impulse);
  // Read before any frame runs: the impulse shows in the velocity at once.
  EXPECT_GT(scene->Get<Rigidbody>("Near")->velocity().y, 0.5f);

  // The peak is tracked frame by frame because the ball may already be falling when the loop ends.
  float nearHighest = nearStart.y;
  for (int i = 0; i < 20; ++i) {
    scene->Frames(1);
    nearHighest = std::max(nearHighest, scene->Position("Near").y);
  }
  const float nearMoved = glm::length(scene->Position("Near") - nearStart);
  const float farMoved = glm::length(scene->Position("Far") - farStart);
  EXPECT_GT(nearMoved, farMoved * 1.5f);
  EXPECT_GT(farMoved, 0.05f);
  EXPECT_GT(nearHighest, nearStart.y + 0.2f);
  EXPECT_GT(scene->Position("Near").x, nearStart.x) << "thrown away from the blast";
}

// Each collider type's fields (and the object's scale) set the shape: a ray down from y = 10 meets
// its top.
struct ShapeCase {
  const char* name;
  const char* component;
  // A JSON array as text, pasted into the scene as it stands.
  const char* scale;
  // World height of the shape above the origin, where the object sits by default.
  float top;
};

class ShapeFieldsTest : public PhysicsSceneTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeFieldsTest, FieldsAndScaleShapeTheCollider) {
  const ShapeCase& c = GetParam();
  scene->Load(std::string(R"({"objects": [{"name": "Thing", "scale": )") + c.scale + R"(, "components": [)" +
              c.component + "]}]}");
  Collider* collider = scene->Get<Collider>("Thing");
  ASSERT_NE(collider, nullptr);
  // Looking up the base type must find the derived collider.
  EXPECT_EQ(scene->world().FindObjectOfType<Collider>(), collider);
  EXPECT_TRUE(collider->InPhysicsWorld());
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, c.top, 0.01f);
  EXPECT_EQ(hit.collider, collider);
}

// Box: centre 1 plus half of height 4 gives 3. Sphere: radius 1 doubled by the y scale gives 2.
// Capsule: centre 1 plus half of height 2 gives 2, and the scale doubles the offset along with the
// height, so 4.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeFieldsTest,
    ::testing::Values(ShapeCase{"Box", R"({"type": "BoxCollider", "size": [2, 4, 2], "center": [0, 1, 0]})", "[1, 1, 1]", 3},
                      ShapeCase{"Sphere", R"({"type": "SphereCollider", "radius": 1})", "[1, 2, 1]", 2},
                      ShapeCase{"Capsule", R"({"type": "CapsuleCollider", "height": 2, "center": [0, 1, 0]})",
                                "[1, 2, 1]", 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsSceneTest, BareColliderHasNoShapeAndSaysSo) {
  scene->Load(R"({"objects": [{"name": "Odd", "components": [{"type": "Collider"}]}]})");
  EXPECT_FALSE(scene->Get<Collider>("Odd")->InPhysicsWorld());
  // The text is matched with the object's name in it, so rewording the message means changing it
  // here too.
  EXPECT_TRUE(testing_support::TestWorld::Logged(
      "Collider on \"Odd\" has no shape and stays out of physics: use BoxCollider, SphereCollider or CapsuleCollider"));
  // The ray passes through the object's position, where a collider with a shape would have been
  // hit.
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}));
}

}  // namespace
}  // namespace platform
