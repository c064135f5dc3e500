/*
 * Feeds its whole-number speed to SpinLocal as a Z angle on each Update, with no frame-time
 * factor.
 */
#include "game/hazards/RotatePoleSpikes.h"

#include "game/hazards/LocalSpin.h"

namespace game {

void RotatePoleSpikes::Update() {
  SpinLocal(transform(), platform::Vec3(0.0f, 0.0f, static_cast<float>(speed)));
}

void RotatePoleSpikes::Describe(platform::TypeBuilder<RotatePoleSpikes>& t) {
  t.Field<&RotatePoleSpikes::speed>("speed");
}

}  // namespace game
