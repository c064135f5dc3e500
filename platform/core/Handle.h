#pragma once
#include <cstdint>

namespace platform {

class GameObject;
class Component;
class World;

/// A generation-checked reference to a slot of the world's object or component table. It reads as
/// none once its target is destroyed: the slot's generation moves on and never matches again.
struct SlotHandle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 is never a live generation
  bool operator==(const SlotHandle&) const = default;
};

/// A reference to a game object that reads as none once the object is destroyed.
class ObjectRef {
 public:
  ObjectRef() = default;
  explicit ObjectRef(SlotHandle handle) : handle_(handle) {}
  ObjectRef(const GameObject* object);  // NOLINT: a pointer converts to a handle, as game code expects
  /// The object, or nullptr when none or destroyed.
  GameObject* Get() const;
  GameObject* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  SlotHandle Handle() const { return handle_; }
  bool operator==(const ObjectRef& other) const { return Get() == other.Get(); }

 private:
  SlotHandle handle_;
};

/// Untyped component reference; `Ref<T>` is the typed form game code uses.
class ComponentRef {
 public:
  ComponentRef() = default;
  explicit ComponentRef(SlotHandle handle) : handle_(handle) {}
  ComponentRef(const Component* component);  // NOLINT
  Component* Get() const;
  explicit operator bool() const { return Get() != nullptr; }
  SlotHandle Handle() const { return handle_; }

 private:
  SlotHandle handle_;
};

/// A typed reference to a component that reads as none once its object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(const T* component) : ref_(component) {}  // NOLINT
  explicit Ref(ComponentRef ref) : ref_(ref) {}
  T* Get() const { return static_cast<T*>(ref_.Get()); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  ComponentRef Untyped() const { return ref_; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }

 private:
  ComponentRef ref_;
};

}  // namespace platform
