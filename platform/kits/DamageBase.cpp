/*
 * Registers the damage fields shared by the weapon kit's components with the type builder under
 * their names; spawning effects and dealing damage are left to subclasses.
 */
#include "platform/kits/DamageBase.h"

namespace platform {

void DamageBase::Describe(TypeBuilder<DamageBase>& t) {
  t.Field<&DamageBase::Effect>("Effect")
      .Field<&DamageBase::EffectDisappearDelay>("EffectDisappearDelay")
      .Field<&DamageBase::UseRotationOf>("UseRotationOf")
      .Field<&DamageBase::Owner>("Owner")
      .Field<&DamageBase::Damage>("Damage")
      .Field<&DamageBase::TargetTag>("TargetTag")
      .Field<&DamageBase::IgnoreTag>("IgnoreTag");
}

}  // namespace platform
