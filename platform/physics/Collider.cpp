/*
 * Ties a component's enable, disable and destroy callbacks to the physics system of its own world.
 * The id doubles as the membership flag: while it is kNoCollider, setters only store their value,
 * which joining reads later. Once in, shape edits wait in the world's change queue, while a
 * trigger change goes through at once.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

Collider::~Collider() {
  // Only a world torn down without callbacks destroys a collider that is still in the physics world.
  if (id_ == kNoCollider) return;
  if (PhysicsSystem* s = PhysicsSystem::Of(gameObject().world())) s->Drop(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
  // A disabled Rigidbody is passed over, so the search can end at an enabled one higher up.
  for (const GameObject* o = &gameObject(); o != nullptr; o = o->transform().Parent()) {
    for (const auto& c : o->Components())
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb != nullptr && rb->IsActiveAndEnabled()) return rb;
  }
  return nullptr;
}

void Collider::ShapeChanged() {
  // Only a collider in a physics world has anything to change there.
  if (id_ != kNoCollider) gameObject().world().QueuePhysicsChange(gameObject());
}

void Collider::SetTrigger(bool trigger) {
  isTrigger_ = trigger;
  if (id_ == kNoCollider) return;
  if (PhysicsSystem* s = PhysicsSystem::Of(gameObject().world())) s->SetTrigger(*this, trigger);
}

void Collider::OnEnable() {
  if (PhysicsSystem* s = PhysicsSystem::Of(gameObject().world())) s->Join(*this);
}

void Collider::OnDisable() {
  if (PhysicsSystem* s = PhysicsSystem::Of(gameObject().world())) s->Leave(*this);
}

void Collider::OnDestroy() {
  if (PhysicsSystem* s = PhysicsSystem::Of(gameObject().world())) {
    // Leave does nothing if the collider is already out; Forget then erases its ignored pairs,
    // which disabling keeps.
    s->Leave(*this);
    s->Forget(*this);
  }
}

bool Collider::Shape(ShapeDesc&) const { return false; }

void Collider::Describe(TypeBuilder<Collider>& t) {
  t.Field<&Collider::isTrigger_>("isTrigger").Field<&Collider::center_>("center").Op<&Collider::SetTrigger>("SetTrigger");
}

void Collider::ResetStatics() { Physics::gravity = Physics::kDefaultGravity; }

}  // namespace platform
