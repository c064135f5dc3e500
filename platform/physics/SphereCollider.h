#pragma once
#include "platform/physics/Collider.h"

namespace platform {

/// A sphere collider of `radius` metres before scale (the largest axis of the lossy scale applies).
class SphereCollider : public Collider {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
  }

  static void Describe(TypeBuilder<SphereCollider>& t) { t.Base<Collider>().Field<&SphereCollider::radius_>("radius").Reusable(); }

 protected:
  bool Shape(ShapeDesc& shape) const override {
    shape.kind = ShapeKind::Sphere;
    shape.radius = radius_;
    return true;
  }

 private:
  float radius_ = 0.5f;
};

}  // namespace platform
