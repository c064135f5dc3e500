// A steady frame of a scene with physics components allocates nothing: balls rolling through trigger
// zones and against posts, colliders moved by script, ray casts and overlaps every frame.
#include <cmath>
#include <string>

#include "AllocationCount.h"
#include "PhysicsSceneTest.h"
#include "platform/core/Time.h"

namespace platform {
namespace {

using testing_physics::PhysicsSceneTest;

int gEvents = 0;

// Rolls to and fro along Z: back from a post it runs into, and back at the course's ends.
class Roller : public Component {
 public:
  float speed = 6.0f;
  void Awake() { body_ = gameObject().GetComponent<Rigidbody>(); }
  void FixedUpdate() {
    const float z = transform().Position().z;
    if (z > 8.0f) direction_ = -1.0f;
    if (z < -8.0f) direction_ = 1.0f;
    const Vec3 v = body_->velocity();
    body_->SetVelocity({0.0f, v.y, direction_ * speed});
  }
  void OnCollisionEnter(const Collision& k) {
    ++gEvents;
    if (k.gameObject->CompareTag("Post")) direction_ = -direction_;
  }
  void OnCollisionExit(const Collision&) { ++gEvents; }
  void OnTriggerEnter(Collider&) { ++gEvents; }
  void OnTriggerExit(Collider&) { ++gEvents; }
  static void Describe(TypeBuilder<Roller>& t) { t.Field<&Roller::speed>("speed"); }

 private:
  Rigidbody* body_ = nullptr;
  float direction_ = 1.0f;
};

// Sweeps its object along X through the zones by setting its transform.
class Sweeper : public Component {
 public:
  float phase = 0.0f;
  void Update() {
    const auto t = static_cast<float>(Time::time()) + phase;
    transform().SetPosition({std::sin(t) * 12.0f, 1.0f, -6.0f});
  }
  static void Describe(TypeBuilder<Sweeper>& t) { t.Field<&Sweeper::phase>("phase"); }
};

// Looks around every frame as game code does.
class Scanner : public Component {
 public:
  int hits = 0;
  void Awake() { found_.reserve(64); }
  void Update() {
    RaycastHit hit;
    for (int r = 0; r < 10; ++r)
      if (Physics::Raycast({static_cast<float>(r) * 2.0f - 10.0f, 1.0f, -20.0f}, {0, 0, 1}, hit, 40.0f)) ++hits;
    const auto t = static_cast<float>(Time::time());
    Physics::OverlapSphere({std::sin(t) * 10.0f, 1.0f, 0.0f}, 3.0f, found_, kAllLayers, true);
    hits += static_cast<int>(found_.size());
  }
  static void Describe(TypeBuilder<Scanner>&) {}

 private:
  std::vector<Collider*> found_;
};

TEST_F(PhysicsSceneTest, SteadyFramesDoNotAllocate) {
  TypeRegistry::Global().Register<Roller>("SteadyRoller");
  TypeRegistry::Global().Register<Sweeper>("SteadySweeper");
  TypeRegistry::Global().Register<Scanner>("SteadyScanner");
  std::string objects =
      R"({"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [30, 1, 30]}]},
         {"name": "Scanner", "components": [{"type": "SteadyScanner"}]},
         {"name": "Walker", "components": [{"type": "CapsuleCollider"}, {"type": "SteadySweeper"}]},
         {"name": "Lift", "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": true},
                                         {"type": "SteadySweeper", "phase": 1.5}]})";
  for (int i = 0; i < 8; ++i) {
    const std::string x = std::to_string(i * 3 - 12);
    objects += R"(, {"name": "Post", "tag": "Post", "position": [)" + x +
               R"(, 1, 6], "components": [{"type": "BoxCollider", "size": [1, 2, 1]}]})";
    objects += R"(, {"name": "Zone", "position": [)" + x +
               R"(, 1, -6], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}]})";
    objects += R"(, {"name": "Ball", "position": [)" + x + R"(, 0.5, 0], "components": [
                    {"type": "SphereCollider"}, {"type": "Rigidbody"}, {"type": "SteadyRoller"}]})";
  }
  scene->Load(R"({"objects": [)" + objects + "]}");

  scene->Frames(600);  // warm up: every pool and list at its working size
  gEvents = 0;
  auto* scanner = scene->Get<Scanner>("Scanner");
  const int hitsBefore = scanner->hits;
  testing_physics::CountAllocations(true);
  const int before = testing_physics::AllocationsCounted();
  scene->Frames(300);
  const int allocations = testing_physics::AllocationsCounted() - before;
  testing_physics::CountAllocations(false);

  EXPECT_EQ(allocations, 0);
  EXPECT_GT(gEvents, 20) << "pairs began and ended during the frames measured";
  EXPECT_GT(scanner->hits, hitsBefore);
}

}  // namespace
}  // namespace platform
