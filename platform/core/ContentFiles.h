#pragma once
// The one reader of the game's files: content (scenes, templates, fonts, sounds, textures) and
// scenario scripts. Everything goes through SDL_RWops, so the same code reads a desktop folder, an
// Android package's assets or a browser's preloaded files. Only regular files are read, and none
// larger than kMaxBytes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// The files a content folder must hold, as paths relative to its root ("scenes/menu.json"), sorted.
/// The game's own list is made by the build from the content folder and compiled in, so nothing has
/// to list a folder at run time (phones and browsers cannot).
class ContentManifest {
 public:
  ContentManifest() = default;
  explicit ContentManifest(std::vector<std::string> files);

  /// The list of the game's shipped content.
  static const ContentManifest& BuiltIn();
  /// Lists a folder on disk (desktop tools and tests that build content folders of their own).
  static ContentManifest OfFolder(const std::string& root);

  const std::vector<std::string>& Files() const { return files_; }
  /// The stems of the files directly in `folder` with extension `ext` (".json"), in order; with
  /// `nested`, also those in its sub-folders, as paths below it ("props/tree").
  std::vector<std::string> Stems(std::string_view folder, std::string_view ext, bool nested = false) const;
  /// One error per listed file that is not a readable regular file under `root`, naming it as
  /// "content/PATH: ..."; empty when everything is there.
  std::vector<std::string> Check(const std::string& root) const;

 private:
  std::vector<std::string> files_;
};

class ContentFiles {
 public:
  static constexpr std::uint64_t kMaxBytes = 32ull * 1024 * 1024;

  /// Reads the whole of `path` into `out`. Refuses (false, with `error` set to a sentence naming the
  /// reason) anything that is not a regular file, a file over kMaxBytes, or a file that cannot be read.
  static bool Read(const std::string& path, std::string& out, std::string* error = nullptr);
  /// Whether `path` names a regular file (checked before anything is opened).
  static bool IsRegularFile(const std::string& path);

  /// Picks the content root: `given` when set; else the first of <base path>/content, the base path,
  /// a relative "content" and the source tree's folder that holds scenes/scenes.json. Returns
  /// `sourceTree` when none does (start-up then names the missing files).
  static std::string FindRoot(const std::string& given, const std::string& sourceTree);
};

}  // namespace platform
