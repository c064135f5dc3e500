/*
 * Passes its speed to SpinLocal without a time factor, because each physics step stands for the
 * same length of time.
 */
#include "game/hazards/Rotator.h"

#include "game/hazards/LocalSpin.h"

namespace game {

void Rotator::FixedUpdate() {
  if (rotate) SpinLocal(transform(), platform::kForward * rotationSpeed);
}

void Rotator::Describe(platform::TypeBuilder<Rotator>& t) {
  t.Field<&Rotator::rotationSpeed>("rotationSpeed").Field<&Rotator::rotate>("rotate");
}

}  // namespace game
