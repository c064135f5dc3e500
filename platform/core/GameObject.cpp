/*
 * Implements game objects, their transforms, components and the handles that refer to them.
 * Changes that concern more than one object, such as tags, activation, parenting and timers, are
 * passed to the World. A transform stores only its local pose and works out the world pose by
 * walking up its parents on each call. Handles are looked up in the current World every time they
 * are read.
 */
#include "platform/core/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace platform {

GameObject::~GameObject() = default;

void GameObject::SetTag(std::string_view tag) {
  if (tag_ == tag) return;
  // The old tag is still in tag_ when the world is called, and this method leaves changing it to
  // the world.
  world_->RetagObject(*this, tag);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Set before the call, so the world sees the new value when it updates the object.
  activeSelf_ = active;
  world_->UpdateActivation(*this);
}

void GameObject::QueuePhysicsChange() { world_->QueuePhysicsChange(*this); }

Component* GameObject::AddComponent(const TypeInfo& type) { return world_->AddComponentTo(*this, type); }

Component* GameObject::GetComponent(const TypeInfo& type) const {
  // Returns the first match in stored order. IsA lets a base type find a component derived from
  // it.
  for (const auto& c : components_)
    if (c->Type().IsA(type)) return c.get();
  return nullptr;
}

// ---------------------------------------------------------------- Transform

GameObject* Transform::Parent() const { return parent_.Get(); }

GameObject* Transform::Child(std::size_t index) const {
  return index < children_.size() ? children_[index].Get() : nullptr;
}

void Transform::SetParent(GameObject* parent, bool keepWorldPose) {
  // Read before the parent changes, since afterwards both would be worked out from the new parent.
  // A child at world (5, 0, 0) moved under an unturned, unscaled parent at (3, 0, 0) ends with
  // local position (2, 0, 0). Scale is not compensated.
  const Vec3 pos = Position();
  const Quat rot = Rotation();
  owner_->world().Reparent(*owner_, parent);
  if (keepWorldPose) {
    SetPosition(pos);
    SetRotation(rot);
  }
}

glm::mat4 Transform::LocalToWorld() const {
  // Read from right to left: a point is scaled, then turned, then moved, and only then passed to
  // the parent's matrix.
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(glm::mat4(1.0f), localScale_);
  if (GameObject* p = parent_.Get()) return p->transform().LocalToWorld() * local;
  return local;
}

Vec3 Transform::Position() const {
  if (GameObject* p = parent_.Get()) return p->transform().TransformPoint(localPosition_);
  return localPosition_;
}

void Transform::SetPosition(Vec3 worldPosition) {
  // Inverts the parent's matrix, so no ancestor may have a zero scale on any axis.
  if (GameObject* p = parent_.Get()) localPosition_ = p->transform().InverseTransformPoint(worldPosition);
  else localPosition_ = worldPosition;
  Moved();
}

Quat Transform::Rotation() const {
  if (GameObject* p = parent_.Get()) return p->transform().Rotation() * localRotation_;
  return localRotation_;
}

void Transform::SetRotation(Quat worldRotation) {
  // Rotation is parent * local, so the local part is inverse(parent) * world, in that order.
  if (GameObject* p = parent_.Get()) localRotation_ = glm::inverse(p->transform().Rotation()) * worldRotation;
  else localRotation_ = worldRotation;
  Moved();
}

// Multiplies the scales axis by axis and ignores rotation, so it is only approximate under a
// turned, unevenly scaled parent.
Vec3 Transform::LossyScale() const {
  if (GameObject* p = parent_.Get()) return p->transform().LossyScale() * localScale_;
  return localScale_;
}

void Transform::Translate(Vec3 delta, bool worldSpace) {
  // A local delta is turned by the object's rotation but not scaled.
  SetPosition(Position() + (worldSpace ? delta : Rotation() * delta));
}

void Transform::LookAt(Vec3 worldTarget, Vec3 up) { SetRotation(LookRotation(worldTarget - Position(), up)); }

Vec3 Transform::TransformPoint(Vec3 p) const {
  return Vec3(LocalToWorld() * glm::vec4(p, 1.0f));
}

Vec3 Transform::InverseTransformPoint(Vec3 p) const {
  return Vec3(glm::inverse(LocalToWorld()) * glm::vec4(p, 1.0f));
}

// ---------------------------------------------------------------- Component

Transform& Component::transform() const { return owner_->transform(); }

void Component::SetEnabled(bool enabled) { owner_->world().SetComponentEnabled(*this, enabled); }

// Reads the flag kept for the enable call, not the component's own setting or its object's active
// state.
bool Component::IsActiveAndEnabled() const { return enabledCalled_ && !destroyed_; }

void Component::Invoke(std::string_view operation, float seconds) {
  owner_->world().ScheduleInvoke(this, operation, seconds);
}
void Component::CancelInvoke() { owner_->world().CancelInvokes(this); }
void Component::StartCoroutine(Routine routine) { owner_->world().StartRoutine(this, std::move(routine)); }
void Component::StopAllCoroutines() { owner_->world().StopRoutines(this); }

// ---------------------------------------------------------------- handles

ObjectRef::ObjectRef(const GameObject* object) : handle_(object ? object->Handle() : SlotHandle{}) {}
// Gives null when no world is current, so a ref can only be followed while its world is the
// current one.
GameObject* ObjectRef::Get() const {
  World* w = World::Current();
  return w ? w->Resolve(handle_) : nullptr;
}
ComponentRef::ComponentRef(const Component* component) : handle_(component ? component->Handle() : SlotHandle{}) {}
Component* ComponentRef::Get() const {
  World* w = World::Current();
  return w ? w->ResolveComponent(handle_) : nullptr;
}

}  // namespace platform
