#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/core/Handle.h"
#include "platform/core/OpArg.h"
#include "platform/core/Routine.h"

namespace platform {

class GameObject;
class Transform;
struct TypeInfo;

/// Callback lists the world keeps; a component sits in a list only while it is active and enabled,
/// has had its first frame, and its type defines that callback. A list runs type by type (types in the
/// order they first joined it), each type's components in the order they were enabled.
enum class CallbackList : int { Update = 0, LateUpdate, FixedUpdate, OnGUI, Count };

/// Base of every component. A component type defines only the callbacks it needs, as plain member
/// functions (Awake, OnEnable, Start, Update, LateUpdate, FixedUpdate, OnGUI, OnDisable, OnDestroy,
/// OnCollisionEnter/Exit(const Collision&), OnTriggerEnter/Exit(Collider&)); the registry finds them.
/// Constructors must not reach the world: content fields are set after construction, work starts in Awake.
class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const TypeInfo& Type() const { return *type_; }
  bool enabled() const { return enabled_; }
  /// Enables or disables this component (OnEnable/OnDisable when its object is active in the hierarchy).
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  SlotHandle Handle() const { return handle_; }

  /// Calls one of this component's operations by name after `seconds` of game time.
  void Invoke(std::string_view operation, float seconds);
  /// Cancels this component's pending delayed calls.
  void CancelInvoke();
  /// Starts a waiting routine owned by this component; it runs at once up to its first wait. Routines
  /// end when the component is destroyed or its object becomes inactive; an inactive object starts none.
  void StartCoroutine(Routine routine);
  /// Stops every routine this component started.
  void StopAllCoroutines();

 protected:
  // A reused copy of a template takes its type's values from a fresh, never-woken one (see
  // TypeBuilder::Reusable); the engine's bookkeeping below stays the copy's own.
  Component& operator=(const Component&) { return *this; }

 private:
  friend class World;
  friend class GameObject;
  friend class ObjectPool;
  friend struct SceneLoaderAccess;
  GameObject* owner_ = nullptr;
  const TypeInfo* type_ = nullptr;
  SlotHandle handle_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool startPending_ = false;
  bool destroyed_ = false;
  bool unindexed_ = false;  // out of the type index: its entries go in the next sweep
  std::uint32_t routineCount_ = 0;  // live routines it owns: most components have none to stop
  std::array<std::int32_t, static_cast<int>(CallbackList::Count)> listIndex_{-1, -1, -1, -1};

  // The bookkeeping above as a component just made has it (owner, type and handle aside): what a
  // pooled copy starts again from. A new field above belongs here too.
  void ResetBookkeeping(bool enabled) {
    enabled_ = enabled;
    awoken_ = false;
    started_ = false;
    enabledCalled_ = false;
    startPending_ = false;
    destroyed_ = false;
    unindexed_ = false;
    routineCount_ = 0;
    listIndex_.fill(-1);
  }
};

}  // namespace platform
