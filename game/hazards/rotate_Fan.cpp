/*
 * Adds its speed as a Y angle through SpinLocal on each Update; a negative speed turns it
 * backwards.
 */
#include "game/hazards/rotate_Fan.h"

#include "game/hazards/LocalSpin.h"

namespace game {

void rotate_Fan::Update() { SpinLocal(transform(), platform::Vec3(0.0f, speed, 0.0f)); }

void rotate_Fan::Describe(platform::TypeBuilder<rotate_Fan>& t) { t.Field<&rotate_Fan::speed>("speed"); }

}  // namespace game
