/*
 * Scales three per-second rates by the frame time and adds the turn through SpinLocal; 90 degrees
 * per second over 0.02 s gives 1.8 degrees.
 */
#include "game/hazards/KunaiRotation.h"

#include "game/hazards/LocalSpin.h"
#include "platform/core/Time.h"

namespace game {

void KunaiRotation::Update() {
  SpinLocal(transform(), platform::Vec3(xSpeed, ySpeed, zSpeed) * platform::Time::deltaTime());
}

void KunaiRotation::Describe(platform::TypeBuilder<KunaiRotation>& t) {
  t.Field<&KunaiRotation::xSpeed>("xSpeed")
      .Field<&KunaiRotation::ySpeed>("ySpeed")
      .Field<&KunaiRotation::zSpeed>("zSpeed");
}

}  // namespace game
