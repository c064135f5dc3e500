/*
 * Turns by a constant angle through SpinLocal, which makes a full circle every 72 frames.
 */
#include "game/hazards/rotation_Box.h"

#include "game/hazards/LocalSpin.h"

namespace game {

void rotation_Box::Update() { SpinLocal(transform(), platform::Vec3(0.0f, kDegreesPerFrame, 0.0f)); }

void rotation_Box::Describe(platform::TypeBuilder<rotation_Box>&) {}

}  // namespace game
