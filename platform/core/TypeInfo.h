#pragma once
// What the engine knows of a component type: its game name, fields, operations by name and the
// callbacks it defines. One declaration per type (a static Describe function) fills all of it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/OpArg.h"

namespace platform {

class Component;
class GameObject;
class Collider;
struct Collision;
class LoadContext;

/// A problem with one field's value in a content file: where inside the value, and what is wrong.
struct FieldError {
  std::string path;     // JSON pointer below the field ("" for the field itself, "/3" for an element)
  std::string message;  // what is wrong and how to fix it
};

/// How to read, show and follow one kind of field value; shared by every field of that C++ type.
struct FieldOps {
  std::string typeName;  // as content authors see it: "int", "float", "object", "array of float", ...
  std::optional<FieldError> (*load)(void* field, const nlohmann::json& value, LoadContext& ctx) = nullptr;
  nlohmann::json (*toJson)(const void* field) = nullptr;  // the value as scripts compare it
  GameObject* (*object)(const void* field) = nullptr;     // the object a reference points to
  std::size_t (*size)(const void* field) = nullptr;       // element count of an array, else 0
  const void* (*at)(const void* field, std::size_t index) = nullptr;
  const FieldOps* element = nullptr;                      // element kind of an array
  const struct RecordInfo* record = nullptr;              // fields of a record value
};

struct FieldInfo {
  std::string name;
  void* (*address)(void* base) = nullptr;  // the field inside a component or record
  const FieldOps* ops = nullptr;
};

struct StaticFieldInfo {
  std::string name;
  void* (*address)() = nullptr;
  const FieldOps* ops = nullptr;
};

struct OperationInfo {
  std::string name;
  ParamKind param = ParamKind::None;
  void (*call)(Component* target, const OpArg& arg) = nullptr;  // arg already converted to `param`
};

/// A loop over one type's entries of a frame list, calling the callback directly (null entries skipped).
using CallbackRun = void (*)(std::vector<Component*>& entries);

/// Engine callbacks a type defines; a null entry is never called.
struct Callbacks {
  void (*awake)(Component*) = nullptr;
  void (*onEnable)(Component*) = nullptr;
  void (*start)(Component*) = nullptr;
  void (*update)(Component*) = nullptr;
  void (*lateUpdate)(Component*) = nullptr;
  void (*fixedUpdate)(Component*) = nullptr;
  void (*onGUI)(Component*) = nullptr;
  void (*onDisable)(Component*) = nullptr;
  void (*onDestroy)(Component*) = nullptr;
  void (*collisionEnter)(Component*, const Collision&) = nullptr;
  void (*collisionExit)(Component*, const Collision&) = nullptr;
  void (*triggerEnter)(Component*, Collider&) = nullptr;
  void (*triggerExit)(Component*, Collider&) = nullptr;
  // The frame's lists run a type's components in one loop, so the call is direct, not one per component
  // through a pointer; set exactly when the matching callback above is.
  CallbackRun updateRun = nullptr;
  CallbackRun lateUpdateRun = nullptr;
  CallbackRun fixedUpdateRun = nullptr;
  CallbackRun onGUIRun = nullptr;
};

/// A plain serialisable record (settings grouped in one field) or the field part of a component type.
struct RecordInfo {
  std::string name;
  std::vector<FieldInfo> fields;
  const FieldInfo* FindField(std::string_view fieldName) const;
};

struct TypeInfo : RecordInfo {
  std::uint32_t id = 0;
  std::unique_ptr<Component> (*create)() = nullptr;
  /// Gives `to` every value of `from` (a fresh component of the same type that never woke), so that a
  /// pooled copy of a template is reused as if new; null for types that cannot be reused.
  void (*reuse)(Component* to, const Component* from) = nullptr;
  Callbacks callbacks;
  std::vector<OperationInfo> operations;
  std::vector<StaticFieldInfo> staticFields;
  std::vector<const TypeInfo*> bases;     // registered base types, nearest first
  void (*resetStatics)() = nullptr;       // puts process-lifetime statics back to their start values
  /// Values that load one by one but mean nothing together (a zero field of view, a far plane
  /// before the near one): the first such problem, at its field ("/fieldOfView"), else nothing.
  std::optional<FieldError> (*check)(const Component* c) = nullptr;
  const OperationInfo* FindOperation(std::string_view opName) const;
  const StaticFieldInfo* FindStaticField(std::string_view fieldName) const;
  /// True when this type is `other` or derives from it.
  bool IsA(const TypeInfo& other) const;
};

/// The registered type of a C++ component class (set when it is registered).
template <class T>
struct TypeTag {
  inline static const TypeInfo* info = nullptr;
};

template <class T>
const TypeInfo& TypeOf() {
  return *TypeTag<T>::info;
}

}  // namespace platform
