#pragma once
#include "platform/physics/Collider.h"

namespace platform {

/// A box collider: `size` is the full size along each local axis, in metres before scale.
class BoxCollider : public Collider {
 public:
  const Vec3& Size() const { return size_; }
  void SetSize(Vec3 size) {
    size_ = size;
    ShapeChanged();
  }

  static void Describe(TypeBuilder<BoxCollider>& t) { t.Base<Collider>().Field<&BoxCollider::size_>("size").Reusable(); }

 protected:
  bool Shape(ShapeDesc& shape) const override {
    shape.kind = ShapeKind::Box;
    shape.size = size_;
    return true;
  }

 private:
  Vec3 size_{1.0f};
};

}  // namespace platform
