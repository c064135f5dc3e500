/*
 * Keeps rasterized strings as textures in a list ordered by last use, with a hash index pointing
 * into it. Get moves a hit to the front; on a miss it rasterizes, uploads, inserts and trims from
 * the back. Keys view the text stored in the nodes, so a node and its index entry must be added
 * and removed in a fixed order. Uploads and deletions need the GL context to be current.
 */
#include "platform/render/TextCache.h"

namespace platform {

namespace {

// Alignment matters only between lines, so a single line gets 0 whatever its alignment, and
// multi-line text is keyed by its horizontal part alone.
int LineAlignFor(std::string_view text, TextAlign align) {
  if (text.find('\n') == std::string_view::npos) return 0;
  switch (align) {
    case TextAlign::UpperCenter:
    case TextAlign::MiddleCenter:
    case TextAlign::LowerCenter: return 1;
    case TextAlign::UpperRight:
    case TextAlign::MiddleRight:
    case TextAlign::LowerRight: return 2;
    default: return 0;
  }
}

}  // namespace

TextCache::~TextCache() {
  for (const Node& n : nodes) {
    if (n.entry.texture) glDeleteTextures(1, &n.entry.texture);
  }
}

const TextCache::Entry& TextCache::Get(std::string_view text, int px, TextAlign align, FontSet& fonts,
                                       std::uint64_t frame) {
  const int lineAlign = LineAlignFor(text, align);
  auto found = index.find(Key{text, px, lineAlign});
  if (found != index.end()) {
    NodeList::iterator node = found->second;
    // Splicing relinks the node without moving it, so the iterator held in the index stays valid.
    nodes.splice(nodes.begin(), nodes, node);
    node->lastFrame = frame;
    return node->entry;
  }

  Entry entry;
  if (maxTextureSize == 0) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
  if (fonts.Rasterize(text, static_cast<float>(px), align, bitmap) && bitmap.width <= maxTextureSize &&
      bitmap.height <= maxTextureSize) {
    glGenTextures(1, &entry.texture);
    glBindTexture(GL_TEXTURE_2D, entry.texture);
    // The rasterizer's rows are padded; GL reads them in place rather than us repacking them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, bitmap.rowLength);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bitmap.width, bitmap.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 bitmap.rgba.data());
    // Row length is context-wide state; left set, it would skew later uploads from other code.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    entry.width = bitmap.width;
    entry.height = bitmap.height;
  }
  // Strings that draw nothing are cached too, so asking again each frame costs no rasterizing.
  nodes.push_front(Node{std::string(text), px, lineAlign, entry, frame});
  // The key views the node's own copy, since the caller's text may not outlive this call.
  index.emplace(Key{nodes.front().text, px, lineAlign}, nodes.begin());
  // The new node carries the current frame, so this trim cannot drop it and the returned reference
  // holds.
  Trim(frame);
  return nodes.front().entry;
}

void TextCache::EvictBack() {
  Node& last = nodes.back();
  // Erased before the node is popped, because the lookup key views the node's string.
  index.erase(Key{last.text, last.px, last.lineAlign});
  if (last.entry.texture) glDeleteTextures(1, &last.entry.texture);
  nodes.pop_back();
}

// Stops at the first node from keepFrame: with the list in order of use, those ahead of it were
// used no earlier.
void TextCache::Trim(std::uint64_t keepFrame) {
  while (nodes.size() > maxEntries && nodes.back().lastFrame != keepFrame) EvictBack();
}

// May drop entries from the current frame, so textures and references obtained from Get must no
// longer be needed.
void TextCache::TrimAll() {
  while (nodes.size() > maxEntries) EvictBack();
}

}  // namespace platform
