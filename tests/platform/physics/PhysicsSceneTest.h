/*
 * Runs physics components through whole frames and records their callbacks for tests to check. A
 * test loads a scene through PhysicsScene and advances it by frames or seconds; probes in it
 * append lines to one journal shared by the process, which JournalCount then searches. The fixture
 * registers the types and empties the journal before it creates the scene, so each test starts
 * with no lines from the last.
 */
#pragma once
// Physics components in a world loaded from JSON text: the fixture installs a physics system, and a
// probe component writes every physics callback it receives to a journal as "Object.Callback(Other)".
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsComponentTypes.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace platform::testing_physics {

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> lines;
  return lines;
}

// Counts exact matches of the whole line, such as "Ball.TriggerEnter(Zone)"; part of a line finds
// nothing.
inline int JournalCount(const std::string& line) {
  return static_cast<int>(std::count(Journal().begin(), Journal().end(), line));
}

/// What a probe does to the other object when it enters the probe's object's trigger.
enum class OnEnter { Nothing, DestroyOther, DestroyOtherNow, DeactivateOther };

class PhysicsProbe : public Component {
 public:
  OnEnter onEnter = OnEnter::Nothing;
  // Set by each callback, exits included. It does not keep the collider alive, so do not follow it
  // once the other object is destroyed.
  Collider* lastOther = nullptr;
  Collision lastCollision;

  // The note comes first because it reads the other object's name, which may be gone after the
  // reaction.
  void OnTriggerEnter(Collider& other) {
    Note("TriggerEnter", other);
    switch (onEnter) {
      case OnEnter::Nothing: break;
      case OnEnter::DestroyOther: Destroy(&other.gameObject()); break;
      case OnEnter::DestroyOtherNow: gameObject().world().DestroyImmediate(&other.gameObject()); break;
      case OnEnter::DeactivateOther: other.gameObject().SetActive(false); break;
    }
  }
  void OnTriggerExit(Collider& other) { Note("TriggerExit", other); }
  void OnCollisionEnter(const Collision& k) {
    lastCollision = k;
    Note("CollisionEnter", *k.collider);
  }
  void OnCollisionExit(const Collision& k) {
    lastCollision = k;
    Note("CollisionExit", *k.collider);
  }

  static void Describe(TypeBuilder<PhysicsProbe>&) {}

 private:
  void Note(const char* what, Collider& other) {
    lastOther = &other;
    Journal().push_back(gameObject().Name() + "." + what + "(" + other.gameObject().Name() + ")");
  }
};

// Runs for each test against the same global registry, so both registrations have to accept being
// repeated.
inline void RegisterPhysicsTestTypes() {
  TypeRegistry& registry = TypeRegistry::Global();
  RegisterPhysicsTypes(registry);
  registry.Register<PhysicsProbe>("PhysicsProbe");
}

/// A world with a physics system; load a scene, run frames, look at objects.
class PhysicsScene {
 public:
  // Needs world_ to be built already, so physics_ must stay declared after it.
  PhysicsScene() : physics_(PhysicsSystem::Install(world_.world())) {}
  ~PhysicsScene() { physics_.reset(); }  // before the world

  void Load(const std::string& json) { world_.Load(json); }
  void Frames(int n) { world_.Frames(n); }
  void Seconds(double s) { world_.Seconds(s); }
  GameObject* Find(const std::string& name) { return world_.Find(name); }
  template <class T>
  T* Get(const std::string& name) {
    // A missing object fails the test and yields null; a missing component records no failure
    // here.
    GameObject* o = world_.Find(name);
    EXPECT_NE(o, nullptr) << "no object " << name;
    return o != nullptr ? o->GetComponent<T>() : nullptr;
  }
  // The object must exist, as the result of Find is used unchecked.
  Vec3 Position(const std::string& name) { return Find(name)->transform().Position(); }
  World& world() { return world_.world(); }
  PhysicsSystem& physics() { return *physics_; }

 private:
  testing_support::TestWorld world_;
  std::unique_ptr<PhysicsSystem> physics_;
};

class PhysicsSceneTest : public ::testing::Test {
 protected:
  PhysicsSceneTest() {
    RegisterPhysicsTestTypes();
    Journal().clear();
    scene = std::make_unique<PhysicsScene>();
  }
  // Gravity is a static shared by all tests, so a test that changes it must not pass the change
  // on.
  ~PhysicsSceneTest() override { Physics::gravity = Physics::kDefaultGravity; }

  std::unique_ptr<PhysicsScene> scene;
};

}  // namespace platform::testing_physics
