#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/math/MathUtil.h"

namespace platform {

class Component;
class World;
struct TypeInfo;

/// Position, rotation and scale of an object relative to its parent, and the hierarchy. Every change
/// goes through a setter, so that the physics world hears of the transforms that moved (and only those).
class Transform {
 public:
  const Vec3& LocalPosition() const { return localPosition_; }
  const Quat& LocalRotation() const { return localRotation_; }
  const Vec3& LocalScale() const { return localScale_; }
  void SetLocalPosition(Vec3 position) {
    localPosition_ = position;
    Moved();
  }
  void SetLocalRotation(Quat rotation) {
    localRotation_ = rotation;
    Moved();
  }
  void SetLocalScale(Vec3 scale) {
    localScale_ = scale;
    Moved();
  }

  GameObject& gameObject() const { return *owner_; }
  GameObject* Parent() const;
  /// True without a parent (a cheap test: most objects never had one).
  bool IsRoot() const { return parent_.Handle().generation == 0 || Parent() == nullptr; }
  /// Re-parents the object; `keepWorldPose` keeps where it is in the world.
  void SetParent(GameObject* parent, bool keepWorldPose = true);
  const std::vector<ObjectRef>& Children() const { return children_; }
  std::size_t ChildCount() const { return children_.size(); }
  GameObject* Child(std::size_t index) const;

  Vec3 Position() const;  // world position
  void SetPosition(Vec3 worldPosition);
  Quat Rotation() const;  // world rotation
  void SetRotation(Quat worldRotation);
  Vec3 LossyScale() const;
  Vec3 EulerAngles() const { return platform::EulerAngles(Rotation()); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(Euler(degrees)); }
  Vec3 LocalEulerAngles() const { return platform::EulerAngles(localRotation_); }
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Euler(degrees)); }
  Vec3 Forward() const { return Rotation() * kForward; }
  Vec3 Right() const { return Rotation() * kRight; }
  Vec3 Up() const { return Rotation() * kUp; }
  /// Rotates by Euler degrees about the local axes (`worldSpace` false) or the world axes. A turn
  /// about one axis costs one sine/cosine pair.
  void Rotate(Vec3 eulerDegrees, bool worldSpace = false) {
    if (!worldSpace) SetLocalRotation(TurnedLocal(localRotation_, eulerDegrees));
    else SetRotation(EulerTurn(eulerDegrees) * Rotation());
  }
  /// Rotates by `degrees` about `axis` (any length), in local or world axes; nothing for a zero or
  /// non-finite axis or angle.
  void RotateAbout(Vec3 axis, float degrees, bool worldSpace = false) {
    const float length = glm::length(axis);
    if (!(length > 1e-12f) || !std::isfinite(length) || !std::isfinite(degrees)) return;
    const Quat turn = AxisTurn(axis / length, degrees);
    if (!worldSpace) SetLocalRotation(localRotation_ * turn);
    else SetRotation(turn * Rotation());
  }
  void Translate(Vec3 delta, bool worldSpace = false);
  void LookAt(Vec3 worldTarget, Vec3 up = kUp);
  Vec3 TransformPoint(Vec3 localPoint) const;
  Vec3 InverseTransformPoint(Vec3 worldPoint) const;
  Vec3 TransformDirection(Vec3 localDirection) const { return Rotation() * localDirection; }
  /// Local-to-world matrix.
  glm::mat4 LocalToWorld() const;

 private:
  friend class GameObject;
  friend class World;
  friend class ObjectPool;
  friend class PhysicsSystem;
  // Tells the world that this object moved, when a collider on it or below it is in a physics world.
  inline void Moved();
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};
  GameObject* owner_ = nullptr;
  ObjectRef parent_;
  std::vector<ObjectRef> children_;
};

/// An object of a scene: name, tag, layer, active flag, transform and components.
class GameObject {
 public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string_view tag);
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer) {
    layer_ = layer;
    if (physicsWatched_ && !physicsQueued_) QueuePhysicsChange();
  }

  bool ActiveSelf() const { return activeSelf_; }
  /// True when this object and all its ancestors are active.
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  World& world() const { return *world_; }
  SlotHandle Handle() const { return handle_; }
  /// Scene this object belongs to: a scene serial, or kPersistentScene once marked to survive loads.
  int Scene() const { return scene_; }
  static constexpr int kPersistentScene = -1;
  bool IsBeingDestroyed() const { return destroyPending_; }

  /// Adds a component of a registered type; it wakes at once when the object is active.
  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(*TypeTag_<T>()));
  }
  Component* AddComponent(const TypeInfo& type);
  /// The first component of type T (or derived from it), or nullptr.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  Component* GetComponent(const TypeInfo& type) const;
  /// The first T on this object or its descendants (active ones unless includeInactive).
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (auto* t = GetComponent<T>(); t && (includeInactive || activeInHierarchy_)) return t;
    for (const ObjectRef& child : transform_.Children())
      if (GameObject* c = child.Get())
        if (auto* t = c->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class World;
  friend class Transform;
  friend class ObjectPool;
  friend class PhysicsSystem;
  friend struct SceneLoaderAccess;
  void QueuePhysicsChange();
  template <class T>
  static const TypeInfo* TypeTag_();
  GameObject() = default;

  World* world_ = nullptr;
  SlotHandle handle_;
  std::string name_;
  std::string tag_ = "Untagged";
  int tagId_ = 0;
  int layer_ = 0;
  int scene_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyPending_ = false;
  // Where the object sits in the world's root list (while a root) and in its tag's list, so that
  // leaving either takes constant time.
  static constexpr std::uint32_t kNoSlot = 0xffffffffu;
  std::uint32_t rootSlot_ = kNoSlot;
  std::uint32_t tagSlot_ = kNoSlot;
  std::int32_t pool_ = -1;  // the template pool this object is a reusable copy of, -1 for none
  // Set once a collider on this object or below it joins a physics world (and on all its ancestors):
  // then a change of its transform or layer queues it for the next physics step, once.
  bool physicsWatched_ = false;
  bool physicsQueued_ = false;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

inline void Transform::Moved() {
  if (owner_ != nullptr && owner_->physicsWatched_ && !owner_->physicsQueued_) owner_->QueuePhysicsChange();
}

/// Activates or deactivates the object a reference points to; nothing when it reads none.
inline void SetActive(const ObjectRef& object, bool active) {
  if (GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace platform

#include "platform/core/TypeInfo.h"

namespace platform {
template <class T>
const TypeInfo* GameObject::TypeTag_() {
  return TypeTag<T>::info;
}
}  // namespace platform
