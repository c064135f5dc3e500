#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/math/MathUtil.h"

namespace platform {

class ContentLibrary;
class GameObject;
class World;

/// Builds objects from scene and template files:
///   scene:    { "objects": [ OBJECT, ... ] }
///   template: { "object": OBJECT }
///   OBJECT:   { "id", "name", "tag", "layer", "active", "position", "rotation" (Euler degrees), "scale",
///               "components": [ { "type": NAME, "enabled": BOOL, FIELD: VALUE, ... } ], "children": [ OBJECT ] }
///   copy:     { "template": NAME, "id", "name", "tag", "layer", "active", "position", "rotation", "scale",
///               "components", "children" }: the template's object with these set over it (see CreateCopy)
/// References between objects use the "id" of an object in the same file.
class SceneLoader {
 public:
  /// Adds the scene's objects to the world's active scene and wakes them; problems go to `errors`
  /// as "LABEL: PLACE: what is wrong". Returns false when there was any problem.
  static bool InstantiateScene(World& world, const ContentLibrary& content, const std::string& label,
                               const nlohmann::json& doc, std::vector<std::string>* errors);
  /// Copies a template into the active scene with its root at this pose.
  static GameObject* InstantiateTemplate(World& world, const ContentLibrary& content, const std::string& name,
                                         const nlohmann::json& doc, Vec3 position, Quat rotation);
  /// Builds a template where it stands (in an inert world, for checking); problems go to `errors`
  /// with the template's own places ("/object/..."). Returns false when there was any problem.
  /// Builds a template's object into the active scene without waking it: its active flags are set, but
  /// no component has had a callback. Problems go to `errors`; nullptr when there is no object at all.
  static GameObject* BuildDormant(World& world, const ContentLibrary& content, const std::string& name,
                                  const nlohmann::json& doc, std::vector<std::string>* errors);
  static bool CheckTemplate(World& world, const ContentLibrary& content, const std::string& label,
                            const nlohmann::json& doc, std::vector<std::string>* errors);

 private:
  static GameObject* BuildTemplate(World& world, const ContentLibrary& content, const std::string& label,
                                   const nlohmann::json& doc, std::vector<std::string>* errors,
                                   const Vec3* position, const Quat* rotation, bool wake = true);
};

}  // namespace platform
