#pragma once
#include <string>

namespace platform {

class GameObject;

/// What a field loader may ask while a content file is being read: the objects of that file by id,
/// and whether a named template, clip or texture exists.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  /// The object with this id in the file being loaded, or nullptr.
  virtual GameObject* ResolveObject(const std::string& id) = 0;
  virtual bool TemplateExists(const std::string& name) const = 0;
  virtual bool ClipExists(const std::string& name) const = 0;
  virtual bool TextureExists(const std::string& name) const = 0;
  /// True when `path` ("models/x.glb") names a model that loaded.
  virtual bool ModelExists(const std::string& path) const = 0;
};

}  // namespace platform
