#pragma once
// The base of the engine's collider components. A collider takes part in the physics world while it
// is enabled on an active object: it joins in OnEnable and leaves in OnDisable. Its object's layer is
// its layer, its object's world pose and lossy scale place and scale its shape. Changes made through
// its setters (and to its object's transform and layer) reach the physics world at the next physics
// step.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/PhysicsTypes.h"

namespace platform {

class PhysicsSystem;
class Rigidbody;

class Collider : public Component {
 public:
  ~Collider() override;

  /// A trigger reports enter and exit and collides with nothing.
  bool IsTrigger() const { return isTrigger_; }
  /// The shape's centre in the object's local frame, before scale.
  const Vec3& Center() const { return center_; }
  void SetCenter(Vec3 center) {
    center_ = center;
    ShapeChanged();
  }

  /// The enabled Rigidbody on this object, or else on the nearest ancestor that has one; nullptr if none.
  Rigidbody* AttachedRigidbody() const;
  /// Makes this collider a trigger or a solid now.
  void SetTrigger(bool trigger);
  /// True while this collider is in the physics world (enabled, on an active object, with a system installed).
  bool InPhysicsWorld() const { return id_ != kNoCollider; }
  /// Its id in the installed system's PhysicsWorld while in it, else kNoCollider.
  ColliderId PhysicsId() const { return id_; }

  void OnEnable();
  void OnDisable();
  void OnDestroy();

  static void Describe(TypeBuilder<Collider>& t);
  /// Puts Physics::gravity back to its start value (a fresh run of the game in one process).
  static void ResetStatics();

 protected:
  /// Fills in this collider type's shape (kind and size; the centre is added by the base); false for none.
  virtual bool Shape(ShapeDesc& shape) const;
  /// Queues a change of the shape for the next physics step (setters of the derived types call it).
  void ShapeChanged();

 private:
  friend class PhysicsSystem;
  bool isTrigger_ = false;
  Vec3 center_{0.0f};
  ColliderId id_ = kNoCollider;  // in the installed system's physics world
  std::int32_t record_ = -1;     // index of its entry in that system
  bool warnedNoShape_ = false;
};

}  // namespace platform
