/*
 * Hands a component's velocity reads and pushes to the physics world, addressed by the id of the
 * collider that carries the body. Each such call looks the carrier up afresh, so a body that comes
 * or goes between calls needs no care here. The property setters only store their value and queue
 * the carrier's object, while enabling and disabling go straight to the physics system.
 */
#include "platform/physics/Rigidbody.h"

#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"

namespace platform {

namespace {
// The system and the collider id the body rests on, or a null system when it has no body.
std::pair<PhysicsSystem*, ColliderId> BodyOf(const Rigidbody& rb) {
  const Collider* carrier = rb.Carrier();
  // A carrier that has left the physics world counts as no body: velocity then reads zero and
  // pushes are dropped.
  if (carrier == nullptr || !carrier->InPhysicsWorld()) return {nullptr, kNoCollider};
  return {PhysicsSystem::Of(rb.gameObject().world()), carrier->PhysicsId()};
}
}  // namespace

Rigidbody::~Rigidbody() {
  // As for colliders: only a world torn down without callbacks gets here with a body still on.
  if (carrier_ == nullptr) return;
  if (PhysicsSystem* s = PhysicsSystem::Of(gameObject().world())) s->DropBody(*this);
}

Vec3 Rigidbody::velocity() const {
  const auto [s, id] = BodyOf(*this);
  return s != nullptr ? s->physicsWorld().GetVelocity(id) : Vec3{0.0f};
}

void Rigidbody::SetVelocity(Vec3 v) {
  if (const auto [s, id] = BodyOf(*this); s != nullptr) s->physicsWorld().SetVelocity(id, v);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  if (const auto [s, id] = BodyOf(*this); s != nullptr) s->physicsWorld().AddForce(id, force, mode);
}

void Rigidbody::AddExplosionForce(float force, Vec3 position, float radius, float upwardsModifier, ForceMode mode) {
  if (const auto [s, id] = BodyOf(*this); s != nullptr)
    s->physicsWorld().AddExplosionForce(id, force, position, radius, upwardsModifier, mode);
}

void Rigidbody::Changed() {
  // With no carrier in the world there is nothing to queue; the setter's value simply stays in its
  // field.
  if (carrier_ != nullptr && carrier_->InPhysicsWorld())
    carrier_->gameObject().world().QueuePhysicsChange(carrier_->gameObject());
}

void Rigidbody::OnEnable() {
  if (PhysicsSystem* s = PhysicsSystem::Of(gameObject().world())) s->RefreshBody(gameObject());
}

void Rigidbody::OnDisable() {
  if (PhysicsSystem* s = PhysicsSystem::Of(gameObject().world())) s->DetachBody(*this);
  // Cleared even when the world has no physics system, so that BodyOf finds nothing and the
  // destructor returns at once.
  carrier_ = nullptr;
}

void Rigidbody::Describe(TypeBuilder<Rigidbody>& t) {
  t.Field<&Rigidbody::mass_>("mass")
      .Field<&Rigidbody::isKinematic_>("isKinematic")
      .Field<&Rigidbody::useGravity_>("useGravity")
      .Field<&Rigidbody::freezeRotation_>("freezeRotation")
      .Reusable();
}

}  // namespace platform
