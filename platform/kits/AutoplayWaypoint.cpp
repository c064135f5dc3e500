/*
 * Registers the waypoint's fields with the type builder under their names; the class has only
 * data, so nothing here steers, waits or presses anything.
 */
#include "platform/kits/AutoplayWaypoint.h"

namespace platform {

void AutoplayWaypoint::Describe(TypeBuilder<AutoplayWaypoint>& t) {
  t.Field<&AutoplayWaypoint::order>("order")
      .Field<&AutoplayWaypoint::radius>("radius")
      .Field<&AutoplayWaypoint::hold>("hold")
      .Field<&AutoplayWaypoint::press>("press")
      .Field<&AutoplayWaypoint::action>("action")
      .Field<&AutoplayWaypoint::stop>("stop")
      .Field<&AutoplayWaypoint::target>("target")
      .Field<&AutoplayWaypoint::waitUntilClear>("waitUntilClear")
      .Field<&AutoplayWaypoint::clearDistance>("clearDistance")
      .Field<&AutoplayWaypoint::pause>("pause");
}

}  // namespace platform
