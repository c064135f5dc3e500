/*
 * Loads button bindings from JSON, writes them back, and runs them when a button is clicked.
 * Loading checks the names against the current World's type registry and a live target, so a bad
 * binding is reported with its JSON path before anyone taps. Only the names, the target reference
 * and the converted argument are kept; running looks the type, component and operation up again,
 * because any of them may have gone since.
 */
#include "platform/ui/Button.h"

#include <cmath>
#include <cstdint>

#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

namespace platform {

// Each check relies on the ones before it: target, component type, the component on the target,
// then its operation and argument. The binding is filled along the way, so after an error it may
// be partly written.
std::optional<FieldError> FieldTraits<ButtonBinding>::Load(ButtonBinding& v, const nlohmann::json& j,
                                                           LoadContext& ctx) {
  if (!j.is_object()) return detail::Expected("a binding object {target, component, operation, arg}", j);
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "target" && it.key() != "component" && it.key() != "operation" && it.key() != "arg")
      return FieldError{"/" + it.key(), "unknown key \"" + it.key() + "\" of a binding"};
  if (!j.contains("target")) return FieldError{"", "a binding needs a \"target\" object id"};
  if (auto err = FieldTraits<ObjectRef>::Load(v.target, j["target"], ctx)) {
    // The nested error's path is relative to the target value; the prefix makes it relative to the
    // binding.
    err->path = "/target" + err->path;
    return err;
  }
  if (!j.contains("component") || !j["component"].is_string())
    return FieldError{"/component", "a binding needs a \"component\" type name"};
  if (!j.contains("operation") || !j["operation"].is_string())
    return FieldError{"/operation", "a binding needs an \"operation\" name"};
  v.component = j["component"].get<std::string>();
  v.operation = j["operation"].get<std::string>();
  // Without a current World no type is found, and loading fails as for an unknown component.
  const TypeInfo* type = World::Current() ? World::Current()->Registry().Find(v.component) : nullptr;
  if (type == nullptr) return FieldError{"/component", "unknown component type \"" + v.component + "\""};
  GameObject* target = v.target.Get();
  if (target == nullptr || target->GetComponent(*type) == nullptr)
    return FieldError{"/target", "the target object has no " + v.component + " component"};
  const OperationInfo* op = type->FindOperation(v.operation);
  if (op == nullptr) return FieldError{"/operation", v.component + " has no operation \"" + v.operation + "\""};
  // Keeps its default when "arg" is absent, so ConvertArg decides whether the operation can go
  // without one.
  OpArg given;
  if (auto a = j.find("arg"); a != j.end()) {
    // Unsigned values are tested as unsigned: 18446744073709551615 read as long long would become
    // -1 and pass the range check.
    if (a->is_number_unsigned() || a->is_number_integer()) {
      // Whole numbers beyond 32 bits would wrap round; say so instead.
      const bool fits = a->is_number_unsigned() ? a->get<std::uint64_t>() <= 2147483647u
                                                : a->get<long long>() >= -2147483647LL - 1 &&
                                                      a->get<long long>() <= 2147483647LL;
      if (!fits) return FieldError{"/arg", "integer out of the 32-bit range"};
      given = static_cast<int>(a->get<long long>());
    } else if (a->is_number()) {
      const double d = a->get<double>();
      // The negated comparison also refuses NaN, and the limit lies below the largest float, so
      // the cast cannot overflow.
      if (!(std::abs(d) <= 3.0e38)) return FieldError{"/arg", "number out of range"};
      given = static_cast<float>(d);
    } else if (a->is_string()) {
      given = a->get<std::string>();
    } else if (a->is_boolean()) {
      given = a->get<bool>() ? 1 : 0;
    } else {
      return FieldError{"/arg", "expected a number or a string"};
    }
  }
  if (!ConvertArg(given, op->param, v.arg))
    return FieldError{"/arg", v.component + "." + v.operation + " takes " + ParamKindName(op->param)};
  return std::nullopt;
}

nlohmann::json FieldTraits<ButtonBinding>::ToJson(const ButtonBinding& v) {
  nlohmann::json out = {{"component", v.component}, {"operation", v.operation}};
  if (GameObject* t = v.target.Get()) out["target"] = t->Name();
  if (const int* i = std::get_if<int>(&v.arg)) out["arg"] = *i;
  else if (const float* f = std::get_if<float>(&v.arg)) out["arg"] = *f;
  else if (const std::string* s = std::get_if<std::string>(&v.arg)) out["arg"] = *s;
  return out;
}

// Names are resolved just before each call, so if the first operation leaves the second binding's
// target unresolvable, the second is skipped and the third still runs.
void RunBindings(const std::vector<ButtonBinding>& list) {
  // Copy: a handler may load a scene or change the bindings it was called from.
  const std::vector<ButtonBinding> bindings = list;
  for (const ButtonBinding& b : bindings) {
    GameObject* target = b.target.Get();
    const TypeInfo* type = World::Current() ? World::Current()->Registry().Find(b.component) : nullptr;
    if (target == nullptr || type == nullptr) continue;
    Component* c = target->GetComponent(*type);
    const OperationInfo* op = type->FindOperation(b.operation);
    if (c == nullptr || op == nullptr) continue;
    op->call(c, b.arg);
  }
}

// Returns true once the button was usable, even if every binding was skipped. RunBindings stays
// last because an operation may remove this button, and no member is read after it.
bool Button::Click() {
  if (!interactable || !IsActiveAndEnabled()) return false;
  if (clickSound)
    if (AudioDevice* audio = Audio::Device()) audio->Play(audio->LoadClip(clickSound.name));
  RunBindings(onClick);
  return true;
}

// Matches on the operation name alone when no argument is given. Otherwise the argument is first
// converted to the operation's parameter kind, as Load did with the stored one, so that the two
// compare alike.
bool Button::Binds(std::string_view operation, const OpArg* arg) const {
  for (const ButtonBinding& b : onClick) {
    if (b.operation != operation) continue;
    if (arg == nullptr || std::holds_alternative<std::monostate>(*arg)) return true;
    const TypeInfo* type = World::Current()->Registry().Find(b.component);
    const OperationInfo* op = type ? type->FindOperation(b.operation) : nullptr;
    OpArg converted;
    if (op && ConvertArg(*arg, op->param, converted) && converted == b.arg) return true;
  }
  return false;
}

// Registering Click as an operation lets a binding on another button trigger this one.
void Button::Describe(TypeBuilder<Button>& t) {
  t.Field<&Button::interactable>("interactable")
      .Field<&Button::onClick>("onClick")
      .Field<&Button::disabledTint>("disabledTint")
      .Field<&Button::clickSound>("clickSound")
      .Op<&Button::Click>("Click");
}

}  // namespace platform
