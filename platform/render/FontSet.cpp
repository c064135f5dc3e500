/*
 * Measures and rasterizes text with SDL2_ttf from a font file held in memory. Load picks the first
 * usable font; Measure and Rasterize then round the requested size and get an open font from
 * FontFor, which keeps a small cache ordered by last use. Both share that cache and the scratch
 * string, so even measuring changes the object's state. The font bytes must stay put while a font
 * is open, because SDL2_ttf reads from them on demand.
 */
#include "platform/render/FontSet.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/core/ContentFiles.h"

namespace platform {

namespace {

constexpr const char* kPreferredFont = "DejaVuSans-Bold.ttf";
// Fonts kept open at once; a UI uses a handful of sizes, and reopening one is cheap.
constexpr std::size_t kMaxOpenSizes = 16;

// An empty file counts as a failure; when the read itself fails, out is left as it was.
bool ReadFile(const std::filesystem::path& path, std::vector<unsigned char>& out) {
  std::string bytes;
  if (!ContentFiles::Read(path.string(), bytes)) return false;
  out.assign(bytes.begin(), bytes.end());
  return !out.empty();
}

// Only the horizontal part of the alignment matters to a bitmap; the upper, middle and lower
// variants give the same result.
int WrappedAlignFor(TextAlign align) {
  switch (align) {
    case TextAlign::UpperCenter:
    case TextAlign::MiddleCenter:
    case TextAlign::LowerCenter: return TTF_WRAPPED_ALIGN_CENTER;
    case TextAlign::UpperRight:
    case TextAlign::MiddleRight:
    case TextAlign::LowerRight: return TTF_WRAPPED_ALIGN_RIGHT;
    default: return TTF_WRAPPED_ALIGN_LEFT;
  }
}

}  // namespace

std::unique_ptr<FontSet> FontSet::Load(const std::string& contentDir, std::string* error) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(contentDir) / "fonts";
  std::vector<fs::path> candidates{folder / kPreferredFont};
  // The other fonts the game ships, from its content list (a folder is not listed at run time).
  for (const std::string& stem : ContentManifest::BuiltIn().Stems("fonts", ".ttf"))
    if (stem + ".ttf" != kPreferredFont) candidates.push_back(folder / (stem + ".ttf"));

  if (TTF_Init() != 0) {
    if (error) *error = std::string("cannot start SDL2_ttf: ") + TTF_GetError();
    return nullptr;
  }
  std::unique_ptr<FontSet> self(new FontSet());
  // Set right after TTF_Init succeeds, so the destructor calls TTF_Quit on the failure path too.
  self->ttfStarted = true;
  for (const fs::path& path : candidates) {
    // fontData can be overwritten for each candidate because a failed FontFor leaves no font open
    // on the old bytes.
    if (!ReadFile(path, self->fontData)) continue;
    self->fontPath = path.string();
    // Opening one size proves the file is a font we can use.
    if (self->FontFor(16)) return self;
  }
  if (error) *error = "no usable font in " + folder.string() + " (expected " + kPreferredFont + ")";
  return nullptr;
}

FontSet::~FontSet() {
  // Fonts close before TTF_Quit and while fontData still exists, since members are destroyed after
  // this body.
  for (const SizedFont& f : fonts) TTF_CloseFont(f.font);
  if (ttfStarted) TTF_Quit();
}

int FontSet::PixelSize(float fontSizePx) {
  if (!(fontSizePx >= 1.0f)) return 1;  // also catches NaN
  // Examples: 15.5 becomes 16, and 600 is clamped to 512.
  return static_cast<int>(std::lround(std::min(fontSizePx, static_cast<float>(kMaxFontPx))));
}

// The cache owns the returned font. The pointer stays good until enough other sizes are requested
// to evict it, so callers fetch it anew for each operation.
TTF_Font* FontSet::FontFor(int px) {
  auto it = std::find_if(fonts.begin(), fonts.end(), [px](const SizedFont& f) { return f.px == px; });
  if (it != fonts.end()) {
    // Moves the hit to the back: asking for 12 in [12, 16, 24] leaves [16, 24, 12], so the front
    // is the least recently used.
    std::rotate(it, it + 1, fonts.end());
    return fonts.back().font;
  }
  if (fontData.empty()) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(fontData.data(), static_cast<int>(fontData.size()));
  // The argument 1 hands rw to SDL2_ttf, which closes it with the font.
  TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
  if (!font) return nullptr;
  // Eviction waits until the new font has opened, so a failed open costs no cached size.
  if (fonts.size() >= kMaxOpenSizes) {
    TTF_CloseFont(fonts.front().font);
    fonts.erase(fonts.begin());
  }
  fonts.push_back({px, font});
  return font;
}

glm::vec2 FontSet::Measure(std::string_view text, float fontSizePx) {
  TTF_Font* font = FontFor(PixelSize(fontSizePx));
  if (!font) return {0.0f, 0.0f};
  int widest = 0;
  int lines = 0;
  std::size_t start = 0;
  // Including text.size() makes empty text count as one line and a trailing newline add another.
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    scratch.assign(text.substr(start, end - start));
    int w = 0, h = 0;
    if (!scratch.empty() && TTF_SizeUTF8(font, scratch.c_str(), &w, &h) == 0) widest = std::max(widest, w);
    ++lines;
    start = end + 1;
  }
  // The first line takes the font height and each further one a line skip: height 30, skip 32 and
  // three lines give 94.
  const int height = TTF_FontHeight(font) + (lines - 1) * TTF_FontLineSkip(font);
  return {static_cast<float>(widest), static_cast<float>(height)};
}

bool FontSet::Rasterize(std::string_view text, float fontSizePx, TextAlign align, TextBitmap& out) {
  // Cleared first, so every failing return leaves an empty bitmap.
  out.width = out.height = out.rowLength = 0;
  out.rgba.clear();
  TTF_Font* font = FontFor(PixelSize(fontSizePx));
  if (!font || text.empty()) return false;
  scratch.assign(text);
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* surface = nullptr;
  if (scratch.find('\n') != std::string::npos) {
    TTF_SetFontWrappedAlign(font, WrappedAlignFor(align));
    // A wrap length of 0 breaks lines only at newlines.
    surface = TTF_RenderUTF8_Blended_Wrapped(font, scratch.c_str(), white, 0);
  } else {
    surface = TTF_RenderUTF8_Blended(font, scratch.c_str(), white);
  }
  if (!surface) return false;
  // The loop below unpacks pixels by ARGB8888 shifts, so any other format is converted first.
  if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (!converted) return false;
    surface = converted;
  }
  if (surface->w <= 0 || surface->h <= 0 || SDL_LockSurface(surface) != 0) {
    SDL_FreeSurface(surface);
    return false;
  }
  // Keep the surface's padded rows: the uploader tells GL the row length instead of repacking.
  out.width = surface->w;
  out.height = surface->h;
  out.rowLength = surface->pitch / 4;
  out.rgba.resize(static_cast<std::size_t>(out.rowLength) * static_cast<std::size_t>(out.height) * 4);
  for (int y = 0; y < surface->h; ++y) {
    const auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                      static_cast<std::ptrdiff_t>(y) * surface->pitch);
    std::uint8_t* dst = out.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(out.rowLength) * 4;
    for (int x = 0; x < out.rowLength; ++x) {
      // Columns past the visible width are written as transparent instead of copying the padding
      // bytes.
      const Uint32 p = x < surface->w ? src[x] : 0u;
      const unsigned a = p >> 24;
      // Adding 127 rounds to nearest: c = 200 with a = 100 gives 20127 / 255 = 78.
      const auto premultiply = [a](unsigned c) { return static_cast<std::uint8_t>((c * a + 127) / 255); };
      dst[x * 4 + 0] = premultiply((p >> 16) & 0xFFu);
      dst[x * 4 + 1] = premultiply((p >> 8) & 0xFFu);
      dst[x * 4 + 2] = premultiply(p & 0xFFu);
      dst[x * 4 + 3] = static_cast<std::uint8_t>(a);
    }
  }
  SDL_UnlockSurface(surface);
  SDL_FreeSurface(surface);
  return true;
}

}  // namespace platform
