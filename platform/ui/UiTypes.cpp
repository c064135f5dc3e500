/*
 * Enters the UI components in a registry by name; loading bindings and pressing buttons look types
 * up by these names, so this must run first.
 */
#include "platform/ui/UiTypes.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace platform {

void RegisterUiTypes(TypeRegistry& registry) {
  registry.Register<Canvas>("Canvas");
  registry.Register<RectTransform>("RectTransform");
  registry.Register<Image>("Image");
  registry.Register<Text>("Text");
  registry.Register<Button>("Button");
}

}  // namespace platform
