/*
 * Tells where an action move ends and how high its climb reaches, both worked out afresh at each
 * call from optional marker objects. A marker that resolves wins; otherwise the object's own
 * transform and offset decide.
 */
#include "platform/kits/ActionTrigger.h"

#include "platform/core/GameObject.h"

namespace platform {

Vec3 ActionTrigger::ExitPosition() const {
  if (GameObject* exit = exitPoint.Get()) return exit->transform().Position();
  const Transform& t = transform();
  // The offset is in metres along the object's axes, whatever the object's scale.
  return t.Position() + t.Rotation() * exitOffset;
}

float ActionTrigger::TopHeight() const {
  // Without a top marker the climb ends level with the exit, which may itself come from exitPoint
  // or from exitOffset.
  if (GameObject* top = topPoint.Get()) return top->transform().Position().y;
  return ExitPosition().y;
}

void ActionTrigger::Describe(TypeBuilder<ActionTrigger>& t) {
  t.Field<&ActionTrigger::text>("text")
      .Field<&ActionTrigger::automatic>("automatic")
      .Field<&ActionTrigger::usable>("usable")
      .Field<&ActionTrigger::exitPoint>("exitPoint")
      .Field<&ActionTrigger::exitOffset>("exitOffset")
      .Field<&ActionTrigger::topPoint>("topPoint")
      .Field<&ActionTrigger::duration>("duration");
}

}  // namespace platform
