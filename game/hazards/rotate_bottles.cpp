/*
 * Hands SpinLocal a pure Z turn on each Update, added to whatever rotation the object already has.
 */
#include "game/hazards/rotate_bottles.h"

#include "game/hazards/LocalSpin.h"

namespace game {

void rotate_bottles::Update() { SpinLocal(transform(), platform::Vec3(0.0f, 0.0f, speed)); }

void rotate_bottles::Describe(platform::TypeBuilder<rotate_bottles>& t) {
  t.Field<&rotate_bottles::speed>("speed");
}

}  // namespace game
