// Whole frames of World::Frame at 1/60 s, one physics step each, on scenes that grow: the engine's
// costs per frame and how its load, unload and body creation scale with the number of objects. The
// scenes are built through the engine's public API with the components registered as the game's are,
// and match the scenes of bench/peer (the same measurement in another engine).
//
//   scene_frame plain N        N empty objects
//   scene_frame spin N         N objects turning about Y every frame (the game's fan hazard)
//   scene_frame bodies N       N spheres of radius 0.5 falling on a 400 x 2 x 400 box whose top is at 0
//   scene_frame bodies-raw N   the same spheres in Bullet alone, with the engine's settings
//   scene_frame statics N      N box colliders that never move (what an idle collider costs a step)
//   scene_frame statics-raw N  the same boxes in Bullet alone, with the engine's settings
//   scene_frame unload N       loading an empty scene over N objects
//   scene_frame load N         loading a scene of N objects (N/2 roots with one child each)
//   scene_frame bodies-create N  adding N sphere bodies one after another
//   scene_frame bodies-create-raw N  the same bodies added to Bullet alone (its broadphase's own growth)
//
// Frame cases run 600 frames and print `CASE N us_per_frame=X allocs_per_frame=Y`; the others print
// `CASE N ms=X`. Heap allocations are counted by replacing the global operator new.
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "game/hazards/rotate_Fan.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include "tests/support/AllocationCounter.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFrames = 600;
constexpr float kStep = 1.0f / 60.0f;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// Where sphere i of the falling-bodies scene starts: rows of 100, 1.5 m apart, each row 1.2 m higher.
glm::vec3 SpherePlace(int i) {
  const int row = i / 100;
  const int col = i % 100;
  return {(static_cast<float>(col) - 49.5f) * 1.5f, 1.0f + 1.2f * static_cast<float>(row),
          static_cast<float>(row) * 1.5f};
}

struct Scene {
  Scene() : world(Registry()) {
    world.MakeCurrent();
    world.time().fixedDeltaTime = kStep;
    physics = platform::PhysicsSystem::Install(world);
  }
  ~Scene() { physics.reset(); }  // before the world

  static platform::TypeRegistry& Registry() {
    platform::TypeRegistry& registry = platform::TypeRegistry::Global();
    static const bool once = [&] {
      game::RegisterGameTypes(registry);
      return true;
    }();
    (void)once;
    return registry;
  }

  void Ground() {
    platform::GameObject* g = world.CreateObject("ground");
    g->transform().SetLocalPosition({0.0f, -1.0f, 0.0f});
    g->AddComponent<platform::BoxCollider>()->SetSize({400.0f, 2.0f, 400.0f});
  }
  void Sphere(int i) {
    platform::GameObject* s = world.CreateObject("ball");
    s->transform().SetLocalPosition(SpherePlace(i));
    s->AddComponent<platform::SphereCollider>()->SetRadius(0.5f);
    s->AddComponent<platform::Rigidbody>();
  }

  platform::World world;
  std::unique_ptr<platform::PhysicsSystem> physics;
};

// Runs 600 frames (after one frame that starts everything) and prints the per-frame figures.
void RunFrames(const std::string& name, int n, const std::function<void()>& frame) {
  frame();
  testing_support::AllocationScope allocations;
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < kFrames; ++i) frame();
  const double seconds = Seconds(start);
  std::printf("%s %d us_per_frame=%.1f allocs_per_frame=%.2f\n", name.c_str(), n, seconds * 1e6 / kFrames,
              static_cast<double>(allocations.Count()) / kFrames);
}

void PrintMs(const std::string& name, int n, double seconds) { std::printf("%s %d ms=%.2f\n", name.c_str(), n, seconds * 1e3); }

// A Bullet world set up as PhysicsWorld sets up its world.
struct RawWorld {
  RawWorld() : world(&dispatcher, &broadphase, &solver, &configuration) {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);
  }
  // A static object as PhysicsWorld adds a collider without a body.
  void AddStatic(btCollisionObject& object, btCollisionShape& shape, const btVector3& at) {
    shape.setMargin(0.005f);
    object.setCollisionShape(&shape);
    object.setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    object.setFriction(0.5f);
    object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    object.setActivationState(ISLAND_SLEEPING);
    world.addCollisionObject(&object);
  }
  // A 1 kg sphere body as PhysicsWorld makes one, added to the world and kept in `bodies`.
  void AddSphere(std::vector<std::unique_ptr<btRigidBody>>& bodies, btSphereShape& shape, const btVector3& at) {
    btVector3 inertia;
    shape.calculateLocalInertia(1.0f, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &shape, inertia);
    info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), at);
    info.m_friction = 0.5f;
    info.m_restitution = 0.0f;
    bodies.push_back(std::make_unique<btRigidBody>(info));
    // The engine sweeps a body that moves more than its inner radius in a step (80 % of it swept).
    bodies.back()->setCcdMotionThreshold(shape.getRadius());
    bodies.back()->setCcdSweptSphereRadius(0.8f * shape.getRadius());
    world.addRigidBody(bodies.back().get());
  }
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
};

// The falling spheres in Bullet alone, with the engine's settings and shapes.
void BodiesRaw(int n) {
  RawWorld raw;
  btBoxShape groundShape(btVector3(200, 1, 200));
  btCollisionObject ground;
  raw.AddStatic(ground, groundShape, btVector3(0, -1, 0));
  btSphereShape sphere(0.5f);
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  for (int i = 0; i < n; ++i) {
    const glm::vec3 p = SpherePlace(i);
    raw.AddSphere(bodies, sphere, btVector3(p.x, p.y, p.z));
  }
  RunFrames("bodies-raw", n, [&] { raw.world.stepSimulation(kStep, 0); });
  for (auto& b : bodies) raw.world.removeRigidBody(b.get());
  raw.world.removeCollisionObject(&ground);
}

// Where body i of the creation scenes goes: a grid 2 m apart, so that no two touch.
btVector3 GridPlace(int i) { return {static_cast<float>(i % 1000) * 2.0f, 10.0f, static_cast<float>(i / 1000) * 2.0f}; }

// The creation scene's bodies added to Bullet alone, one after another, each with its own shape as
// the engine gives it.
void BodiesCreateRaw(int n) {
  RawWorld raw;
  std::vector<std::unique_ptr<btSphereShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < n; ++i) {
    shapes.push_back(std::make_unique<btSphereShape>(0.5f));
    raw.AddSphere(bodies, *shapes.back(), GridPlace(i));
  }
  PrintMs("bodies-create-raw", n, Seconds(start));
  for (auto& b : bodies) raw.world.removeRigidBody(b.get());
}

// Where crate i of the statics scene stands: rows of 300, 3 m apart.
btVector3 CratePlace(int i) {
  return {static_cast<float>(i % 300) * 3.0f, 0.5f, static_cast<float>(i / 300) * 3.0f};
}

// The idle crates in Bullet alone: what Bullet itself spends on objects that never move.
void StaticsRaw(int n) {
  RawWorld raw;
  std::vector<std::unique_ptr<btBoxShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> crates;
  for (int i = 0; i < n; ++i) {
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
    crates.push_back(std::make_unique<btCollisionObject>());
    raw.AddStatic(*crates.back(), *shapes.back(), CratePlace(i));
  }
  RunFrames("statics-raw", n, [&] { raw.world.stepSimulation(kStep, 0); });
  for (auto& c : crates) raw.world.removeCollisionObject(c.get());
}

std::string FlatScene(int n) {
  std::string json = "{\"objects\":[";
  for (int i = 0; i < n / 2; ++i) json += std::string(i ? "," : "") + "{\"name\":\"r\",\"children\":[{\"name\":\"c\"}]}";
  return json + "]}";
}

int Usage() {
  std::fprintf(stderr,
               "usage: scene_frame CASE N\n"
               "  CASE: plain, spin, bodies, bodies-raw, statics, statics-raw (600 frames), unload, load, bodies-create, bodies-create-raw (one pass)\n"
               "  N: number of objects, 1 to 10000000\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Usage();
  const std::string name = argv[1];
  char* end = nullptr;
  const long parsed = std::strtol(argv[2], &end, 10);
  if (end == argv[2] || *end != '\0' || parsed < 1 || parsed > 10000000) return Usage();
  const int n = static_cast<int>(parsed);
  platform::Log::SetRecording(false);

  if (name == "bodies-raw") {
    BodiesRaw(n);
    return 0;
  }
  if (name == "statics-raw") {
    StaticsRaw(n);
    return 0;
  }
  if (name == "bodies-create-raw") {
    BodiesCreateRaw(n);
    return 0;
  }
  Scene scene;
  platform::World& world = scene.world;
  auto frame = [&] { world.Frame(kStep); };
  if (name == "plain") {
    for (int i = 0; i < n; ++i) world.CreateObject("node");
    RunFrames(name, n, frame);
  } else if (name == "spin") {
    for (int i = 0; i < n; ++i) {
      platform::GameObject* o = world.CreateObject("spinner");
      o->transform().SetLocalPosition({static_cast<float>(i % 100), 0.0f, static_cast<float>(i / 100)});
      o->AddComponent<game::rotate_Fan>()->speed = 1.5f;
    }
    RunFrames(name, n, frame);
  } else if (name == "bodies") {
    scene.Ground();
    for (int i = 0; i < n; ++i) scene.Sphere(i);
    RunFrames(name, n, frame);
  } else if (name == "statics") {
    for (int i = 0; i < n; ++i) {
      platform::GameObject* o = world.CreateObject("crate");
      const btVector3 at = CratePlace(i);
      o->transform().SetLocalPosition({at.x(), at.y(), at.z()});
      o->AddComponent<platform::BoxCollider>();
    }
    RunFrames(name, n, frame);
  } else if (name == "unload") {
    for (int i = 0; i < n; ++i) world.CreateObject("node");
    const Clock::time_point start = Clock::now();
    world.LoadSceneFromText("{\"objects\":[]}", "empty", nullptr);
    PrintMs(name, n, Seconds(start));
  } else if (name == "load") {
    const std::string json = FlatScene(n);
    const Clock::time_point start = Clock::now();
    world.LoadSceneFromText(json, "flat", nullptr);
    PrintMs(name, n, Seconds(start));
  } else if (name == "bodies-create") {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < n; ++i) {
      platform::GameObject* s = world.CreateObject("ball");
      const btVector3 at = GridPlace(i);
      s->transform().SetLocalPosition({at.x(), at.y(), at.z()});
      s->AddComponent<platform::SphereCollider>()->SetRadius(0.5f);
      s->AddComponent<platform::Rigidbody>();
    }
    PrintMs(name, n, Seconds(start));
  } else {
    return Usage();
  }
  return 0;
}
