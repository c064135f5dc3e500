/*
 * Shows an on-screen button as held by tinting its Image, while TouchControls decides when.
 * Enabling registers the button; from then on TouchControls::BeginFrame calls Grab and Release as
 * pointers land and lift.
 */
#include "platform/kits/TouchButton.h"

#include "platform/core/GameObject.h"
#include "platform/kits/TouchControls.h"
#include "platform/log/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace platform {

TouchButton::~TouchButton() {
  if (registered_) TouchControls::Remove(this);
}

void TouchButton::Awake() {
  const std::string& name = gameObject().Name();
  if (buttonName.empty()) Log::Warning("TouchButton on \"" + name + "\" has no buttonName: it presses nothing");
  if (gameObject().GetComponent<RectTransform>() == nullptr)
    Log::Warning("TouchButton on \"" + name + "\" has no RectTransform: it cannot be touched");
}

void TouchButton::OnEnable() {
  TouchControls::Add(this);
  registered_ = true;
}

void TouchButton::OnDisable() {
  // Let go before leaving the list: BeginFrame releases only registered buttons, so a held one
  // would keep its pointer and tint.
  Release();
  TouchControls::Remove(this);
  registered_ = false;
}

void TouchButton::Grab(int pointerId) {
  if (pointerId_ >= 0) return;
  pointerId_ = pointerId;
  if (auto* image = gameObject().GetComponent<Image>()) {
    restColor_ = image->color;
    image->color = restColor_ * pressedTint;
  }
}

void TouchButton::Release() {
  // TouchControls::Reset also releases idle buttons; without this check their images would be
  // overwritten with a stale restColor_.
  if (pointerId_ < 0) return;
  pointerId_ = -1;
  if (auto* image = gameObject().GetComponent<Image>()) image->color = restColor_;
}

void TouchButton::Describe(TypeBuilder<TouchButton>& t) {
  t.Field<&TouchButton::buttonName>("buttonName")
      .Field<&TouchButton::pressedTint>("pressedTint")
      .Field<&TouchButton::onPress>("onPress");
}

}  // namespace platform
