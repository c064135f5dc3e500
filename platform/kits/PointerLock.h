#pragma once
#include "platform/core/TypeRegistry.h"

namespace platform {

/// Captures and hides the pointer while the player aims with the mouse. A press of the primary
/// pointer button asks for the lock, Escape drops the request; the pointer is locked only while the
/// request stands and the game's hook allows it, and is freed and shown on every other frame.
class PointerLock : public Component {
 public:
  bool lockRequested = false;  // state: the player's request
  bool locked = false;         // state: captured this frame

  /// Whether the game allows the lock now; installed by the game (null: always allowed).
  using AllowHook = bool (*)();
  static AllowHook allowHook;
  /// Applies the lock to the window (capture and hide, or free and show); installed by a windowed run.
  using ApplyHook = void (*)(bool locked);
  static ApplyHook applyHook;

  void Update();
  void OnDisable();

  static void Describe(TypeBuilder<PointerLock>& t);
};

}  // namespace platform
