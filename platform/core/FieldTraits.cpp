/*
 * Does the part of loading and showing fields that does not depend on the C++ type, so the
 * templates in the header can stay thin. Each loader returns nothing on success or the first error
 * it meets, with a path relative to the value it was given. Callers put their own step in front as
 * the error travels outwards.
 */
#include "platform/core/FieldTraits.h"

#include "platform/core/Component.h"

namespace platform::detail {

// The article is part of the text so that it fits straight after "found" in a message.
std::string JsonKind(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return "an integer";
    case nlohmann::json::value_t::number_float: return "a number";
    case nlohmann::json::value_t::string: return "a string";
    case nlohmann::json::value_t::array: return "an array";
    case nlohmann::json::value_t::object: return "an object";
    default: return "an unreadable value";
  }
}

std::optional<FieldError> Expected(const char* what, const nlohmann::json& j) {
  return FieldError{"", std::string("expected ") + what + ", found " + JsonKind(j)};
}

// Elements are written as they pass, so [1, "x", 3] stores the 1 and then fails at "/1".
std::optional<FieldError> LoadFloats(float* out, int count, const nlohmann::json& j) {
  if (!j.is_array() || j.size() != static_cast<std::size_t>(count))
    return FieldError{"", "expected an array of " + std::to_string(count) + " numbers, found " +
                              (j.is_array() ? "an array of " + std::to_string(j.size()) : JsonKind(j))};
  for (int i = 0; i < count; ++i) {
    const auto& e = j[static_cast<std::size_t>(i)];
    if (!e.is_number()) return FieldError{"/" + std::to_string(i), "expected a number, found " + JsonKind(e)};
    const double d = e.get<double>();
    // The limit lies a little below the largest float, about 3.4e38, so the cast cannot overflow.
    if (!std::isfinite(d) || std::abs(d) > 3.0e38) return FieldError{"/" + std::to_string(i), "number out of range"};
    out[i] = static_cast<float>(d);
  }
  return std::nullopt;
}

std::optional<FieldError> LoadRecordFields(void* base, const RecordInfo& info, const nlohmann::json& j,
                                           LoadContext& ctx) {
  if (!j.is_object()) return Expected("an object with the record's fields", j);
  // Only keys present in the content are touched; other fields keep the values they had.
  for (auto it = j.begin(); it != j.end(); ++it) {
    const FieldInfo* f = info.FindField(it.key());
    // Refused so that a misspelt key does not quietly leave a field at its old value.
    if (f == nullptr) return FieldError{"/" + it.key(), "unknown field \"" + it.key() + "\" of " + info.name};
    if (auto err = f->ops->load(f->address(base), it.value(), ctx)) {
      // Paths grow from the inside out: "/speed" becomes "/2/speed" in an array and
      // "/waves/2/speed" in the record around it.
      err->path = "/" + it.key() + err->path;
      return err;
    }
  }
  return std::nullopt;
}

nlohmann::json RecordToJson(const void* base, const RecordInfo& info) {
  nlohmann::json out = nlohmann::json::object();
  for (const FieldInfo& f : info.fields) out[f.name] = f.ops->toJson(f.address(const_cast<void*>(base)));
  return out;
}

// `component` is written only on success. A null value counts as an error here, so callers that
// allow null handle it first.
GameObject* ResolveComponentOwner(const nlohmann::json& j, LoadContext& ctx, const TypeInfo* type,
                                  std::optional<FieldError>& error, Component** component) {
  if (!j.is_string()) {
    error = Expected("an object id (string) or null", j);
    return nullptr;
  }
  const std::string id = j.get<std::string>();
  GameObject* target = ctx.ResolveObject(id);
  if (target == nullptr) {
    error = FieldError{"", "no object with id \"" + id + "\" in this file"};
    return nullptr;
  }
  if (type == nullptr) {
    error = FieldError{"", "the referenced component type is not registered"};
    return nullptr;
  }
  Component* c = target->GetComponent(*type);
  if (c == nullptr) {
    error = FieldError{"", "object \"" + id + "\" has no " + type->name + " component"};
    return nullptr;
  }
  *component = c;
  return target;
}

}  // namespace platform::detail
