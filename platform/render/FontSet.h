#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/RenderTypes.h"

typedef struct _TTF_Font TTF_Font;

namespace platform {

// Text pixels ready for upload: premultiplied RGBA (white ink, coverage in alpha), rows top-down,
// `rowLength` pixels apart (rowLength >= width: the rasterizer pads its rows).
struct TextBitmap {
  int width = 0;
  int height = 0;
  int rowLength = 0;
  std::vector<std::uint8_t> rgba;
};

// The game's UI font at any pixel size, through SDL2_ttf. Needs no GL, so text can be measured in a
// headless run. Sizes are rounded to whole pixels and clamped to 1..kMaxFontPx.
class FontSet {
 public:
  static constexpr int kMaxFontPx = 512;

  // Loads contentDir/fonts/DejaVuSans-Bold.ttf (or the first .ttf found in that folder); returns
  // nullptr and sets *error (when given) when no font can be read.
  static std::unique_ptr<FontSet> Load(const std::string& contentDir, std::string* error);
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  // Size in pixels of `text` (UTF-8; '\n' starts a new line); empty text is {0, line height}.
  glm::vec2 Measure(std::string_view text, float fontSizePx);
  // Renders `text` into `out`, lines aligned left, centred or right as `align` says; false (and an
  // empty bitmap) for empty text or text the font cannot lay out.
  bool Rasterize(std::string_view text, float fontSizePx, TextAlign align, TextBitmap& out);
  // The whole-pixel size used for fontSizePx.
  static int PixelSize(float fontSizePx);
  // The file the font was loaded from.
  const std::string& FontPath() const { return fontPath; }

 private:
  FontSet() = default;
  TTF_Font* FontFor(int px);

  struct SizedFont {
    int px;
    TTF_Font* font;
  };
  std::string fontPath;
  std::vector<unsigned char> fontData;  // TTF_Font objects read from this for their whole life
  std::vector<SizedFont> fonts;         // most recently used last
  std::string scratch;                  // NUL-terminated copy of the text for SDL2_ttf
  bool ttfStarted = false;
};

}  // namespace platform
