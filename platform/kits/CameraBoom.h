#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "platform/math/MathUtil.h"
#include "platform/physics/PhysicsTypes.h"

namespace platform {

class GameObject;

/// How a third-person camera keeps out of the world. Its way out from the character's head is a
/// few legs (for the shooter's camera: sideways to the shoulder, then back), each swept with a ball
/// as big as the lens needs (Bullet's convex sweep, so it does not slip past a post's edge as a ray
/// would) and cut short where the ball would touch something; each leg starts where the last one
/// stopped, so a wall at the shoulder still leaves the camera behind the head. Then the straight
/// line from the head to that place is swept too, so nothing stands between the camera and the
/// character. A place nearer the head than `closest` would fill the view with the head: from there
/// the camera rises, as far as the world lets it, until it is that far off.
/// It remembers how far out each leg reached: a way that gets shorter is taken at once (the lens
/// never passes through what came between), one that gets longer is eased back into (no pop).
/// Both cameras of the kits go through this one piece.
class CameraBoom {
 public:
  static constexpr std::size_t kMaxLegs = 3;

  float radius = 0.25f;                  // metres: the swept ball, kept between the lens and any solid
  float closest = 0.35f;                 // metres from the head at least, where the world leaves room
  std::uint32_t layerMask = kAllLayers;  // layers of what the camera keeps out of

  /// Where the camera can stand this frame on the way out from `head` along `legs` (world vectors,
  /// at most kMaxLegs; more are ignored). `recover` (0..1) is the share of the way back out that a
  /// way grown longer since the last call may ease this frame: 1 takes it at once, as does the
  /// first call after Reset.
  Vec3 Reach(Vec3 head, std::span<const Vec3> legs, float recover = 1.0f);
  /// Forgets the remembered reach: the next Reach goes as far out as the world allows.
  void Reset() { remembered_ = false; }

  /// Metres a ball of `radius` gets from `from` along `way` before it touches a solid; |way| when
  /// nothing is in the way, 0 for a way too short or not a number.
  float Clear(Vec3 from, Vec3 way) const;

  /// Every layer but the character's own, so that the sweep does not stop in the character's capsule.
  /// The character must stand on a layer of its own: the default layer 0, where the world lies, is
  /// never left out.
  static std::uint32_t LayersBut(const GameObject& character);

 private:
  // Share (0..1) of each leg, then of the line of sight, that the camera stands out along.
  float Hold(std::size_t i, float reached, float recover);
  Vec3 OffHead(Vec3 head, Vec3 at) const;

  std::array<float, kMaxLegs + 1> held_{};
  bool remembered_ = false;
};

}  // namespace platform
