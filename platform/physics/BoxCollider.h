#pragma once
#include "platform/physics/Collider.h"

namespace platform {

/// A box collider: `size` is the full size along each local axis, in metres before scale.
class BoxCollider : public Collider {
 public:
  Vec3 size{1.0f};

  static void Describe(TypeBuilder<BoxCollider>& t) { t.Base<Collider>().Field<&BoxCollider::size>("size").Reusable(); }

 protected:
  bool Shape(ShapeDesc& shape) const override {
    shape.kind = ShapeKind::Box;
    shape.size = size;
    return true;
  }
};

}  // namespace platform
