/*
 * Finds the button under a screen point and turns pointer downs and ups into taps. The hit test
 * runs once when a pointer goes down and again when it comes up, and a tap counts only if both
 * give the same button. That button is returned to the caller; nothing here clicks it.
 */
#include "platform/ui/UiHitTest.h"

#include <algorithm>
#include <vector>

#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace platform {

Button* ButtonUnderPointer(World& world, float x, float y, float screenWidth, float screenHeight) {
  std::vector<GameObject*> roots;
  world.RootObjects(roots);
  // Higher sortOrder comes later and so wins; equal orders keep the sequence RootObjects gave.
  std::stable_sort(roots.begin(), roots.end(), [](GameObject* a, GameObject* b) {
    const auto* ca = a->GetComponent<Canvas>();
    const auto* cb = b->GetComponent<Canvas>();
    return (ca ? ca->sortOrder : 0) < (cb ? cb->sortOrder : 0);
  });
  // Walk in drawing order and keep the last image hit: it is the one on top.
  GameObject* top = nullptr;
  std::vector<GameObject*> stack;
  for (GameObject* root : roots) {
    if (root->GetComponent<Canvas>() == nullptr || !root->ActiveInHierarchy()) continue;
    stack.assign(1, root);
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      // Skipping here also drops the whole subtree, since its children are never pushed.
      if (!o->ActiveInHierarchy()) continue;
      const auto* rt = o->GetComponent<RectTransform>();
      const auto* img = o->GetComponent<Image>();
      if (rt && img && img->enabled() && img->raycastTarget && img->color.w > 0.01f &&
          rt->ScreenRectOn(screenWidth, screenHeight).Contains(x, y))
        top = o;
      const auto& kids = o->transform().Children();
      // Pushed in reverse so the first child is popped first: with children A and B, A's subtree
      // is visited before B, and B wins where they overlap.
      for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (GameObject* k = it->Get()) stack.push_back(k);
    }
  }
  // The nearest button decides: if it is disabled the result is nullptr, even with a usable button
  // further up.
  for (GameObject* o = top; o != nullptr; o = o->transform().Parent())
    if (auto* b = o->GetComponent<Button>()) return b->interactable && b->IsActiveAndEnabled() ? b : nullptr;
  return nullptr;
}

}  // namespace platform

namespace platform {

void ButtonTaps::PointerDown(World& world, int pointerId, float x, float y, float screenWidth, float screenHeight) {
  // A pointer that went down again without coming up (a lost release) starts over.
  std::erase_if(presses_, [pointerId](const Press& p) { return p.pointerId == pointerId; });
  presses_.push_back(Press{pointerId, Ref<Button>(ButtonUnderPointer(world, x, y, screenWidth, screenHeight))});
}

Button* ButtonTaps::PointerUp(World& world, int pointerId, float x, float y, float screenWidth, float screenHeight) {
  auto it = std::find_if(presses_.begin(), presses_.end(), [pointerId](const Press& p) { return p.pointerId == pointerId; });
  if (it == presses_.end()) return nullptr;
  // Read before the erase, which invalidates the iterator.
  Button* pressed = it->button.Get();
  presses_.erase(it);
  if (pressed == nullptr) return nullptr;
  Button* released = ButtonUnderPointer(world, x, y, screenWidth, screenHeight);
  return released == pressed ? released : nullptr;
}

}  // namespace platform
