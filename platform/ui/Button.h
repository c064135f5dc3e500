#pragma once
#include <string>
#include <vector>

#include "platform/core/TypeRegistry.h"

namespace platform {

/// One thing a button does when tapped: an operation of a component, by name, with an optional argument.
///   { "target": OBJECT-ID, "component": "LevelController", "operation": "SelectLevel", "arg": 4 }
struct ButtonBinding {
  ObjectRef target;
  std::string component;
  std::string operation;
  OpArg arg;  // already converted to what the operation takes
};

template <>
struct FieldTraits<ButtonBinding> {
  static constexpr const char* kName = "binding {target, component, operation, arg}";
  static std::optional<FieldError> Load(ButtonBinding& v, const nlohmann::json& j, LoadContext& ctx);
  static nlohmann::json ToJson(const ButtonBinding& v);
};

/// Runs each binding's operation in order; bindings whose target or operation has gone are skipped.
void RunBindings(const std::vector<ButtonBinding>& bindings);

/// An on-screen control. A tap (mouse, touch or script) on an interactable button that is active in
/// the hierarchy runs its bindings in order.
class Button : public Component {
 public:
  bool interactable = true;
  std::vector<ButtonBinding> onClick;
  Vec4 disabledTint{0.55f, 0.55f, 0.55f, 0.8f};
  AudioClipRef clickSound;  // played when a tap runs the bindings; none: silent

  /// Runs the bindings when the button can be used; returns whether it could.
  bool Click();
  /// True when a binding calls `operation` (with `arg` when it is not empty).
  bool Binds(std::string_view operation, const OpArg* arg) const;
  bool IsInteractable() const { return interactable; }
  void SetInteractable(bool value) { interactable = value; }
  static void Describe(TypeBuilder<Button>& t);
};

}  // namespace platform
