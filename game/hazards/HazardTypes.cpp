/*
 * Enters ten hazard component types in the registry, each under a string that is spelt like its
 * class.
 */
#include "game/hazards/HazardTypes.h"

#include "game/hazards/FanRotate.h"
#include "game/hazards/KunaiRotation.h"
#include "game/hazards/MoveSpikesUp.h"
#include "game/hazards/Pendulem.h"
#include "game/hazards/RotatePoleSpikes.h"
#include "game/hazards/RotateSpikeBallPole.h"
#include "game/hazards/Rotator.h"
#include "game/hazards/rotate_Fan.h"
#include "game/hazards/rotate_bottles.h"
#include "game/hazards/rotation_Box.h"
#include "platform/core/TypeRegistry.h"

namespace game {

void RegisterHazardTypes(platform::TypeRegistry& registry) {
  // The names are separate literals, odd casing included, so renaming a class does not change its
  // registered name.
  registry.Register<MoveSpikesUp>("MoveSpikesUp");
  registry.Register<Pendulem>("Pendulem");
  registry.Register<RotatePoleSpikes>("RotatePoleSpikes");
  registry.Register<Rotator>("Rotator");
  // Not the same type as FanRotate below: this one turns about Y only, while FanRotate has a
  // selectable axis.
  registry.Register<rotate_Fan>("rotate_Fan");
  registry.Register<rotate_bottles>("rotate_bottles");
  registry.Register<FanRotate>("FanRotate");
  registry.Register<KunaiRotation>("KunaiRotation");
  registry.Register<RotateSpikeBallPole>("RotateSpikeBallPole");
  registry.Register<rotation_Box>("rotation_Box");
}

}  // namespace game
