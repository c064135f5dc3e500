/*
 * Scales a fixed rate by the frame time before calling SpinLocal, so a 0.02 s frame turns the pole
 * 4 degrees.
 */
#include "game/hazards/RotateSpikeBallPole.h"

#include "game/hazards/LocalSpin.h"
#include "platform/core/Time.h"

namespace game {

void RotateSpikeBallPole::Update() {
  SpinLocal(transform(), platform::kForward * (kDegreesPerSecond * platform::Time::deltaTime()));
}

void RotateSpikeBallPole::Describe(platform::TypeBuilder<RotateSpikeBallPole>&) {}

}  // namespace game
