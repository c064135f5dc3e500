#pragma once
#include <string>

#include "platform/core/TypeRegistry.h"

namespace platform {

/// One point of a course's route for the built-in autoplayer, placed in the course's content. The
/// autoplayer visits the active waypoints by ascending `order`, steering the touch controls' stick
/// toward each and pressing buttons as a player would. It has no behaviour of its own.
class AutoplayWaypoint : public Component {
 public:
  int order = 0;
  float radius = 0.6f;      // metres (on the ground plane) that count as reached
  std::string hold;         // buttons held on the way here, "+"-separated ("Sprint", "Crouch")
  std::string press;        // buttons tapped on reaching it ("Jump", "Roll")
  bool action = false;      // here: walk on toward `target` until the action prompt is offered, press
                            // "Action", and wait for the move to finish
  bool stop = false;        // come to rest here before going on
  ObjectRef target;         // what to face for an action (else the next waypoint)
  ObjectRef waitUntilClear; // a moving hazard: wait here until it is at least clearDistance from the
  float clearDistance = 2.0f;  // next waypoint and moving away from it
  float pause = 0.0f;       // seconds to wait here

  static void Describe(TypeBuilder<AutoplayWaypoint>& t);
};

}  // namespace platform
