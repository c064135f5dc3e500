/*
 * Enters the kit's components in the registry that the caller passes in, each under a text name
 * that matches its class. It keeps no state, and a component left out of the list is not
 * registered by this call.
 */
#include "platform/kits/ThirdPersonTypes.h"

#include "platform/kits/ActionTrigger.h"
#include "platform/kits/AutoplayWaypoint.h"
#include "platform/kits/BreakOnContact.h"
#include "platform/kits/HarmOnContact.h"
#include "platform/kits/ThirdPersonCamera.h"
#include "platform/kits/ThirdPersonCharacter.h"
#include "platform/kits/ThirdPersonHealth.h"

namespace platform {

void RegisterThirdPersonTypes(TypeRegistry& registry) {
  registry.Register<ThirdPersonCharacter>("ThirdPersonCharacter");
  registry.Register<ThirdPersonCamera>("ThirdPersonCamera");
  registry.Register<ThirdPersonHealth>("ThirdPersonHealth");
  registry.Register<ActionTrigger>("ActionTrigger");
  registry.Register<HarmOnContact>("HarmOnContact");
  registry.Register<BreakOnContact>("BreakOnContact");
  registry.Register<AutoplayWaypoint>("AutoplayWaypoint");
}

}  // namespace platform
