#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include <epoxy/gl.h>

#include "platform/render/FontSet.h"
#include "platform/render/RenderTypes.h"

namespace platform {

// Rendered strings as GL textures, looked up by (text, pixel size) and bounded by a least-recently-
// used limit. Strings drawn in the current frame are never dropped before the frame is drawn, so a
// frame with more strings than the limit still draws them all and trims afterwards. A lookup that
// hits allocates nothing.
class TextCache {
 public:
  struct Entry {
    GLuint texture = 0;  // 0: the string has nothing to draw
    int width = 0;
    int height = 0;
  };

  explicit TextCache(std::size_t maxEntries) : maxEntries(maxEntries) {}
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The texture for `text` at px pixels, rasterized and uploaded on a miss; marks it used in `frame`.
  const Entry& Get(std::string_view text, int px, TextAlign align, FontSet& fonts, std::uint64_t frame);
  // Drops least recently used entries beyond the limit, keeping those used in `frame`.
  void Trim(std::uint64_t keepFrame);
  // Drops least recently used entries beyond the limit, whatever frame they were used in.
  void TrimAll();
  // Number of cached strings.
  std::size_t Size() const { return nodes.size(); }

 private:
  struct Key {
    std::string_view text;
    int px;
    int lineAlign;  // multi-line text is laid out per alignment; single lines share one texture
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return std::hash<std::string_view>()(k.text) ^ (static_cast<std::size_t>(k.px) * 0x9E3779B97F4A7C15ull) ^
             static_cast<std::size_t>(k.lineAlign);
    }
  };
  struct Node {
    std::string text;  // the index's keys view this string; list nodes never move
    int px;
    int lineAlign;
    Entry entry;
    std::uint64_t lastFrame;
  };
  using NodeList = std::list<Node>;

  void EvictBack();

  std::size_t maxEntries;
  NodeList nodes;  // most recently used first
  std::unordered_map<Key, NodeList::iterator, KeyHash> index;
  TextBitmap bitmap;
  GLint maxTextureSize = 0;
};

}  // namespace platform
