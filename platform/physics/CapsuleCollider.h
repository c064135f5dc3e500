#pragma once
#include "platform/physics/Collider.h"

namespace platform {

/// A capsule collider along local Y: `height` metres in all, caps included, and `radius` metres, before
/// scale (Y scales the height, the larger of X and Z the radius).
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;

  static void Describe(TypeBuilder<CapsuleCollider>& t) {
    t.Base<Collider>().Field<&CapsuleCollider::radius>("radius").Field<&CapsuleCollider::height>("height").Reusable();
  }

 protected:
  bool Shape(ShapeDesc& shape) const override {
    shape.kind = ShapeKind::Capsule;
    shape.radius = radius;
    shape.height = height;
    return true;
  }
};

}  // namespace platform
