#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace platform {

namespace {
// Rectangle of an element in reference units with the canvas's bottom-left at 0, and the scale of
// the chain so far (a pulsing button scales its children with it).
struct Layout {
  Vec2 min{0.0f};
  Vec2 size{0.0f};
};

Layout LayoutOf(const GameObject& o, Vec2 canvasSize) {
  const auto* rt = o.GetComponent<RectTransform>();
  GameObject* parent = o.transform().Parent();
  Layout parentLayout;
  if (parent == nullptr || o.GetComponent<Canvas>() != nullptr) {
    parentLayout.size = canvasSize;
  } else {
    parentLayout = LayoutOf(*parent, canvasSize);
  }
  if (rt == nullptr) return parentLayout;  // an element without a rectangle fills its parent
  const Vec2 refMin = parentLayout.min + parentLayout.size * rt->anchorMin;
  const Vec2 refMax = parentLayout.min + parentLayout.size * rt->anchorMax;
  const Vec2 size = (refMax - refMin) + rt->size;
  const Vec2 pos{o.transform().LocalPosition().x, o.transform().LocalPosition().y};
  const Vec2 pivotPoint = refMin + (refMax - refMin) * rt->pivot + pos;
  const Vec2 scale{o.transform().LocalScale().x, o.transform().LocalScale().y};
  const Vec2 scaled = size * scale;
  return Layout{pivotPoint - scaled * rt->pivot, scaled};
}
}  // namespace

ScreenRect RectTransform::ScreenRectOn(float screenWidth, float screenHeight) const {
  const GameObject* canvasObject = &gameObject();
  while (canvasObject != nullptr && canvasObject->GetComponent<Canvas>() == nullptr)
    canvasObject = canvasObject->transform().Parent();
  const float scale = canvasObject ? canvasObject->GetComponent<Canvas>()->ScaleFactor(screenWidth, screenHeight) : 1.0f;
  const Layout l = LayoutOf(gameObject(), Vec2{screenWidth, screenHeight} / scale);
  return ScreenRect{l.min.x * scale, l.min.y * scale, l.size.x * scale, l.size.y * scale};
}

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
  t.Field<&RectTransform::anchorMin>("anchorMin")
      .Field<&RectTransform::anchorMax>("anchorMax")
      .Field<&RectTransform::pivot>("pivot")
      .Field<&RectTransform::size>("size");
}

}  // namespace platform
