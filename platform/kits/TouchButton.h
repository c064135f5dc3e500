#pragma once
#include <string>

#include <vector>

#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"

namespace platform {

/// A named on-screen virtual button ("Jump", "Fire", "Action", "ChangeWeapon", "Sprint", "Crouch",
/// "Roll", ...): a UI element (RectTransform under a Canvas) held while a pointer that went down on it
/// stays down, even if it slides off. Game code reads it by name through TouchControls::Button.
class TouchButton : public Component {
 public:
  std::string buttonName;
  Vec4 pressedTint{0.7f, 0.7f, 0.7f, 1.0f};  // multiplies the object's Image colour while held
  /// Run in the frame the button goes down while this control is active, however it was pressed
  /// (finger, key or script): the sound of a jump or a climb, say. Empty: nothing.
  std::vector<ButtonBinding> onPress;

  /// True while a pointer holds this button.
  bool IsPressed() const { return pointerId_ >= 0; }

  ~TouchButton() override;
  void Awake();
  void OnEnable();
  void OnDisable();

  static void Describe(TypeBuilder<TouchButton>& t);

 private:
  friend class TouchControls;
  void Grab(int pointerId);
  void Release();

  int pointerId_ = -1;
  Vec4 restColor_{1.0f};
  bool registered_ = false;
};

}  // namespace platform
