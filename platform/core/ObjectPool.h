#pragma once
// Copies of templates kept for reuse. A shot's muzzle flash, tracer or impact is copied from its
// template many times a second; instead of building each copy from the template's text and freeing
// it again, the world gives a destroyed copy back to its template's pool and takes it out again for
// the next copy: its components are reset to a fresh copy's values, it gets new handles (old
// references to it read none), and it wakes exactly as a fresh copy does. A template is reusable when
// it is one object without children whose component types all declare themselves reusable and whose
// fields refer to no object; any other template is built fresh each time.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/math/MathUtil.h"

namespace platform {

class GameObject;
class World;

/// How many copies of an object that lives `lifeTime` seconds exist at once when one is made every
/// `interval` seconds (a shot's flash or shell): at least 1, at most 64. What a shooter reserves.
std::size_t CopiesAtOnce(float lifeTime, float interval);

class ObjectPool {
 public:
  explicit ObjectPool(World& world);
  ~ObjectPool();
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  /// A copy of the template (`doc`, named `name`) at this pose in the active scene, taken from its pool
  /// and woken; nullptr when the template is not reusable (the caller then builds a fresh copy).
  GameObject* Take(const std::string& name, const nlohmann::json& doc, Vec3 position, Quat rotation);
  /// Keeps `count` more copies of the template ready for this scene than are in use now, so that the
  /// frames that follow take copies without making any. Nothing for a template that is not reusable.
  void Reserve(const std::string& name, const nlohmann::json& doc, std::size_t count);
  /// Called by the world for a destroyed copy that came from a pool (its callbacks have run and its
  /// slots are free): kept for reuse when it is still the template's shape (no children, the same
  /// components), otherwise left to be freed.
  void GiveBack(std::unique_ptr<GameObject>& object);
  /// A new scene: reservations start again from nothing (the copies already made stay ready).
  void NewScene();
  /// Forgets every template and frees the copies kept (the content changed).
  void Clear();

  /// Copies of the template ready to be taken, and copies made in all (tests and benchmarks).
  std::size_t Ready(std::string_view name) const;
  std::size_t Made(std::string_view name) const;

 private:
  struct Entry {
    std::int32_t index = 0;                  // its place in entries_, which copies in use carry
    const nlohmann::json* doc = nullptr;     // the template text the prototype was built from
    std::unique_ptr<GameObject> prototype;   // a fresh copy that never woke; null: not reusable
    std::vector<std::unique_ptr<GameObject>> ready;
    std::size_t live = 0;    // copies taken and not yet destroyed
    std::size_t wanted = 0;  // copies reserved for this scene
    std::size_t made = 0;
    std::size_t room = 0;  // copies the world's lists have room for
    bool roomComplete = false;
  };
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  Entry* EntryFor(const std::string& name, const nlohmann::json& doc);
  void BuildPrototype(Entry& entry, const std::string& name);
  std::unique_ptr<GameObject> NewCopy(Entry& entry);
  void Refill(Entry& entry);
  void MakeRoom(Entry& entry);
  const Entry* Find(std::string_view name) const;

  World& world_;
  std::unordered_map<std::string, std::int32_t, NameHash, std::equal_to<>> byName_;
  std::vector<std::unique_ptr<Entry>> entries_;
};

}  // namespace platform
