#pragma once
// The engine's physics on Bullet: colliders (static, moved by script, or rigid bodies), triggers,
// contact and trigger events per fixed step, ray casts and sphere overlaps. It knows nothing of game
// objects: the engine's collider components hold a ColliderId and a user value of their own.
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "platform/physics/PhysicsTypes.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btDbvtBroadphase;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionObject;
class btRigidBody;
class btTransform;

namespace platform {

class PhysicsWorld {
 public:
  /// A world with the given gravity in m/s^2.
  explicit PhysicsWorld(glm::vec3 gravity = {0.0f, -9.81f, 0.0f});
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// Adds a static collider (it may be moved by script with SetPose); returns its id, never 0
  /// unless the world has run out of ids. Non-finite or non-positive sizes get small sound defaults.
  /// Bullet's world takes it at the next step or query (every call sees it at once), so that a body
  /// given to it before then enters Bullet's broadphase once.
  ColliderId AddCollider(const ColliderDesc& desc);
  /// Removes a collider and its body; events of the last step that name it are dropped and no
  /// end or exit is reported for its pairs. Do not call while iterating Events().
  void RemoveCollider(ColliderId id);
  /// True while the id names a collider of this world.
  bool Exists(ColliderId id) const;

  /// Makes a collider a trigger (reports enter/exit, collides with nothing) or a solid (contacts).
  void SetTrigger(ColliderId id, bool isTrigger);
  /// Moves a collider: a teleport for static colliders and dynamic bodies; a kinematic body sweeps
  /// there over the next step and pushes what it meets. Position in metres. A static collider once
  /// placed this way counts as moving: static triggers report it (untouched scenery they skip) and
  /// sleeping bodies it is put against wake up.
  void SetPose(ColliderId id, glm::vec3 position, glm::quat rotation);
  /// Sets the scale of the shape (absolute per axis; spheres take the largest, capsules the larger of X and Z).
  void SetScale(ColliderId id, glm::vec3 scale);
  /// Gives the collider a new shape (kind, size and centre, before scale); its pairs carry on.
  void SetShape(ColliderId id, const ShapeDesc& shape);
  /// Sets the layer, 0..31 (clamped); layers only filter queries.
  void SetLayer(ColliderId id, int layer);

  /// Turns the collider into a rigid body of `mass` kg (1 kg if not positive and finite); a
  /// kinematic body moves only by SetPose. Calling it again changes the mass and kind.
  void AddBody(ColliderId id, float mass, bool kinematic);
  /// Switches a body between kinematic and dynamic; no effect on colliders without a body.
  void SetKinematic(ColliderId id, bool kinematic);
  /// Lets a dynamic body spin (default) or keeps its rotation fixed, as for a character.
  void SetFreezeRotation(ColliderId id, bool freeze);
  /// Turns world gravity on (default) or off for one body.
  void SetUseGravity(ColliderId id, bool useGravity);

  /// Pivot position in metres (the shape centre minus its offset); zero for a bad id.
  glm::vec3 GetPosition(ColliderId id) const;
  /// Rotation; identity for a bad id.
  glm::quat GetRotation(ColliderId id) const;
  /// Both of the above at once.
  void GetPose(ColliderId id, glm::vec3& position, glm::quat& rotation) const;
  /// Linear velocity of the shape centre in m/s; zero without a body; a kinematic body's comes from its last move.
  glm::vec3 GetVelocity(ColliderId id) const;
  /// Sets the linear velocity of a dynamic body in m/s and wakes it.
  void SetVelocity(ColliderId id, glm::vec3 velocity);
  /// Pushes a dynamic body at its centre of mass (see ForceMode for units); forces last one step.
  void AddForce(ColliderId id, glm::vec3 force, ForceMode mode = ForceMode::Force);
  /// Pushes a dynamic body away from `centre`: the direction runs from the centre lowered by
  /// `upwardsModifier` metres to the body, the size falls linearly from `strength` at the centre to
  /// 0 at `radius` metres and nothing reaches beyond it (or anything, for a radius that is not positive).
  void AddExplosionForce(ColliderId id, float strength, glm::vec3 centre, float radius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);
  /// Stops (or lets again) two colliders colliding and reporting any event between them.
  void IgnorePair(ColliderId a, ColliderId b, bool ignore = true);

  /// User value given at creation; 0 for a bad id.
  std::uint64_t GetUser(ColliderId id) const;
  /// True for a trigger.
  bool IsTrigger(ColliderId id) const;
  /// True for a collider that has been given a body.
  bool HasBody(ColliderId id) const;
  /// Layer 0..31; 0 for a bad id.
  int GetLayer(ColliderId id) const;

  /// Sets world gravity in m/s^2 (ignored unless finite); dynamic bodies that use gravity take it at once.
  void SetGravity(glm::vec3 gravity);

  /// One fixed step of dt seconds (a dt that is not positive and finite advances nothing); afterwards
  /// Events() holds the begins and ends of this step: all ends and exits first, then all begins and
  /// enters, each by ascending (a, b).
  void Step(float dt);
  /// Events of the last step.
  const std::vector<PhysicsEvent>& Events() const { return events; }
  /// A dynamic body awake in the last step (the only ones it can have moved), with its pose after it
  /// (as GetPose gives it).
  struct MovedBody {
    ColliderId id = kNoCollider;
    std::uint64_t user = 0;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  /// The dynamic bodies awake in the last step, in no set order.
  const std::vector<MovedBody>& AwakeBodies() const { return awakeBodies; }

  /// Nearest hit within maxDistance metres along `direction` (any length but zero); triggers only
  /// when asked. Nothing for a zero or non-finite direction or a distance that is not positive.
  std::optional<RayHit> Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                std::uint32_t layerMask = kAllLayers, bool hitTriggers = false) const;
  /// Nearest hit of a sphere of `radius` metres swept from `origin` along `direction` for up to
  /// maxDistance metres (Bullet's convex sweep); `distance` is how far the centre travelled before
  /// touching, `point` and `normal` where it touched. A sphere that starts inside a shape hits it at
  /// 0. Nothing for a bad radius, direction or distance.
  std::optional<RayHit> SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance,
                                   std::uint32_t layerMask = kAllLayers, bool hitTriggers = false) const;
  /// Clears `out` and fills it with the colliders whose shapes overlap the sphere, by ascending id.
  void OverlapSphere(glm::vec3 centre, float radius, std::vector<ColliderId>& out,
                     std::uint32_t layerMask = kAllLayers, bool includeTriggers = false) const;

  /// The Bullet world underneath, for benchmarks and debugging; do not add or remove objects in it.
  btDiscreteDynamicsWorld& Bullet();

 private:
  struct Collider;
  struct PairFilter;
  struct TriggerPairs;
  struct PairState {
    std::uint64_t key;  // lower id in the high half
    glm::vec3 point;
    glm::vec3 relativeVelocity;
  };

  Collider* Find(ColliderId id) const;
  mutable std::vector<ColliderId> sweepTouching;  // reused by SphereCast
  bool PairWanted(const Collider& a, const Collider& b) const;
  bool PairIgnored(const Collider& a, const Collider& b) const;
  void BuildShape(Collider& c);
  void Reshape(Collider& c, glm::vec3 scale, const ShapeDesc& shape);
  void AddToBullet(Collider& c) const;
  void RemoveFromBullet(Collider& c);
  void Settle() const;  // puts the colliders still joining into Bullet's world
  void ApplyBodyKind(Collider& c);
  void ForgetPairs(ColliderId id);
  void ForgetPair(std::uint64_t key);
  static void PoseOf(const Collider& c, const btTransform& t, glm::vec3& position, glm::quat& rotation);
  void RefreshBodyBounds();
  void CollectContacts();
  void CollectTriggers();
  void DiffContacts();
  void Diff(std::vector<PairState>& previous, std::vector<PairState>& current, PhysicsEventKind beginKind,
            PhysicsEventKind endKind);
  PhysicsEvent MakeEvent(PhysicsEventKind kind, const PairState& pair) const;
  glm::vec3 VelocityOf(ColliderId id) const;

  std::unique_ptr<btDefaultCollisionConfiguration> configuration;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<PairFilter> filter;
  std::unique_ptr<TriggerPairs> triggerPairs;
  std::unique_ptr<btDiscreteDynamicsWorld> world;

  std::vector<std::unique_ptr<Collider>> colliders;  // slot id - 1; ids are never reused
  mutable std::vector<ColliderId> joining;           // made, not yet in Bullet's world
  std::unordered_set<std::uint64_t> ignoredPairs;
  // Contacts of the last step and this one, in the order of Bullet's manifolds (which keeps from step
  // to step): a step whose pairs are those of the last is seen in one pass, with nothing to sort.
  std::vector<PairState> contacts, nextContacts;
  std::vector<PairState> sortedPrevious, sortedCurrent;
  std::vector<PairState> triggers, nextTriggers;  // sorted by key
  std::vector<PhysicsEvent> events;
  std::vector<MovedBody> awakeBodies;
  // What each of Bullet's moving bodies brought into the step, by its place in Bullet's list: read
  // where the body is already at hand, so that the step's own walks need not visit our colliders.
  struct BodyStart {
    glm::vec3 velocity;
    bool awake;
  };
  std::vector<BodyStart> stepStart;
  int triggerCount = 0;  // colliders that are triggers: with none, a step has no trigger work at all
};

}  // namespace platform
