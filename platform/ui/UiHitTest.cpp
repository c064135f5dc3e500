/*
 * Finds the button for a tap by walking the active canvases depth first, parents before children,
 * and then climbing from the topmost image hit. It reads the scene and changes nothing in it.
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
  // The stable sort leaves canvases of equal sortOrder in root order, so the later one counts as
  // in front.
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
      if (!o->ActiveInHierarchy()) continue;
      const auto* rt = o->GetComponent<RectTransform>();
      const auto* img = o->GetComponent<Image>();
      if (rt && img && img->enabled() && img->raycastTarget && img->color.w > 0.01f &&
          rt->ScreenRectOn(screenWidth, screenHeight).Contains(x, y))
        top = o;
      const auto& kids = o->transform().Children();
      // Pushed last to first, so the first child is popped first and later siblings are drawn over
      // it.
      for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (GameObject* k = it->Get()) stack.push_back(k);
    }
  }
  // The nearest button decides: if it is unusable the tap is lost, not passed to a button further
  // up.
  for (GameObject* o = top; o != nullptr; o = o->transform().Parent())
    if (auto* b = o->GetComponent<Button>()) return b->interactable && b->IsActiveAndEnabled() ? b : nullptr;
  return nullptr;
}

}  // namespace platform
