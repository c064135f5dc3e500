#pragma once
// Game code's physics queries and settings, acting on the physics system of the current world.
// With no system installed the queries find nothing.
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/math/MathUtil.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/RaycastHit.h"

namespace platform {

class Collider;

class Physics {
 public:
  /// Gravity in m/s^2 for every physics world; a change takes effect at the next physics step.
  static Vec3 gravity;
  static constexpr Vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};

  /// The nearest collider along the ray within maxDistance metres, on a layer in layerMask; triggers
  /// only when hitTriggers. `direction` need not be unit length; false (and `hit` cleared) for no hit.
  static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity(), std::uint32_t layerMask = kAllLayers,
                      bool hitTriggers = false);
  /// True when the ray hits anything within maxDistance metres (see the form above).
  static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = std::numeric_limits<float>::infinity(),
                      std::uint32_t layerMask = kAllLayers, bool hitTriggers = false);
  /// The nearest collider a sphere of `radius` metres meets when swept from `origin` along
  /// `direction` for up to maxDistance metres; hit.distance is how far its centre got. A sphere that
  /// starts touching something hits it at distance 0. False (and `hit` cleared) for no hit.
  static bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit,
                         float maxDistance = std::numeric_limits<float>::infinity(), std::uint32_t layerMask = kAllLayers,
                         bool hitTriggers = false);
  /// Clears `out` and fills it with the colliders overlapping the sphere (centre in world metres), in
  /// the order they (last) joined the world, which is the same on every run of the same scene.
  /// Triggers only with includeTriggers.
  static void OverlapSphere(Vec3 centre, float radius, std::vector<Collider*>& out, std::uint32_t layerMask = kAllLayers,
                            bool includeTriggers = false);
  /// Stops (or lets again) two colliders colliding and reporting events to each other; it lasts while
  /// both exist, through being disabled and enabled again.
  static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
};

}  // namespace platform
