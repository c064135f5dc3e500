#include "platform/core/ContentLibrary.h"

#include <algorithm>

#include "platform/core/ContentFiles.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

namespace platform {

namespace {

std::string Relative(const std::filesystem::path& dir, const std::filesystem::path& file) {
  // Messages name files as a designer sees them: content/scenes/menu.json.
  std::error_code ec;
  const auto rel = std::filesystem::relative(file, dir.parent_path(), ec);
  return ec ? file.string() : rel.string();
}

bool ReadJson(const std::filesystem::path& file, const std::string& label, nlohmann::json& out,
              std::vector<std::string>& errors) {
  std::string text, why;
  if (!ContentFiles::Read(file.string(), text, &why)) {
    errors.push_back(label + ": cannot be read" + (why == "no such file" ? std::string() : " (it " + why + ")"));
    return false;
  }
  try {
    out = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    errors.push_back(label + ": not valid JSON: " + e.what());
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<ContentLibrary> ContentLibrary::Load(const std::filesystem::path& dir, std::vector<std::string>& errors) {
  return Load(dir, ContentManifest::OfFolder(dir.string()), errors);
}

std::unique_ptr<ContentLibrary> ContentLibrary::Load(const std::filesystem::path& dir, const ContentManifest& manifest,
                                                     std::vector<std::string>& errors) {
  auto lib = std::make_unique<ContentLibrary>();
  lib->dir_ = dir;
  const auto listFile = dir / "scenes" / "scenes.json";
  const std::string listLabel = Relative(dir, listFile);
  nlohmann::json list;
  if (ReadJson(listFile, listLabel, list, errors)) {
    const auto scenes = list.find("scenes");
    if (!list.is_object() || scenes == list.end() || !scenes->is_array()) {
      errors.push_back(listLabel + ": /scenes: expected an array of scene file names in build order");
    } else {
      for (std::size_t i = 0; i < scenes->size(); ++i) {
        const auto& name = (*scenes)[i];
        if (!name.is_string()) {
          errors.push_back(listLabel + ": /scenes/" + std::to_string(i) + ": expected a file name");
          lib->scenes_.push_back(Entry{listLabel, nlohmann::json::object()});
          continue;
        }
        const auto file = dir / "scenes" / name.get<std::string>();
        const std::string label = Relative(dir, file);
        nlohmann::json doc;
        if (!ReadJson(file, label, doc, errors)) doc = nlohmann::json::object();
        lib->scenes_.push_back(Entry{label, std::move(doc)});
      }
    }
  }
  for (const std::string& name : manifest.Stems("templates", ".json")) {
    const auto file = dir / "templates" / (name + ".json");
    const std::string label = Relative(dir, file);
    nlohmann::json doc;
    if (ReadJson(file, label, doc, errors)) lib->AddTemplate(name, label, std::move(doc));
  }
  for (const char* ext : {".wav", ".ogg"})
    for (std::string& n : manifest.Stems("sounds", ext)) lib->clips_.insert(std::move(n));
  for (std::string& n : manifest.Stems("textures", ".png")) lib->textures_.insert(std::move(n));
  return lib;
}

void ContentLibrary::AddScene(std::string label, nlohmann::json doc) {
  scenes_.push_back(Entry{std::move(label), std::move(doc)});
}

void ContentLibrary::AddTemplate(std::string name, std::string label, nlohmann::json doc) {
  templates_[std::move(name)] = Entry{std::move(label), std::move(doc)};
}

const nlohmann::json* ContentLibrary::Scene(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= SceneCount()) return nullptr;
  return &scenes_[static_cast<std::size_t>(buildIndex)].doc;
}

const std::string& ContentLibrary::SceneFile(int buildIndex) const {
  static const std::string kNone = "(no scene)";
  if (buildIndex < 0 || buildIndex >= SceneCount()) return kNone;
  return scenes_[static_cast<std::size_t>(buildIndex)].label;
}

const nlohmann::json* ContentLibrary::Template(const std::string& name) const {
  auto it = templates_.find(name);
  return it == templates_.end() ? nullptr : &it->second.doc;
}

const std::string& ContentLibrary::TemplateFile(const std::string& name) const {
  static const std::string kNone = "(no template)";
  auto it = templates_.find(name);
  return it == templates_.end() ? kNone : it->second.label;
}

std::vector<std::string> ContentLibrary::Validate(const TypeRegistry& registry) const {
  std::vector<std::string> errors;
  World* previous = World::Current();
  {
    World scratch(registry);
    scratch.SetInert(true);
    scratch.SetContent(this);
    scratch.MakeCurrent();
    for (int i = 0; i < SceneCount(); ++i)
      SceneLoader::InstantiateScene(scratch, *this, scenes_[static_cast<std::size_t>(i)].label,
                                    scenes_[static_cast<std::size_t>(i)].doc, &errors);
    for (const auto& [name, entry] : templates_) {
      World templWorld(registry);
      templWorld.SetInert(true);
      templWorld.MakeCurrent();
      std::vector<std::string> local;
      // Templates are checked like scenes holding their one root object.
      if (!entry.doc.is_object() || !entry.doc.contains("object")) {
        errors.push_back(entry.label + ": /: a template file holds an object with an \"object\" entry");
      } else {
        nlohmann::json asScene = {{"objects", nlohmann::json::array({entry.doc.at("object")})}};
        SceneLoader::InstantiateScene(templWorld, *this, entry.label, asScene, &local);
        for (std::string& e : local) {
          // Report the template's own place, not the wrapper's.
          const std::string from = entry.label + ": /objects/0";
          if (e.rfind(from, 0) == 0) e = entry.label + ": /object" + e.substr(from.size());
          errors.push_back(std::move(e));
        }
      }
      scratch.MakeCurrent();
    }
  }
  if (previous != nullptr) previous->MakeCurrent();
  return errors;
}

}  // namespace platform
