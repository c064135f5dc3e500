#pragma once
// The game's content files: scenes by build index, object templates, and the names of clips and
// textures that exist. Loading reads and parses every file; Validate builds each one in an inert
// world and reports every problem with the file and the place in it.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/ModelAsset.h"

namespace platform {

class ContentManifest;
class TypeRegistry;

class ContentLibrary {
 public:
  /// Reads dir/scenes/scenes.json (the build list), its scene files, dir/templates/*.json, the
  /// clip and texture names and the models in dir/models/*.glb (each checked as it loads). Problems
  /// are appended to `errors` as "FILE: PLACE: what is wrong". Templates, clips, textures and models
  /// are the ones `manifest` lists; this form lists the folder itself.
  static std::unique_ptr<ContentLibrary> Load(const std::filesystem::path& dir, std::vector<std::string>& errors);
  static std::unique_ptr<ContentLibrary> Load(const std::filesystem::path& dir, const ContentManifest& manifest,
                                              std::vector<std::string>& errors);

  /// Adds a scene at the next build index (tests build small libraries in memory).
  void AddScene(std::string label, nlohmann::json doc);
  void AddTemplate(std::string name, std::string label, nlohmann::json doc);
  void AddClipName(std::string name) { clips_.insert(std::move(name)); }
  void AddTextureName(std::string name) { textures_.insert(std::move(name)); }
  /// Adds a loaded model under `path` ("models/x.glb").
  void AddModel(std::string path, std::shared_ptr<const ModelAsset> model) { models_[std::move(path)] = std::move(model); }

  int SceneCount() const { return static_cast<int>(scenes_.size()); }
  const nlohmann::json* Scene(int buildIndex) const;
  const std::string& SceneFile(int buildIndex) const;
  const nlohmann::json* Template(const std::string& name) const;
  const std::string& TemplateFile(const std::string& name) const;
  bool HasTemplate(const std::string& name) const { return templates_.count(name) != 0; }
  bool HasClip(const std::string& name) const { return clips_.count(name) != 0; }
  bool HasTexture(const std::string& name) const { return textures_.count(name) != 0; }
  bool HasModel(const std::string& path) const { return models_.count(path) != 0; }
  /// The model at `path`, or nullptr. Models live as long as the library.
  const ModelAsset* Model(const std::string& path) const;
  /// A texture's width and height in pixels as its file gives them; nothing when unknown (no such
  /// texture, a file that is not a readable PNG, or a name added without a file).
  std::optional<std::pair<int, int>> TextureSize(const std::string& name) const {
    auto it = textureSizes_.find(name);
    return it == textureSizes_.end() ? std::nullopt : std::optional<std::pair<int, int>>(it->second);
  }
  void SetTextureSize(const std::string& name, int width, int height) { textureSizes_[name] = {width, height}; }
  const std::filesystem::path& Dir() const { return dir_; }

  /// Builds every scene and template in an inert world; returns every problem found.
  std::vector<std::string> Validate(const TypeRegistry& registry) const;

 private:
  struct Entry {
    std::string label;
    nlohmann::json doc;
  };
  std::filesystem::path dir_;
  std::vector<Entry> scenes_;
  std::map<std::string, Entry> templates_;
  std::set<std::string> clips_;
  std::set<std::string> textures_;
  std::map<std::string, std::shared_ptr<const ModelAsset>> models_;
  std::map<std::string, std::pair<int, int>> textureSizes_;
};

}  // namespace platform
