#pragma once
// A rigid body for its object. The body rests on the object's first collider (in component order)
// that is in the physics world; the object's other colliders and its children's colliders follow the
// object's transform and never collide with the body they belong to. Without a collider there is no
// body: velocity reads zero and pushes do nothing. Changes through the setters take effect at the next
// physics step.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/PhysicsTypes.h"

namespace platform {

class Collider;
class PhysicsSystem;

class Rigidbody : public Component {
 public:
  ~Rigidbody() override;

  /// Kilograms; a value that is not positive and finite counts as 1.
  float Mass() const { return mass_; }
  void SetMass(float mass) {
    mass_ = mass;
    Changed();
  }
  /// A kinematic body is moved only by its transform, pushing what it meets.
  bool IsKinematic() const { return isKinematic_; }
  void SetKinematic(bool kinematic) {
    isKinematic_ = kinematic;
    Changed();
  }
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool use) {
    useGravity_ = use;
    Changed();
  }
  /// Keeps its rotation, as for a character.
  bool FreezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    Changed();
  }

  /// Linear velocity in m/s (a kinematic body's comes from its last move); zero without a body.
  Vec3 velocity() const;
  /// Sets the linear velocity of a dynamic body in m/s.
  void SetVelocity(Vec3 velocity);
  /// Pushes the body at its centre of mass; units by mode (newtons for Force, lasting one physics step).
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  /// Pushes the body away from `position`, by `force` at the centre falling to 0 at `radius` metres; the
  /// push comes from `upwardsModifier` metres below the centre, which lifts what it throws.
  void AddExplosionForce(float force, Vec3 position, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);
  /// The collider the body rests on, or nullptr while there is none.
  Collider* Carrier() const { return carrier_; }

  void OnEnable();
  void OnDisable();

  static void Describe(TypeBuilder<Rigidbody>& t);

 private:
  friend class PhysicsSystem;
  // Queues the carrying collider's object for the next physics step.
  void Changed();
  float mass_ = 1.0f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  bool freezeRotation_ = false;
  Collider* carrier_ = nullptr;  // set and cleared by the physics system
};

}  // namespace platform
