#include "platform/kits/Joystick.h"

namespace platform {

bool Joystick::playWalkingSoundCheck = false;

void Joystick::Describe(TypeBuilder<Joystick>& t) { t.Static<&Joystick::playWalkingSoundCheck>("playWalkingSoundCheck"); }

}  // namespace platform
