#pragma once
#include "platform/core/TypeRegistry.h"
#include "platform/math/MathUtil.h"

namespace game {

/// A pendulum swinging `angle1` degrees either side of its placed world rotation, about that
/// rotation's Z Euler axis. The swing runs on the physics clock: it starts at the -angle1 extreme,
/// reaches +angle1 after pi / speed seconds and is back after 2 pi / speed; at time scale 0 it stands
/// still. The extremes are taken from the world rotation on the first frame.
class Pendulem : public platform::Component {
 public:
  platform::Quat start1{1.0f, 0.0f, 0.0f, 0.0f};  // world rotation at +angle1
  platform::Quat end1{1.0f, 0.0f, 0.0f, 0.0f};    // world rotation at -angle1
  float angle1 = 90.0f;                           // amplitude, degrees each side
  float speed = 2.0f;                             // angular frequency, radians per second
  float start_time = 0.0f;                        // seconds of swing so far

  void Start();
  void FixedUpdate();
  /// Restarts the swing: the next physics step puts the pendulum back at the -angle1 extreme.
  void starttimer();

  /// The world rotation `rotation` swung by `degrees` about its Z Euler axis, the Z angle kept in
  /// [-180, 180] (x and y as EulerAngles gives them).
  static platform::Quat SwingRotation(platform::Quat rotation, float degrees);

  static void Describe(platform::TypeBuilder<Pendulem>& t);
};

}  // namespace game
