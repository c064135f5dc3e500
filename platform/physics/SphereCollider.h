#pragma once
#include "platform/physics/Collider.h"

namespace platform {

/// A sphere collider of `radius` metres before scale (the largest axis of the lossy scale applies).
class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

  static void Describe(TypeBuilder<SphereCollider>& t) { t.Base<Collider>().Field<&SphereCollider::radius>("radius").Reusable(); }

 protected:
  bool Shape(ShapeDesc& shape) const override {
    shape.kind = ShapeKind::Sphere;
    shape.radius = radius;
    return true;
  }
};

}  // namespace platform
