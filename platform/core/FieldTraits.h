/*
 * Maps each C++ field type to the code that loads it from JSON, writes it back and, for
 * references, finds the object behind it. A FieldTraits specialisation holds the typed code, and
 * OpsOf wraps it in a FieldOps table that works on void pointers, so callers can handle a field
 * without knowing its type. RecordBuilder joins the two: a type's Describe names its members, and
 * each becomes a FieldInfo with an address function and a pointer to its table. A load returns
 * nothing on success, or a FieldError whose path grows as it passes up through arrays.
 */
#pragma once
// How each C++ field type is read from content, shown to scripts and followed to an object.
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/AssetRefs.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/LoadContext.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/MathUtil.h"

namespace platform {

// Declared without a body, so using a field type that has no specialisation fails at compile time.
// To support a new type, add a specialisation with kName, Load and ToJson.
template <class T>
struct FieldTraits;

template <class T>
class RecordBuilder;

namespace detail {
std::string JsonKind(const nlohmann::json& j);
std::optional<FieldError> Expected(const char* what, const nlohmann::json& j);
std::optional<FieldError> LoadFloats(float* out, int count, const nlohmann::json& j);
std::optional<FieldError> LoadRecordFields(void* base, const RecordInfo& info, const nlohmann::json& j,
                                           LoadContext& ctx);
nlohmann::json RecordToJson(const void* base, const RecordInfo& info);
GameObject* ResolveComponentOwner(const nlohmann::json& j, LoadContext& ctx, const TypeInfo* type,
                                  std::optional<FieldError>& error, Component** component);
}  // namespace detail

template <class T>
const FieldOps& OpsOf();

// A record is any type with a static Describe that accepts its builder. Components are kept out
// even if they have one, so a component can't be stored by value as a nested field.
template <class T>
concept Record = requires(RecordBuilder<T>& b) { T::Describe(b); } && !std::is_base_of_v<Component, T>;

template <>
struct FieldTraits<bool> {
  static constexpr const char* kName = "bool";
  static std::optional<FieldError> Load(bool& v, const nlohmann::json& j, LoadContext&) {
    // Only JSON true and false pass; 0, 1 and "true" are refused rather than converted.
    if (!j.is_boolean()) return detail::Expected("true or false", j);
    v = j.get<bool>();
    return std::nullopt;
  }
  static nlohmann::json ToJson(const bool& v) { return v; }
};

template <>
struct FieldTraits<int> {
  static constexpr const char* kName = "int";
  static std::optional<FieldError> Load(int& v, const nlohmann::json& j, LoadContext&) {
    // Positive numbers arrive unsigned, and one past the signed 64-bit range must not wrap round.
    if (j.is_number_unsigned()) {
      // The comparison is done in 64 unsigned bits, before any narrowing. 2147483647 is accepted
      // and 2147483648 is refused; 18446744073709551615 is refused too, where a signed read would
      // have turned it into -1.
      if (j.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
        return FieldError{"", "integer out of the 32-bit range"};
      v = static_cast<int>(j.get<std::uint64_t>());
      return std::nullopt;
    }
    // Signed values, in practice the negative ones, get here. A number written with a fraction or
    // exponent, such as 3.0, is a float to the parser and falls through to the error below.
    if (j.is_number_integer()) {
      const auto wide = j.get<long long>();
      if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
        return FieldError{"", "integer out of the 32-bit range"};
      v = static_cast<int>(wide);
      return std::nullopt;
    }
    return detail::Expected("an integer", j);
  }
  static nlohmann::json ToJson(const int& v) { return v; }
};

template <>
struct FieldTraits<float> {
  static constexpr const char* kName = "float";
  static std::optional<FieldError> Load(float& v, const nlohmann::json& j, LoadContext&) {
    if (!j.is_number()) return detail::Expected("a number", j);
    const double d = j.get<double>();
    // The range is tested as a double, because converting a value beyond float's range is
    // undefined. 1e39 is refused, while 0.1 passes and is rounded to the nearest float.
    if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max())
      return FieldError{"", "number out of range"};
    v = static_cast<float>(d);
    return std::nullopt;
  }
  static nlohmann::json ToJson(const float& v) { return v; }
};

template <>
struct FieldTraits<std::string> {
  static constexpr const char* kName = "string";
  static std::optional<FieldError> Load(std::string& v, const nlohmann::json& j, LoadContext&) {
    if (!j.is_string()) return detail::Expected("a string", j);
    v = j.get<std::string>();
    return std::nullopt;
  }
  static nlohmann::json ToJson(const std::string& v) { return v; }
};

template <>
struct FieldTraits<Vec2> {
  static constexpr const char* kName = "vector2 [x, y]";
  static std::optional<FieldError> Load(Vec2& v, const nlohmann::json& j, LoadContext&) {
    // Passes the address of the first component and a count, so x and y must lie next to each
    // other in memory. Vec3 and Vec4 rely on the same layout.
    return detail::LoadFloats(&v.x, 2, j);
  }
  static nlohmann::json ToJson(const Vec2& v) { return nlohmann::json::array({v.x, v.y}); }
};

template <>
struct FieldTraits<Vec3> {
  static constexpr const char* kName = "vector3 [x, y, z]";
  static std::optional<FieldError> Load(Vec3& v, const nlohmann::json& j, LoadContext&) {
    return detail::LoadFloats(&v.x, 3, j);
  }
  static nlohmann::json ToJson(const Vec3& v) { return nlohmann::json::array({v.x, v.y, v.z}); }
};

template <>
struct FieldTraits<Vec4> {
  // Red, green, blue and alpha go into x, y, z and w in that order.
  static constexpr const char* kName = "colour [r, g, b, a]";
  static std::optional<FieldError> Load(Vec4& v, const nlohmann::json& j, LoadContext&) {
    return detail::LoadFloats(&v.x, 4, j);
  }
  static nlohmann::json ToJson(const Vec4& v) { return nlohmann::json::array({v.x, v.y, v.z, v.w}); }
};

template <>
struct FieldTraits<Quat> {
  static constexpr const char* kName = "rotation [x, y, z] in degrees";
  static std::optional<FieldError> Load(Quat& v, const nlohmann::json& j, LoadContext&) {
    // The angles are read into a temporary first, so a failed load leaves the rotation as it was.
    // Only the quaternion is kept; ToJson works angles out from it again, and they may differ from
    // the ones written while meaning the same rotation.
    Vec3 e{0.0f};
    if (auto err = detail::LoadFloats(&e.x, 3, j)) return err;
    v = Euler(e);
    return std::nullopt;
  }
  static nlohmann::json ToJson(const Quat& v) {
    const Vec3 e = EulerAngles(v);
    return nlohmann::json::array({e.x, e.y, e.z});
  }
};

template <>
struct FieldTraits<ObjectRef> {
  static constexpr const char* kName = "object id";
  static std::optional<FieldError> Load(ObjectRef& v, const nlohmann::json& j, LoadContext& ctx) {
    // Null is a valid value that clears the reference; it is not treated as a missing object.
    if (j.is_null()) {
      v = ObjectRef{};
      return std::nullopt;
    }
    if (!j.is_string()) return detail::Expected("an object id (string) or null", j);
    GameObject* target = ctx.ResolveObject(j.get<std::string>());
    if (target == nullptr)
      return FieldError{"", "no object with id \"" + j.get<std::string>() + "\" in this file"};
    v = ObjectRef{target};
    return std::nullopt;
  }
  static nlohmann::json ToJson(const ObjectRef& v) {
    GameObject* o = v.Get();
    return o ? nlohmann::json(o->Name()) : nlohmann::json(nullptr);
  }
  // Having this function is what makes the type satisfy FollowsObject, so OpsOf fills in the
  // object entry of its table.
  static GameObject* Object(const ObjectRef& v) { return v.Get(); }
};

template <class C>
struct FieldTraits<Ref<C>> {
  static constexpr const char* kName = "object id (with the component)";
  static std::optional<FieldError> Load(Ref<C>& v, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) {
      v = Ref<C>{};
      return std::nullopt;
    }
    std::optional<FieldError> error;
    Component* component = nullptr;
    // The lookup is given C's type info and hands the component back through the last argument.
    // The error must be checked before component is used, since it starts out null.
    detail::ResolveComponentOwner(j, ctx, TypeTag<C>::info, error, &component);
    if (error) return error;
    // The downcast is unchecked at run time and relies on the lookup having matched C's type.
    v = Ref<C>{static_cast<C*>(component)};
    return std::nullopt;
  }
  static nlohmann::json ToJson(const Ref<C>& v) {
    C* c = v.Get();
    return c ? nlohmann::json(c->gameObject().Name()) : nlohmann::json(nullptr);
  }
  // Follows a component reference to the object that carries it, so both kinds of reference lead
  // to a GameObject.
  static GameObject* Object(const Ref<C>& v) {
    C* c = v.Get();
    return c ? &c->gameObject() : nullptr;
  }
};

template <>
struct FieldTraits<TemplateRef> {
  static constexpr const char* kName = "template name";
  static std::optional<FieldError> Load(TemplateRef& v, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) {
      v = TemplateRef{};
      return std::nullopt;
    }
    if (!j.is_string()) return detail::Expected("a template name (string) or null", j);
    // The name is stored before it is checked, so after an error the field holds the unknown name.
    // The clip, texture and model references below work the same way.
    v.name = j.get<std::string>();
    if (!ctx.TemplateExists(v.name)) return FieldError{"", "no template named \"" + v.name + "\""};
    return std::nullopt;
  }
  static nlohmann::json ToJson(const TemplateRef& v) { return v.name; }
};

template <>
struct FieldTraits<AudioClipRef> {
  static constexpr const char* kName = "clip name";
  static std::optional<FieldError> Load(AudioClipRef& v, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) {
      v = AudioClipRef{};
      return std::nullopt;
    }
    if (!j.is_string()) return detail::Expected("a clip name (string) or null", j);
    v.name = j.get<std::string>();
    if (!ctx.ClipExists(v.name)) return FieldError{"", "no clip named \"" + v.name + "\" in content/sounds"};
    return std::nullopt;
  }
  static nlohmann::json ToJson(const AudioClipRef& v) { return v.name; }
};

template <>
struct FieldTraits<TextureRef> {
  static constexpr const char* kName = "texture name";
  static std::optional<FieldError> Load(TextureRef& v, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) {
      v = TextureRef{};
      return std::nullopt;
    }
    if (!j.is_string()) return detail::Expected("a texture name (string) or null", j);
    v.name = j.get<std::string>();
    if (!ctx.TextureExists(v.name))
      return FieldError{"", "no texture named \"" + v.name + "\" in content/textures"};
    return std::nullopt;
  }
  static nlohmann::json ToJson(const TextureRef& v) { return v.name; }
};

template <>
struct FieldTraits<ModelRef> {
  static constexpr const char* kName = "model path";
  static std::optional<FieldError> Load(ModelRef& v, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) {
      v = ModelRef{};
      return std::nullopt;
    }
    if (!j.is_string()) return detail::Expected("a model path (string, \"models/NAME.glb\") or null", j);
    // Unlike the names of templates, clips and textures, this is a path with folder and extension,
    // matching the keys ContentLibrary stores models under.
    v.path = j.get<std::string>();
    if (!ctx.ModelExists(v.path)) return FieldError{"", "no model \"" + v.path + "\" in content/models"};
    return std::nullopt;
  }
  static nlohmann::json ToJson(const ModelRef& v) { return v.path; }
};

template <class E>
  requires std::is_enum_v<E>
struct FieldTraits<E> {
  static constexpr const char* kName = "int (enumeration value)";
  static std::optional<FieldError> Load(E& v, const nlohmann::json& j, LoadContext& ctx) {
    int raw = 0;
    // Goes through the int loader, so content gives the enumerator's number, not its name, and
    // gets the same 32-bit range check.
    if (auto err = FieldTraits<int>::Load(raw, j, ctx)) return err;
    v = static_cast<E>(raw);
    return std::nullopt;
  }
  static nlohmann::json ToJson(const E& v) { return static_cast<int>(v); }
};

template <class E>
struct FieldTraits<std::vector<E>> {
  static constexpr const char* kName = "array";
  static std::optional<FieldError> Load(std::vector<E>& v, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_array()) return detail::Expected("an array", j);
    // Clearing before resizing gives each element a freshly built value; resizing alone would let
    // old contents show through in elements that load only in part.
    v.clear();
    v.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      if (auto err = FieldTraits<E>::Load(v[i], j[i], ctx)) {
        // Each level puts its own index in front of the path from below. For [[1], [2, 3, "x"]] in
        // an array of arrays of int, the inner array reports "/2" and the outer one makes it
        // "/1/2". Loading stops at the first bad element, with the earlier ones already filled in.
        err->path = "/" + std::to_string(i) + err->path;
        return err;
      }
    }
    return std::nullopt;
  }
  static nlohmann::json ToJson(const std::vector<E>& v) {
    nlohmann::json out = nlohmann::json::array();
    for (const E& e : v) out.push_back(FieldTraits<E>::ToJson(e));
    return out;
  }
};

template <Record R>
struct FieldTraits<R> {
  static constexpr const char* kName = "record";
  static const RecordInfo& Info() {
    // Describe runs once, on the first call, and the result lives until the program ends, so
    // pointers to it can be kept. The builder holds a reference to i and must not be used after
    // the lambda returns.
    static const RecordInfo info = [] {
      RecordInfo i;
      RecordBuilder<R> b(i);
      R::Describe(b);
      return i;
    }();
    return info;
  }
  static std::optional<FieldError> Load(R& v, const nlohmann::json& j, LoadContext& ctx) {
    return detail::LoadRecordFields(&v, Info(), j, ctx);
  }
  static nlohmann::json ToJson(const R& v) { return detail::RecordToJson(&v, Info()); }
};

// Detects an Object function in the traits, so a new reference type takes part just by defining
// one.
template <class T>
concept FollowsObject = requires(const T& v) { FieldTraits<T>::Object(v); };

template <class T>
struct IsVector : std::false_type {};
template <class E>
struct IsVector<std::vector<E>> : std::true_type {
  using Element = E;
};

/// The shared FieldOps of a C++ field type.
template <class T>
const FieldOps& OpsOf() {
  // One table per type, built on first use and never moved, so FieldInfo and the element entry can
  // hold its address.
  static const FieldOps ops = [] {
    FieldOps o;
    if constexpr (IsVector<T>::value) {
      using E = typename IsVector<T>::Element;
      // Built from the element's own name, so a vector of vectors of int reads "array of array of
      // int".
      o.typeName = std::string("array of ") + OpsOf<E>().typeName;
      o.size = [](const void* f) { return static_cast<const T*>(f)->size(); };
      // There is no bounds check; the caller must keep i below what size returns.
      o.at = [](const void* f, std::size_t i) -> const void* { return &(*static_cast<const T*>(f))[i]; };
      o.element = &OpsOf<E>();
    } else {
      o.typeName = FieldTraits<T>::kName;
    }
    // The pointer carries no type, so the caller must pass the address of a real T. The same goes
    // for the other functions in the table.
    o.load = [](void* f, const nlohmann::json& j, LoadContext& ctx) {
      return FieldTraits<T>::Load(*static_cast<T*>(f), j, ctx);
    };
    o.toJson = [](const void* f) { return FieldTraits<T>::ToJson(*static_cast<const T*>(f)); };
    if constexpr (Record<T>) o.record = &FieldTraits<T>::Info();
    if constexpr (FollowsObject<T>) {
      o.object = [](const void* f) { return FieldTraits<T>::Object(*static_cast<const T*>(f)); };
    }
    return o;
  }();
  return ops;
}

/// Collects the fields of a record or a component type.
template <class T>
class RecordBuilder {
 public:
  explicit RecordBuilder(RecordInfo& info) : info_(info) {}
  /// Declares a field by its member pointer; `name` is the name content files and scripts use.
  template <auto Member>
  RecordBuilder& Field(std::string name) {
    using FieldType = std::remove_cvref_t<decltype(std::declval<T&>().*Member)>;
    // The address function has the member built into its type and captures nothing. Its base must
    // be the address of the T object itself, because a cast from void* can't adjust a pointer to
    // one of its base classes.
    info_.fields.push_back(FieldInfo{
        std::move(name), [](void* base) -> void* { return &(static_cast<T*>(base)->*Member); },
        &OpsOf<FieldType>()});
    return *this;
  }

 protected:
  // Only a reference: the RecordInfo belongs to the caller and must outlive the builder.
  RecordInfo& info_;
};

}  // namespace platform
