#pragma once
#include "platform/physics/Collider.h"

namespace platform {

/// A capsule collider along local Y: `height` metres in all, caps included, and `radius` metres, before
/// scale (Y scales the height, the larger of X and Z the radius).
class CapsuleCollider : public Collider {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
  }
  float Height() const { return height_; }
  void SetHeight(float height) {
    height_ = height;
    ShapeChanged();
  }

  static void Describe(TypeBuilder<CapsuleCollider>& t) {
    t.Base<Collider>().Field<&CapsuleCollider::radius_>("radius").Field<&CapsuleCollider::height_>("height").Reusable();
  }

 protected:
  bool Shape(ShapeDesc& shape) const override {
    shape.kind = ShapeKind::Capsule;
    shape.radius = radius_;
    shape.height = height_;
    return true;
  }

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
};

}  // namespace platform
