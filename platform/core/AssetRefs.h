#pragma once
#include <string>

namespace platform {

/// A template (prefab) named in content; copies are made with Instantiate.
struct TemplateRef {
  std::string name;
  explicit operator bool() const { return !name.empty(); }
};

/// An audio clip named in content (content/sounds/<name>.wav).
struct AudioClipRef {
  std::string name;
  explicit operator bool() const { return !name.empty(); }
};

/// A model named in content by its path below the content folder ("models/player.glb").
struct ModelRef {
  std::string path;
  explicit operator bool() const { return !path.empty(); }
};

/// A texture named in content (content/textures/<name>.png).
struct TextureRef {
  std::string name;
  explicit operator bool() const { return !name.empty(); }
};

}  // namespace platform
