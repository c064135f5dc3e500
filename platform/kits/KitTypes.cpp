#include "platform/kits/KitTypes.h"

#include "platform/kits/Joystick.h"

namespace platform {

void RegisterKitTypes(TypeRegistry& registry) { registry.Register<Joystick>("Joystick"); }

}  // namespace platform
