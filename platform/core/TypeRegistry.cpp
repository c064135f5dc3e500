/*
 * Keeps the component types by game name, answers lookups inside one type, and converts operation
 * arguments to the declared kind. Register builds a TypeInfo and passes it to Add, which owns it
 * from then on, while other code holds plain pointers to it. An unknown name gives null.
 * ConvertArg has to run before an operation's call, because ArgAs reads the variant as the exact
 * type and does not convert.
 */
#include "platform/core/TypeRegistry.h"

#include <cmath>

namespace platform {

const FieldInfo* RecordInfo::FindField(std::string_view fieldName) const {
  for (const FieldInfo& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view opName) const {
  for (const OperationInfo& o : operations)
    if (o.name == opName) return &o;
  return nullptr;
}

// The type's own static fields win over inherited ones, then the bases are asked, nearest first.
const StaticFieldInfo* TypeInfo::FindStaticField(std::string_view fieldName) const {
  for (const StaticFieldInfo& f : staticFields)
    if (f.name == fieldName) return &f;
  for (const TypeInfo* b : bases)
    if (const StaticFieldInfo* f = b->FindStaticField(fieldName)) return f;
  return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  if (this == &other) return true;
  // One flat pass is enough, since Base copies the bases of each base into this list too.
  for (const TypeInfo* b : bases)
    if (b == &other) return true;
  return false;
}

TypeRegistry& TypeRegistry::Global() {
  static TypeRegistry registry;
  return registry;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

// The map points at the TypeInfo itself, which stays put when types_ grows because the vector
// holds only unique_ptrs.
const TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
  const TypeInfo* raw = info.get();
  byName_.emplace(raw->name, raw);
  types_.push_back(std::move(info));
  return *raw;
}

void TypeRegistry::ResetAllStatics() const {
  for (const auto& t : types_)
    if (t->resetStatics) t->resetStatics();
}

// ---------------------------------------------------------------- operation arguments

bool ConvertArg(const OpArg& in, ParamKind kind, OpArg& out) {
  switch (kind) {
    case ParamKind::None:
      // `out` is cleared even when the result is false because an argument was given.
      out = std::monostate{};
      return std::holds_alternative<std::monostate>(in);
    case ParamKind::Int:
    case ParamKind::Bool:
      if (const int* i = std::get_if<int>(&in)) {
        out = *i;
        return true;
      }
      if (const float* f = std::get_if<float>(&in)) {
        // A float passes only if it is whole and fits an int: 3.0 becomes 3, 2.5 fails, NaN fails
        // the first test and infinity the second. The limit is the largest float below 2^31.
        if (std::floor(*f) != *f || std::abs(*f) > 2147483520.0f) return false;
        out = static_cast<int>(*f);
        return true;
      }
      if (kind == ParamKind::Bool)
        if (const std::string* s = std::get_if<std::string>(&in)) {
          if (*s == "true" || *s == "false") {
            out = *s == "true" ? 1 : 0;
            return true;
          }
        }
      return false;
    case ParamKind::Float:
      if (const float* f = std::get_if<float>(&in)) {
        out = *f;
        return true;
      }
      if (const int* i = std::get_if<int>(&in)) {
        out = static_cast<float>(*i);
        return true;
      }
      return false;
    case ParamKind::String:
      if (const std::string* s = std::get_if<std::string>(&in)) {
        out = *s;
        return true;
      }
      return false;
  }
  return false;
}

const char* ParamKindName(ParamKind kind) {
  switch (kind) {
    case ParamKind::None: return "no argument";
    case ParamKind::Int: return "an integer";
    case ParamKind::Float: return "a number";
    case ParamKind::Bool: return "true or false";
    case ParamKind::String: return "a string";
  }
  return "?";
}

std::string ArgToString(const OpArg& arg) {
  if (const int* i = std::get_if<int>(&arg)) return std::to_string(*i);
  if (const float* f = std::get_if<float>(&arg)) return std::to_string(*f);
  if (const std::string* s = std::get_if<std::string>(&arg)) return "\"" + *s + "\"";
  return "";
}

}  // namespace platform
