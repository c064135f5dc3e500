/*
 * Hands the kits' component classes to a type registry, each under a string name, with the
 * third-person ones added through a function of their own.
 */
#include "platform/kits/KitTypes.h"

#include "platform/kits/Joystick.h"
#include "platform/kits/CharacterAnimator.h"
#include "platform/kits/WeaponArms.h"
#include "platform/kits/CharacterActor.h"
#include "platform/kits/CharacterHealth.h"
#include "platform/kits/CoverPoint.h"
#include "platform/kits/EnemyAI.h"
#include "platform/kits/HealthBar.h"
#include "platform/kits/PlayerInput.h"
#include "platform/kits/PointerLock.h"
#include "platform/kits/ShooterCamera.h"
#include "platform/kits/TouchButton.h"
#include "platform/kits/ThirdPersonTypes.h"
#include "platform/kits/DamageBase.h"

namespace platform {

void RegisterKitTypes(TypeRegistry& registry) {
  // The name is a separate string, so renaming a class does not change the name it is registered
  // under.
  registry.Register<Joystick>("Joystick");
  registry.Register<CharacterHealth>("CharacterHealth");
  registry.Register<CharacterActor>("CharacterActor");
  registry.Register<CoverPoint>("CoverPoint");
  registry.Register<EnemyAI>("EnemyAI");
  registry.Register<CharacterAnimator>("CharacterAnimator");
  registry.Register<WeaponArms>("WeaponArms");
  registry.Register<HealthBar>("HealthBar");
  registry.Register<PlayerInput>("PlayerInput");
  registry.Register<PointerLock>("PointerLock");
  registry.Register<ShooterCamera>("ShooterCamera");
  registry.Register<TouchButton>("TouchButton");
  // The third-person types go into the same registry, so their names must not clash with the ones
  // listed here.
  RegisterThirdPersonTypes(registry);
  registry.Register<DamageBase>("DamageBase");
}

}  // namespace platform
