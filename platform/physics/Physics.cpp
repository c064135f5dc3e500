/*
 * Forwards queries to the system installed for the current world, and pair changes to the system
 * of the first collider's world. Without a system, the hit or list is cleared, so nothing from an
 * earlier call remains in it.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"

namespace platform {

// Each system compares this with its own copy when a step starts and passes on a difference.
Vec3 Physics::gravity = Physics::kDefaultGravity;

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                      bool hitTriggers) {
  if (const PhysicsSystem* s = PhysicsSystem::Current())
    return s->Raycast(origin, direction, hit, maxDistance, layerMask, hitTriggers);
  hit = RaycastHit{};
  return false;
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask, bool hitTriggers) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask, hitTriggers);
}

bool Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                         std::uint32_t layerMask, bool hitTriggers) {
  if (const PhysicsSystem* s = PhysicsSystem::Current())
    return s->SphereCast(origin, radius, direction, hit, maxDistance, layerMask, hitTriggers);
  hit = RaycastHit{};
  return false;
}

void Physics::OverlapSphere(Vec3 centre, float radius, std::vector<Collider*>& out, std::uint32_t layerMask,
                            bool includeTriggers) {
  if (const PhysicsSystem* s = PhysicsSystem::Current()) {
    s->OverlapSphere(centre, radius, out, layerMask, includeTriggers);
    return;
  }
  out.clear();
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
  if (a == nullptr || b == nullptr) return;
  // Both colliders must share a world, because the system stores the pair as handles it resolves
  // there. Neither has to be enabled: a stored pair is applied when they join.
  if (PhysicsSystem* s = PhysicsSystem::Of(a->gameObject().world()); s != nullptr && &b->gameObject().world() == &s->world())
    s->IgnoreCollision(*a, *b, ignore);
}

}  // namespace platform
