#pragma once
// The registry of component types by the game's own names. Every component class declares
//   static void Describe(TypeBuilder<T>& t);
// listing its fields, static fields and operations; Register<T>("Name") records it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/TypeInfo.h"

namespace platform {

namespace detail {

template <class A>
constexpr ParamKind ParamKindOf() {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, bool>) return ParamKind::Bool;
  else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) return ParamKind::Int;
  else if constexpr (std::is_floating_point_v<D>) return ParamKind::Float;
  else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) return ParamKind::String;
  else static_assert(sizeof(D) == 0, "operations take no argument, or one int, float, bool, enum or string");
}

// By value: an operation taking `const std::string&` binds to the returned string for the call.
template <class A>
std::remove_cvref_t<A> ArgAs(const OpArg& arg) {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, bool>) return std::get<int>(arg) != 0;
  else if constexpr (std::is_enum_v<D>) return static_cast<D>(std::get<int>(arg));
  else if constexpr (std::is_integral_v<D>) return static_cast<D>(std::get<int>(arg));
  else if constexpr (std::is_floating_point_v<D>) return static_cast<D>(std::get<float>(arg));
  else return D(std::get<std::string>(arg));
}

template <class M>
struct MethodTraits;
template <class C, class R>
struct MethodTraits<R (C::*)()> {
  static constexpr bool kHasArg = false;
  using Arg = void;
};
template <class C, class R, class A>
struct MethodTraits<R (C::*)(A)> {
  static constexpr bool kHasArg = true;
  using Arg = A;
};

}  // namespace detail

/// Collects a component type's fields, operations, static fields and base type.
template <class T>
class TypeBuilder : public RecordBuilder<T> {
 public:
  explicit TypeBuilder(TypeInfo& info) : RecordBuilder<T>(info), type_(info) {}

  /// Declares a field by its member pointer; `name` is the name content files and scripts use.
  template <auto Member>
  TypeBuilder& Field(std::string name) {
    RecordBuilder<T>::template Field<Member>(std::move(name));
    return *this;
  }

  /// Declares an operation callable by name (controls, delayed calls, scripts).
  template <auto Method>
  TypeBuilder& Op(std::string name) {
    using Traits = detail::MethodTraits<decltype(Method)>;
    OperationInfo op;
    op.name = std::move(name);
    if constexpr (Traits::kHasArg) {
      using A = typename Traits::Arg;
      op.param = detail::ParamKindOf<A>();
      op.call = [](Component* c, const OpArg& arg) { (static_cast<T*>(c)->*Method)(detail::ArgAs<A>(arg)); };
    } else {
      op.param = ParamKind::None;
      op.call = [](Component* c, const OpArg&) { (static_cast<T*>(c)->*Method)(); };
    }
    type_.operations.push_back(std::move(op));
    return *this;
  }

  /// Declares a static (process-lifetime) field that scripts may read as Type.field.
  template <auto Address>
  TypeBuilder& Static(std::string name) {
    using FieldType = std::remove_cvref_t<decltype(*Address)>;
    type_.staticFields.push_back(
        StaticFieldInfo{std::move(name), []() -> void* { return Address; }, &OpsOf<FieldType>()});
    return *this;
  }

  /// Declares the check of loaded values: `Check(const T&)` returns the first problem, else nothing.
  template <std::optional<FieldError> (*Check)(const T&)>
  TypeBuilder& Checked() {
    type_.check = [](const Component* c) { return Check(*static_cast<const T*>(c)); };
    return *this;
  }

  /// Lets copies of templates reuse components of this type from a pool instead of making new ones:
  /// a reused one is copy-assigned from a fresh one that never woke. Only for types whose members are
  /// all values (numbers, names, handles, containers of them) and that give back in OnDisable or
  /// OnDestroy whatever they hold elsewhere. Not inherited: each type declares it for itself.
  TypeBuilder& Reusable() {
    static_assert(std::is_copy_assignable_v<T>, "a reusable component copies its members by value");
    type_.reuse = [](Component* to, const Component* from) { *static_cast<T*>(to) = *static_cast<const T*>(from); };
    return *this;
  }

  /// Inherits the fields and operations of a registered base component type.
  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    const TypeInfo* base = TypeTag<B>::info;
    if (base == nullptr) return *this;  // the registry reports unregistered bases
    type_.bases.push_back(base);
    for (const TypeInfo* b : base->bases) type_.bases.push_back(b);
    for (const FieldInfo& f : base->fields) type_.fields.push_back(f);
    for (const OperationInfo& o : base->operations) type_.operations.push_back(o);
    if (type_.check == nullptr) type_.check = base->check;
    return *this;
  }

 private:
  TypeInfo& type_;
};

class TypeRegistry {
 public:
  /// The registry of this process.
  static TypeRegistry& Global();

  /// Registers T under `name`; T::Describe(TypeBuilder<T>&) lists its fields and operations.
  template <class T>
  const TypeInfo& Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    if (const TypeInfo* existing = Find(name)) return *existing;  // registering twice is harmless
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->id = static_cast<std::uint32_t>(types_.size()) + 1;
    info->create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    if constexpr (requires(TypeBuilder<T>& b) { T::Describe(b); }) {
      TypeBuilder<T> builder(*info);
      T::Describe(builder);
    }
    if constexpr (requires { T::ResetStatics(); }) info->resetStatics = [] { T::ResetStatics(); };
    FillCallbacks<T>(info->callbacks);
    TypeTag<T>::info = info.get();
    return Add(std::move(info));
  }

  const TypeInfo* Find(std::string_view name) const;
  const std::vector<std::unique_ptr<TypeInfo>>& Types() const { return types_; }
  /// Calls every registered type's ResetStatics (a fresh run of the app in one process: tests).
  void ResetAllStatics() const;

 private:
  template <class T>
  static void FillCallbacks(Callbacks& cb) {
    if constexpr (requires(T& t) { t.Awake(); }) cb.awake = [](Component* c) { static_cast<T*>(c)->Awake(); };
    if constexpr (requires(T& t) { t.OnEnable(); }) cb.onEnable = [](Component* c) { static_cast<T*>(c)->OnEnable(); };
    if constexpr (requires(T& t) { t.Start(); }) cb.start = [](Component* c) { static_cast<T*>(c)->Start(); };
    // The runs loop by index and read the size each time: a callback may enable more of the same type.
    if constexpr (requires(T& t) { t.Update(); }) {
      cb.update = [](Component* c) { static_cast<T*>(c)->Update(); };
      cb.updateRun = [](std::vector<Component*>& entries) {
        for (std::size_t i = 0; i < entries.size(); ++i)
          if (Component* c = entries[i]) static_cast<T*>(c)->Update();
      };
    }
    if constexpr (requires(T& t) { t.LateUpdate(); }) {
      cb.lateUpdate = [](Component* c) { static_cast<T*>(c)->LateUpdate(); };
      cb.lateUpdateRun = [](std::vector<Component*>& entries) {
        for (std::size_t i = 0; i < entries.size(); ++i)
          if (Component* c = entries[i]) static_cast<T*>(c)->LateUpdate();
      };
    }
    if constexpr (requires(T& t) { t.FixedUpdate(); }) {
      cb.fixedUpdate = [](Component* c) { static_cast<T*>(c)->FixedUpdate(); };
      cb.fixedUpdateRun = [](std::vector<Component*>& entries) {
        for (std::size_t i = 0; i < entries.size(); ++i)
          if (Component* c = entries[i]) static_cast<T*>(c)->FixedUpdate();
      };
    }
    if constexpr (requires(T& t) { t.OnGUI(); }) {
      cb.onGUI = [](Component* c) { static_cast<T*>(c)->OnGUI(); };
      cb.onGUIRun = [](std::vector<Component*>& entries) {
        for (std::size_t i = 0; i < entries.size(); ++i)
          if (Component* c = entries[i]) static_cast<T*>(c)->OnGUI();
      };
    }
    if constexpr (requires(T& t) { t.OnDisable(); })
      cb.onDisable = [](Component* c) { static_cast<T*>(c)->OnDisable(); };
    if constexpr (requires(T& t) { t.OnDestroy(); })
      cb.onDestroy = [](Component* c) { static_cast<T*>(c)->OnDestroy(); };
    if constexpr (requires(T& t, const Collision& k) { t.OnCollisionEnter(k); })
      cb.collisionEnter = [](Component* c, const Collision& k) { static_cast<T*>(c)->OnCollisionEnter(k); };
    if constexpr (requires(T& t, const Collision& k) { t.OnCollisionExit(k); })
      cb.collisionExit = [](Component* c, const Collision& k) { static_cast<T*>(c)->OnCollisionExit(k); };
    if constexpr (requires(T& t, Collider& k) { t.OnTriggerEnter(k); })
      cb.triggerEnter = [](Component* c, Collider& k) { static_cast<T*>(c)->OnTriggerEnter(k); };
    if constexpr (requires(T& t, Collider& k) { t.OnTriggerExit(k); })
      cb.triggerExit = [](Component* c, Collider& k) { static_cast<T*>(c)->OnTriggerExit(k); };
  }

  const TypeInfo& Add(std::unique_ptr<TypeInfo> info);

  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::map<std::string, const TypeInfo*, std::less<>> byName_;
};

}  // namespace platform
