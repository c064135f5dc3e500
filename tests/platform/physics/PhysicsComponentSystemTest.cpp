// The physics system's life with its world: installed after the scene, installed again, and
// colliders made or changed by game code at run time.
#include <memory>

#include "PhysicsSceneTest.h"

namespace platform {
namespace {

using testing_physics::Journal;
using testing_physics::PhysicsScene;
using testing_physics::PhysicsSceneTest;
using testing_physics::RegisterPhysicsTestTypes;

const char* kBallOverGround = R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
    {"name": "Ball", "position": [0, 2, 0], "components": [{"type": "SphereCollider"}, {"type": "Rigidbody"}]}]})";

TEST(PhysicsSystemTest, InstalledAfterTheSceneOrAgainItTakesInTheCollidersAlreadyThere) {
  RegisterPhysicsTestTypes();
  testing_support::TestWorld world;
  world.Load(kBallOverGround);
  world.Frames(30);
  EXPECT_EQ(world.Find("Ball")->transform().Position().y, 2.0f) << "no physics yet";

  auto first = PhysicsSystem::Install(world.world());
  EXPECT_EQ(first->ColliderCount(), 2u);
  world.Seconds(1.5);
  EXPECT_NEAR(world.Find("Ball")->transform().Position().y, 0.5f, 0.05f);

  // A second system takes everything over; the first one's end leaves it be.
  auto second = PhysicsSystem::Install(world.world());
  EXPECT_EQ(PhysicsSystem::Of(world.world()), second.get());
  EXPECT_EQ(first->ColliderCount(), 0u);
  first.reset();
  world.Find("Ball")->GetComponent<Rigidbody>()->SetVelocity({3, 0, 0});
  world.Seconds(0.5);
  EXPECT_GT(world.Find("Ball")->transform().Position().x, 0.5f);
  EXPECT_NEAR(world.Find("Ball")->transform().Position().y, 0.5f, 0.05f);

  second.reset();
  EXPECT_EQ(PhysicsSystem::Of(world.world()), nullptr);
  const Vec3 stopped = world.Find("Ball")->transform().Position();
  world.Frames(10);
  EXPECT_EQ(world.Find("Ball")->transform().Position(), stopped);
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0})) << "no system, no hits";
}

TEST(PhysicsSystemTest, TheWorldMayGoBeforeItsSystem) {
  RegisterPhysicsTestTypes();
  auto world = std::make_unique<testing_support::TestWorld>();
  world->Load(kBallOverGround);
  auto physics = PhysicsSystem::Install(world->world());
  world->Frames(10);
  ASSERT_EQ(physics->ColliderCount(), 2u);
  world.reset();  // torn down without callbacks
  EXPECT_EQ(physics->ColliderCount(), 0u);
  physics.reset();
}

// Game code adds a collider and then sets its fields, or resizes one later: the physics world has
// the new shape by the next physics step. A ray down from y = 10 meets the top.
TEST_F(PhysicsSceneTest, FieldsSetAfterAddComponentReachTheShapeAtTheNextStep) {
  scene->Load(R"({"objects": []})");
  GameObject* post = scene->world().CreateObject("Post");
  auto* box = post->AddComponent<BoxCollider>();
  ASSERT_TRUE(box->InPhysicsWorld());
  box->SetSize({1, 6, 1});
  scene->Frames(2);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 3.0f, 0.01f);
  EXPECT_EQ(hit.collider, box);

  box->SetCenter({0, 1, 0});
  post->transform().SetLocalScale({1, 0.5f, 1});
  scene->Frames(2);
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 2.0f, 0.01f);
}

// A change of Physics::gravity reaches every body at the next step, also one asleep on the ground.
TEST_F(PhysicsSceneTest, GravityChangeReachesFallingAndSleepingBodies) {
  scene->Load(R"({"objects": [
      {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
      {"name": "Resting", "position": [-2, 0.5, 0], "components": [{"type": "SphereCollider"}, {"type": "Rigidbody"}]},
      {"name": "Floater", "position": [2, 0.5, 0], "components": [{"type": "SphereCollider"},
          {"type": "Rigidbody", "useGravity": false}]},
      {"name": "Falling", "position": [15, 0, 0], "components": [{"type": "SphereCollider"}, {"type": "Rigidbody"}]}]})");
  scene->Seconds(4.0);  // long enough for the resting ball to fall asleep
  ASSERT_NEAR(scene->Position("Resting").y, 0.5f, 0.05f);
  const float fallingBefore = scene->Get<Rigidbody>("Falling")->velocity().y;
  ASSERT_LT(fallingBefore, -30.0f) << "off the edge, falling all along";

  Physics::gravity = {0, 5, 0};
  scene->Seconds(1.0);
  EXPECT_GT(scene->Position("Resting").y, 2.0f);
  EXPECT_NEAR(scene->Get<Rigidbody>("Falling")->velocity().y, fallingBefore + 5.0f, 0.2f);
  EXPECT_NEAR(scene->Position("Floater").y, 0.5f, 1e-4f) << "a body without gravity keeps out of it";
}

// A Rigidbody's body rests on its object's first collider; the others follow and never meet it.
TEST_F(PhysicsSceneTest, SecondColliderOfABodyFollowsItAndDoesNotCollideWithIt) {
  scene->Load(R"({"objects": [
      {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
      {"name": "Crate", "position": [0, 3, 0], "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"},
          {"type": "SphereCollider", "isTrigger": true, "radius": 2}, {"type": "PhysicsProbe"}]}]})");
  auto* rb = scene->Get<Rigidbody>("Crate");
  EXPECT_EQ(rb->Carrier(), scene->Find("Crate")->GetComponent<BoxCollider>());
  EXPECT_EQ(scene->Find("Crate")->GetComponent<SphereCollider>()->AttachedRigidbody(), rb);
  scene->Seconds(1.5);
  EXPECT_NEAR(scene->Position("Crate").y, 0.5f, 0.05f) << "landed, not pushed about by its own trigger";
  // The sensor reaches the ground before the box does; neither reports the crate's own colliders.
  const std::vector<std::string> expected = {"Crate.TriggerEnter(Ground)", "Crate.CollisionEnter(Ground)"};
  EXPECT_EQ(Journal(), expected);

  // The sensor sphere went down with the crate: a ray from the side meets it at its radius.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({-10, 0.5f, 0}, {1, 0, 0}, hit, 100.0f, kAllLayers, true));
  EXPECT_EQ(hit.collider, scene->Find("Crate")->GetComponent<SphereCollider>());
  EXPECT_NEAR(hit.point.x, -2.0f, 0.01f);
}

// The physics world hears only of objects that changed, so every kind of change must reach it: a
// parent moved, turned or scaled, a collider carried to another parent, a layer changed, a body's
// child carried along by the body. A ray down at x = 4 (x = 8 for the body) finds the post, or the
// body's flag, at the height of its top afterwards (or nothing).
TEST_F(PhysicsSceneTest, EveryWayOfMovingAColliderReachesThePhysicsWorld) {
  struct Case {
    const char* name;
    void (*change)(PhysicsScene& s);
    bool hit;
    float top;
    float x = 4.0f;
  };
  const Case cases[] = {
      {"parent moved", [](PhysicsScene& s) { s.Find("Rig")->transform().SetLocalPosition({4, 0, 0}); }, true, 2.0f},
      {"parent turned", [](PhysicsScene& s) { s.Find("Rig")->transform().SetLocalRotation(Euler({0, 0, -90})); },
       false, 0.0f},
      {"parent scaled", [](PhysicsScene& s) {
         s.Find("Rig")->transform().SetLocalPosition({4, 0, 0});
         s.Find("Rig")->transform().SetLocalScale({1, 2, 1});
       }, true, 4.0f},
      {"post moved to another parent", [](PhysicsScene& s) {
         s.Find("Post")->transform().SetParent(s.Find("Shelf"), false);
       }, true, 3.0f},
      {"post on another layer", [](PhysicsScene& s) {
         s.Find("Rig")->transform().SetLocalPosition({4, 0, 0});
         s.Frames(1);
         s.Find("Post")->SetLayer(9);
       }, false, 0.0f},
      {"shape resized", [](PhysicsScene& s) {
         s.Find("Rig")->transform().SetLocalPosition({4, 0, 0});
         s.Frames(1);
         s.Find("Post")->GetComponent<BoxCollider>()->SetSize({1, 6, 1});
       }, true, 4.0f},
      {"carried by a falling body", [](PhysicsScene& s) { s.Seconds(1.5); }, true, 3.5f, 8.0f},
  };
  for (const Case& c : cases) {
    scene = std::make_unique<PhysicsScene>();
    scene->Load(R"({"objects": [
        {"name": "Rig", "children": [
            {"name": "Post", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "size": [1, 2, 1]}]}]},
        {"name": "Shelf", "position": [4, 1, 0]},
        {"name": "Crate", "position": [8, 6, 0], "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]},
            {"type": "Rigidbody"}], "children": [
            {"name": "Flag", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]}]},
        {"name": "Table", "position": [8, 1.5, 0], "components": [{"type": "BoxCollider", "size": [3, 1, 3]}]}]})");
    scene->Frames(2);
    c.change(*scene);
    scene->Frames(2);
    RaycastHit hit;
    const std::uint32_t mask = kAllLayers & ~(1u << 9);
    const bool found = Physics::Raycast({c.x, 10, 0}, {0, -1, 0}, hit, 9.0f, mask);
    EXPECT_EQ(found, c.hit) << c.name;
    if (found && c.hit) {
      EXPECT_NEAR(hit.point.y, c.top, 0.05f) << c.name;
    }
  }
}

}  // namespace
}  // namespace platform
