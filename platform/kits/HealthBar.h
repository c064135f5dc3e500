#pragma once
#include "platform/core/TypeRegistry.h"

namespace platform {

class Image;
class Text;

/// A character's health shown on a UI element: the fill image shows health / maximum of the
/// character object set as `target`, the label its name.
class HealthBar : public Component {
 public:
  ObjectRef target;    // a character object with a CharacterHealth
  Ref<Image> fill;     // fill amount 0..1
  Ref<Text> label;     // optional name display

  /// Points the bar at a character object and shows it at once.
  void SetTarget(GameObject* character);
  void LateUpdate();

  static void Describe(TypeBuilder<HealthBar>& t);

 private:
  void Refresh();
  SlotHandle shownName_;  // the object whose name the label shows
};

}  // namespace platform
