#pragma once
// The physics of one world: a PhysicsWorld, the collider and rigid body components in it, and the
// fixed step the world runs. Install it once per world, before or after the scene loads:
//
//   std::unique_ptr<PhysicsSystem> physics = PhysicsSystem::Install(world);
//
// and keep it while the world runs. Either may be destroyed first: a world torn down takes its
// colliders out, and a system destroyed first leaves the world without physics. Each physics step it
//   1. pushes the poses of static colliders and kinematic bodies whose transforms moved since the last
//      step (and of dynamic bodies whose transforms a script set: a teleport), with any change of
//      scale, layer, the collider's shape or trigger flag or the Rigidbody's settings. Only objects the
//      world queued (a transform, layer or physics component changed through its setters, on the
//      object or above it) are looked at: an idle collider costs nothing here;
//   2. steps the physics world;
//   3. writes the poses of the dynamic bodies awake in the step to their transforms (a sleeping body
//      has not moved);
//   4. delivers the step's events to the objects of both colliders (not to a parent holding the
//      Rigidbody): trigger enter/exit (each side gets the other's Collider) and contact begin/end as
//      OnCollisionEnter/Exit (a Collision naming the other collider and object, the contact point, and
//      this object's velocity minus the other's), all ends first, then the begins.
// Colliders join in OnEnable and leave in OnDisable or OnDestroy. A collider that leaves reports no end
// of its pairs: an object deactivated or destroyed inside a trigger gets no exit, nor does the trigger.
// Objects marked for destruction receive no more events. A callback may destroy, disable or create
// colliders while events are delivered: the step's events are copied first, and each is checked
// against the colliders still in the world before it is delivered.
// Which colliders a body ignores (its own object's and its children's) is settled when they join: a
// collider moved under another body's object keeps the old arrangement until it joins again.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"

namespace platform {

class Collider;
class GameObject;
class Rigidbody;
class World;

class PhysicsSystem {
 public:
  /// Makes the physics system of `world`, installs its step in the world and takes in the colliders
  /// already enabled there; a system installed before for the same world hands everything over.
  static std::unique_ptr<PhysicsSystem> Install(World& world);
  ~PhysicsSystem();
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  /// The system installed for `world`, or nullptr.
  static PhysicsSystem* Of(const World& world);
  /// The system of the current world, or nullptr.
  static PhysicsSystem* Current();

  World& world() const { return world_; }
  PhysicsWorld& physicsWorld() { return physics_; }
  const PhysicsWorld& physicsWorld() const { return physics_; }
  /// Colliders in the world now.
  std::size_t ColliderCount() const { return records_.size(); }

  /// One fixed step of `dt` seconds (the world calls it; see the header comment).
  void Step(float dt);

  /// See Physics::SphereCast.
  bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                  bool hitTriggers) const;
  /// See Physics::Raycast.
  bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
               bool hitTriggers) const;
  /// See Physics::OverlapSphere.
  void OverlapSphere(Vec3 centre, float radius, std::vector<Collider*>& out, std::uint32_t layerMask,
                     bool includeTriggers) const;
  /// See Physics::IgnoreCollision.
  void IgnoreCollision(Collider& a, Collider& b, bool ignore);

  // ---- used by the components
  /// Puts an enabled collider into the physics world (no effect if it is in already or has no shape).
  void Join(Collider& collider);
  /// Takes a collider out of the physics world; its pairs end without events.
  void Leave(Collider& collider);
  /// Drops what the system remembers of a collider being destroyed.
  void Forget(Collider& collider);
  /// Makes a collider a trigger or a solid now.
  void SetTrigger(Collider& collider, bool trigger);
  /// Puts the object's body on the right collider after a Rigidbody or collider came or went.
  void RefreshBody(GameObject& object);
  /// Takes a Rigidbody that is being disabled off its collider.
  void DetachBody(Rigidbody& body);
  /// Forgets a collider destroyed without callbacks (a world torn down), touching nothing else.
  void Drop(Collider& collider);
  /// Forgets a Rigidbody destroyed without callbacks.
  void DropBody(Rigidbody& body);

 private:
  enum class Kind : std::uint8_t { Static, Dynamic, Kinematic };
  struct Record {
    Collider* collider = nullptr;
    Rigidbody* body = nullptr;  // the Rigidbody whose body this collider carries
    ColliderId id = kNoCollider;
    Kind kind = Kind::Static;
    // What was last pushed to (or read from) the physics world.
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
    ShapeDesc shape;
    int layer = 0;
    bool trigger = false;
    float mass = 1.0f;
    bool kinematic = false;
    bool useGravity = true;
    bool freezeRotation = false;
  };

  // The world's step reaches the system through this, so that a system gone first is simply not called.
  struct StepLink {
    PhysicsSystem* system;
  };

  explicit PhysicsSystem(World& world);
  void Detach();
  void Remove(Collider& collider, bool moveBody);
  Collider* Find(std::uint64_t user, ColliderId id) const;
  Collider* ResolveCollider(SlotHandle handle) const;
  ColliderId AddToPhysics(Record& r);
  void ApplyIgnores(Record& r);
  void IgnoreAttached(Record& carrier, Rigidbody& body);
  bool AttachedPair(Collider& a, Collider& b) const;
  void MakeBody(Record& r, Rigidbody& body);
  void MakeStatic(Record& r);
  void SyncBody(Record& r);
  void PushPoses();
  void PushRecord(Record& r);
  // Fills `hit` from a physics world's hit on a collider still in the world; false for none.
  bool TakeHit(const std::optional<RayHit>& found, RaycastHit& hit) const;
  void PullBodies();
  void Deliver();
  void Send(const PhysicsEvent& e, Collider& self, Collider& other, bool selfIsA);

  World& world_;
  PhysicsWorld physics_;
  std::shared_ptr<StepLink> link_;
  bool installed_ = false;
  Vec3 gravity_;
  std::vector<Record> records_;
  std::vector<std::pair<SlotHandle, SlotHandle>> ignored_;  // collider pairs from IgnoreCollision
  std::vector<PhysicsEvent> delivering_;                   // the step's events, copied for delivery
  mutable std::vector<ColliderId> overlapIds_;
  std::vector<GameObject*> changed_;  // objects queued for the step being pushed
};

}  // namespace platform
