/*
 * Works out the lock anew each frame from the standing request and the allow hook, then passes the
 * result to the apply hook even when nothing changed.
 */
#include "platform/kits/PointerLock.h"

#include "platform/input/Input.h"

namespace platform {

PointerLock::AllowHook PointerLock::allowHook = nullptr;
PointerLock::ApplyHook PointerLock::applyHook = nullptr;

namespace {
constexpr int kEscapeKey = 27;  // SDLK_ESCAPE

bool PrimaryPressed() {
  for (const Pointer& p : Input::Pointers())
    if (p.id == 0 && p.began) return true;
  return false;
}
}  // namespace

void PointerLock::Update() {
  if (PrimaryPressed()) lockRequested = true;
  // Tested after the press, so Escape wins when both come in one frame.
  if (Input::GetKeyDown(kEscapeKey)) lockRequested = false;
  locked = lockRequested && (allowHook == nullptr || allowHook());
  if (applyHook != nullptr) applyHook(locked);
}

void PointerLock::OnDisable() {
  // lockRequested is kept, so the lock can return once Update runs again.
  locked = false;
  if (applyHook != nullptr) applyHook(false);
}

void PointerLock::Describe(TypeBuilder<PointerLock>& t) {
  t.Field<&PointerLock::lockRequested>("lockRequested").Field<&PointerLock::locked>("locked");
}

}  // namespace platform
