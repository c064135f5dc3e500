/*
 * Lists the game's content files, finds the folder they live in and reads them whole.
 * ContentManifest holds a sorted list of relative paths, which Stems filters by folder and
 * extension and Check compares with what is there. ContentFiles does the reading through SDL,
 * since on Android the files are packaged assets that stat cannot see; there the test for a file
 * is whether it opens.
 */
#include "platform/core/ContentFiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include <SDL.h>

namespace platform {

namespace {

// The extension with its dot, from the last path part only: "a.b/c" has none, "props/tree.json"
// gives ".json".
std::string Ext(std::string_view file) {
  const auto slash = file.rfind('/');
  const auto dot = file.rfind('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return std::string(file.substr(dot));
}

}  // namespace

ContentManifest::ContentManifest(std::vector<std::string> files) : files_(std::move(files)) {
  // std::unique drops only neighbouring duplicates, so the sort must come first; Stems also
  // returns its names in this order.
  std::sort(files_.begin(), files_.end());
  files_.erase(std::unique(files_.begin(), files_.end()), files_.end());
}

ContentManifest ContentManifest::OfFolder(const std::string& root) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  std::error_code ec;
  // The error_code forms report file system errors without throwing: a folder that cannot be
  // opened gives an empty list, and a failed step ends the walk.
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    files.push_back(fs::relative(it->path(), root, ec).generic_string());
  }
  return ContentManifest(std::move(files));
}

std::vector<std::string> ContentManifest::Stems(std::string_view folder, std::string_view ext, bool nested) const {
  std::vector<std::string> out;
  // The slash keeps folder "props" from also matching "props2/tree.json".
  const std::string prefix = std::string(folder) + "/";
  for (const auto& f : files_) {
    if (f.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string_view name = std::string_view(f).substr(prefix.size());
    if ((!nested && name.find('/') != std::string_view::npos) || Ext(name) != ext) continue;
    out.emplace_back(name.substr(0, name.size() - ext.size()));
  }
  return out;
}

std::vector<std::string> ContentManifest::Check(const std::string& root) const {
  std::vector<std::string> errors;
  for (const auto& f : files_)
    if (!ContentFiles::IsRegularFile(root + "/" + f))
      errors.push_back("content/" + f + ": a listed content file is missing (or not a regular file) in " + root);
  return errors;
}

bool ContentFiles::IsRegularFile(const std::string& path) {
#ifdef __ANDROID__
  // Packaged assets are not in the file system; SDL_RWFromFile finds them.
  if (SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb")) {
    SDL_RWclose(rw);
    return true;
  }
  return false;
#else
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
#endif
}

bool ContentFiles::Read(const std::string& path, std::string& out, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
#ifndef __ANDROID__
  // Checked before opening: opening a FIFO would block, a device may never end.
  struct stat st {};
  // Every stat failure gets this text, which ReadClipInfo compares word for word.
  if (::stat(path.c_str(), &st) != 0) return fail("no such file");
  if (S_ISDIR(st.st_mode)) return fail("is a folder, not a file");
  if (!S_ISREG(st.st_mode)) return fail("is not a regular file (a pipe, device or socket)");
  if (static_cast<std::uint64_t>(st.st_size) > kMaxBytes)
    return fail("is larger than " + std::to_string(kMaxBytes / (1024 * 1024)) + " MiB");
#endif
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (rw == nullptr) return fail(std::string("cannot be opened: ") + SDL_GetError());
  const Sint64 size = SDL_RWsize(rw);
  // A stream of unknown size reports a negative number and passes here; the running total in the
  // loop below then holds the limit.
  if (size > static_cast<Sint64>(kMaxBytes)) {
    SDL_RWclose(rw);
    return fail("is larger than " + std::to_string(kMaxBytes / (1024 * 1024)) + " MiB");
  }
  out.clear();
  if (size > 0) out.reserve(static_cast<std::size_t>(size));
  char buffer[64 * 1024];
  for (;;) {
    const std::size_t got = SDL_RWread(rw, buffer, 1, sizeof buffer);
    if (got == 0) break;
    // Tested before appending, so out never grows past the limit; a file of exactly kMaxBytes is
    // accepted.
    if (out.size() + got > kMaxBytes) {
      SDL_RWclose(rw);
      out.clear();
      return fail("is larger than " + std::to_string(kMaxBytes / (1024 * 1024)) + " MiB");
    }
    out.append(buffer, got);
  }
  SDL_RWclose(rw);
  return true;
}

std::string ContentFiles::FindRoot(const std::string& given, const std::string& sourceTree) {
  if (!given.empty()) return given;
  std::vector<std::string> candidates;
  if (char* base = SDL_GetBasePath()) {
    std::string b = base;
    SDL_free(base);
    // SDL ends the base path with a separator; dropping it avoids a double slash in the paths
    // joined below.
    if (!b.empty() && b.back() == '/') b.pop_back();
    candidates.push_back(b + "/content");
    candidates.push_back(b);
  }
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__) || defined(__IPHONEOS__)
  // Phones read packaged assets and browsers their preloaded files by relative paths.
  candidates.emplace_back("content");
#endif
  // The first candidate holding the scenes list wins, so the order above is the priority. A root
  // passed in as given was returned without this test.
  for (const auto& c : candidates)
    if (IsRegularFile(c + "/scenes/scenes.json")) return c;
  return sourceTree;
}

}  // namespace platform
