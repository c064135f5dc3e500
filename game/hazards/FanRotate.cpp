#include "game/hazards/FanRotate.h"

#include "game/hazards/LocalSpin.h"

namespace game {

void FanRotate::Update() {
  platform::Vec3 degrees(0.0f);
  switch (RotateAxis) {
    case Axis::Y: degrees.y = speed; break;
    case Axis::Z: degrees.z = speed; break;
    default: degrees.x = speed; break;  // X, and whatever number a scene put there
  }
  SpinLocal(transform(), degrees);
}

void FanRotate::Describe(platform::TypeBuilder<FanRotate>& t) {
  t.Field<&FanRotate::speed>("speed").Field<&FanRotate::RotateAxis>("RotateAxis");
}

}  // namespace game
