/*
 * Reads a content folder into memory and checks it. Load takes the build list and its scenes, then
 * the templates, clip names, textures and models the manifest lists, and appends problems to the
 * caller's list instead of stopping, so one run can report many. The lookups then serve the parsed
 * documents by build index or by name. Validate goes a step further and builds the stored
 * documents in throwaway worlds, which turns up mistakes that parsing alone can't show.
 */
#include "platform/core/ContentLibrary.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>

#include "platform/core/ContentFiles.h"
#include "platform/core/JsonText.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

namespace platform {

namespace {

std::string Relative(const std::filesystem::path& dir, const std::filesystem::path& file) {
  // Messages name files as a designer sees them: content/scenes/menu.json.
  // A bare folder name ("--content mycontent") has no parent: name files from the working folder.
  std::error_code ec;
  // With dir /game/content the base is /game, so a file comes out as content/scenes/menu.json. If
  // no relative path can be made, the path is given as it stands, so a message still names its
  // file.
  const std::filesystem::path base = dir.parent_path().empty() ? std::filesystem::path(".") : dir.parent_path();
  const auto rel = std::filesystem::relative(file, base, ec);
  return ec || rel.empty() ? file.string() : rel.string();
}

// A build-list entry names a file inside the scenes folder: no absolute path, no "..", nothing
// that leads out through a link. Returns what is wrong, or "" for a sound entry.
std::string SceneEntryProblem(const std::filesystem::path& scenesDir, const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path entry(name);
  // A name such as "levels/" has an empty last part and would point at a folder, not a file.
  if (name.empty() || entry.filename() == "." || entry.filename().empty())
    return "expected a scene file name, found \"" + name + "\"";
  if (entry.is_absolute()) return "\"" + name + "\" is not inside the scenes folder (give a name relative to it)";
  for (const fs::path& part : entry)
    if (part == "..") return "\"" + name + "\" is not inside the scenes folder (\"..\" leads out of it)";
  std::error_code ec;
  // Links are resolved in both paths before they are compared, so a scenes folder that is itself a
  // link still counts as the root. weakly_canonical accepts a path whose last parts don't exist,
  // which leaves a missing file for ReadJson to report.
  const fs::path root = fs::weakly_canonical(scenesDir, ec);
  if (ec) return "";
  const fs::path target = fs::weakly_canonical(scenesDir / entry, ec);
  if (ec) return "";
  // From root /g/content/scenes, a target /g/other/a.json gives ../../other/a.json, and the
  // leading ".." shows it lies outside. An empty result means no relative path exists.
  const fs::path inside = target.lexically_relative(root);
  if (inside.empty() || *inside.begin() == "..")
    return "\"" + name + "\" is not inside the scenes folder (a link leads out of it)";
  return "";
}

// Returns true with the parsed document in out. On failure it adds one message that starts with
// label and leaves out as it was, so the caller decides what stands in for the document.
bool ReadJson(const std::filesystem::path& file, const std::string& label, nlohmann::json& out,
              std::vector<std::string>& errors) {
  std::string text, why;
  if (!ContentFiles::Read(file.string(), text, &why)) {
    errors.push_back(label + ": cannot be read" + (why == "no such file" ? std::string() : " (it " + why + ")"));
    return false;
  }
  std::string error;
  auto doc = ParseJsonText(text, error);
  if (!doc) {
    errors.push_back(label + ": " + error);
    return false;
  }
  out = std::move(*doc);
  return true;
}

// Every model the manifest lists under models/ is read and checked now, so a broken asset stops
// start-up with its file and what is wrong with it.
void LoadModels(ContentLibrary& lib, const std::filesystem::path& dir, const ContentManifest& manifest,
                std::vector<std::string>& errors) {
  for (const std::string& name : manifest.Stems("models", ".glb")) {
    const auto file = dir / "models" / (name + ".glb");
    const std::string label = Relative(dir, file);
    std::string bytes, why;
    if (!ContentFiles::Read(file.string(), bytes, &why)) {
      errors.push_back(label + ": cannot be read" + (why == "no such file" ? std::string() : " (it " + why + ")"));
      // A bad model is reported and skipped, so the ones after it are still checked in the same
      // run.
      continue;
    }
    ModelLoadResult loaded = LoadModelFromMemory(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    if (!loaded.model) {
      errors.push_back(label + ": " + loaded.error);
      continue;
    }
    // The key keeps the folder and the extension, the form in which a ModelRef in content spells
    // its path.
    lib.AddModel("models/" + name + ".glb", std::move(loaded.model));
  }
}

// Width and height from a PNG's header; nothing when the file is not a PNG or its header is cut short.
std::optional<std::pair<int, int>> PngSize(const std::filesystem::path& file) {
  std::string bytes;
  // The 24 bytes are the 8-byte signature, a 4-byte chunk length, the type "IHDR", and width and
  // height at 4 bytes each. The length test must come first, because the reads below rely on those
  // bytes being there.
  if (!ContentFiles::Read(file.string(), bytes) || bytes.size() < 24) return std::nullopt;
  const auto* h = reinterpret_cast<const unsigned char*>(bytes.data());
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(std::begin(kSignature), std::end(kSignature), h) || std::string(h + 12, h + 16) != "IHDR")
    return std::nullopt;
  // PNG stores numbers high byte first: 00 00 02 00 is 2 << 8, or 512. Each byte is widened before
  // its shift, so a high bit in p[0] can't run into the sign of an int.
  auto be32 = [](const unsigned char* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
  };
  const std::uint32_t w = be32(h + 16), ht = be32(h + 20);
  constexpr std::uint32_t kLargest = 16384;  // larger than any texture a phone takes
  // The upper limit also means the casts to int below can't change the value.
  if (w == 0 || ht == 0 || w > kLargest || ht > kLargest) return std::nullopt;
  return std::pair<int, int>{static_cast<int>(w), static_cast<int>(ht)};
}

}  // namespace

const ModelAsset* ContentLibrary::Model(const std::string& path) const {
  auto it = models_.find(path);
  return it == models_.end() ? nullptr : it->second.get();
}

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
      // A scene's build index is its position in this array, so an entry that fails still adds an
      // empty object. If the second of three names is bad, the third scene keeps index 2.
      for (std::size_t i = 0; i < scenes->size(); ++i) {
        const auto& name = (*scenes)[i];
        if (!name.is_string()) {
          errors.push_back(listLabel + ": /scenes/" + std::to_string(i) + ": expected a file name");
          lib->scenes_.push_back(Entry{listLabel, nlohmann::json::object()});
          continue;
        }
        if (const std::string problem = SceneEntryProblem(dir / "scenes", name.get<std::string>()); !problem.empty()) {
          errors.push_back(listLabel + ": /scenes/" + std::to_string(i) + ": " + problem);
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
  // Templates in sub-folders are named by their path: templates/props/tree.json is "props/tree".
  for (const std::string& name : manifest.Stems("templates", ".json", true)) {
    const auto file = dir / "templates" / (name + ".json");
    const std::string label = Relative(dir, file);
    nlohmann::json doc;
    // Templates are found by name, not by position, so one that fails to load is left out and
    // HasTemplate answers false for it.
    if (ReadJson(file, label, doc, errors)) lib->AddTemplate(name, label, std::move(doc));
  }
  // Both formats share one set of names: drum.wav and drum.ogg give the single clip "drum".
  for (const char* ext : {".wav", ".ogg"})
    for (std::string& n : manifest.Stems("sounds", ext)) lib->clips_.insert(std::move(n));
  for (std::string& n : manifest.Stems("textures", ".png")) {
    // The size must be looked up before n is moved from. A texture whose header can't be read is
    // still listed by name, just without a size.
    if (const auto size = PngSize(dir / "textures" / (n + ".png"))) lib->textureSizes_[n] = *size;
    lib->textures_.insert(std::move(n));
  }
  LoadModels(*lib, dir, manifest, errors);
  return lib;
}

// Adding a scene can move the stored entries, so don't hold a pointer from Scene or a reference
// from SceneFile across this call.
void ContentLibrary::AddScene(std::string label, nlohmann::json doc) {
  scenes_.push_back(Entry{std::move(label), std::move(doc)});
}

// A second template under the same name replaces the first.
void ContentLibrary::AddTemplate(std::string name, std::string label, nlohmann::json doc) {
  templates_[std::move(name)] = Entry{std::move(label), std::move(doc)};
}

const nlohmann::json* ContentLibrary::Scene(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= SceneCount()) return nullptr;
  return &scenes_[static_cast<std::size_t>(buildIndex)].doc;
}

const std::string& ContentLibrary::SceneFile(int buildIndex) const {
  // Static, because the returned reference must outlive the call.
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
    // Object and component refs resolve through World::Current(), so the world being filled has to
    // be the current one.
    scratch.MakeCurrent();
    for (int i = 0; i < SceneCount(); ++i)
      SceneLoader::InstantiateScene(scratch, *this, scenes_[static_cast<std::size_t>(i)].label,
                                    scenes_[static_cast<std::size_t>(i)].doc, &errors);
    // The scenes share one scratch world, but each template gets a fresh one, so objects from one
    // template can't affect the check of the next.
    for (const auto& [name, entry] : templates_) {
      World templWorld(registry);
      templWorld.SetInert(true);
      templWorld.MakeCurrent();
      SceneLoader::CheckTemplate(templWorld, *this, entry.label, entry.doc, &errors);
      // Done before templWorld goes out of scope, so the current world is not the one being
      // destroyed.
      scratch.MakeCurrent();
    }
  }
  if (previous != nullptr) previous->MakeCurrent();
  return errors;
}

}  // namespace platform
