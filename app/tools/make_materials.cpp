// make_materials: paints the world's surface textures and the effects atlas as small PNGs.
//
//   make_materials [folder]      (default: content/textures)
//
// Writes materials/<name>.png (128 x 128 RGBA, tiling seamlessly: every noise is periodic over the
// tile) for each surface material, and effects.png (a 4 x 4 atlas of 64 x 64 cells: flash, smoke,
// spark, dust, shard, ...) for the particles. Everything comes from fixed seeds, so a run always
// writes the same bytes. Alpha in a material is its shine (0 dull .. 255 polished); in the atlas it is
// coverage.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include <stb_image_write.h>

namespace {

// Turns small colour functions of position into PNG files. Each image goes through Write, which
// calls its painter once per pixel with u and v between 0 and 1 and rounds the result to bytes.
// The painters build their patterns from the hash, lattice noise and jittered point functions, and
// keep no state between calls, so neither the order of pixels nor that of images matters. A
// pattern joins at the tile's edges when its lattice counts and wave counts across the tile are
// whole numbers, so keep them whole when tuning. The entry point creates the folders first, then
// writes the materials, the atlas and the separate screen and sky images.
constexpr int kSize = 128;
constexpr float kPi = 3.14159265f;

struct Rgb {
  float r, g, b;
};
Rgb operator*(Rgb a, float s) { return {a.r * s, a.g * s, a.b * s}; }
Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
// t is not clamped here: a value outside 0..1 extrapolates past the two colours, and Write cuts
// off whatever leaves the range.
Rgb Mix(Rgb a, Rgb b, float t) { return a * (1.0f - t) + b * t; }
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Ramps from 0 at e0 to 1 at e1 with a flat slope at both ends. The two edges must differ, or the
// division has a zero divisor. Smooth(0.55, 0.8, 0.675) gives t = 0.5 and returns 0.5.
float Smooth(float e0, float e1, float x) {
  const float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3.0f - 2.0f * t);
}

// Depends only on its arguments, which is what makes every run repeatable. The arithmetic is
// unsigned so that overflow wraps in a defined way; the same products in int would be undefined.
std::uint32_t Hash(int x, int y, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}
// Keeps 24 bits because a float holds every integer of that size exactly. Both 0 and 1 can come
// out.
float Hash01(int x, int y, std::uint32_t seed) { return static_cast<float>(Hash(x, y, seed) & 0xffffffu) / 16777215.0f; }

// Value noise on a lattice of `period` cells across the tile, so it wraps at the tile's edges.
float Noise(float u, float v, int period, std::uint32_t seed) {
  const float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  auto at = [&](int i, int j) {
    // The remainder is taken twice because % keeps the sign in C++: with period 8, cell -1 gives
    // -1, then 7. Cell 8 gives 0, so the right edge blends towards the same lattice values as the
    // left one.
    return Hash(((i % period) + period) % period, ((j % period) + period) % period, seed) / 4294967295.0f;
  };
  // Eases the blend weights so that the slope is zero at lattice points; plain linear weights
  // would show the grid as creases.
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
  const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
  return a + (b - a) * sy;
}

// Sums octaves of Noise, each at twice the frequency and half the strength of the one before.
// Doubling a whole period keeps it whole, so every octave still wraps. At least one octave is
// needed, since norm would otherwise be 0.
float Fbm(float u, float v, int period, int octaves, std::uint32_t seed) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += Noise(u, v, period << o, seed + static_cast<std::uint32_t>(o) * 97u) * amp;
    norm += amp;
    amp *= 0.5f;
  }
  // Brings the sum back to 0..1 whatever the octave count: four octaves add up to 0.5 + 0.25 +
  // 0.125 + 0.0625 = 0.9375.
  return sum / norm;
}

// Distance to the nearest of `cells` x `cells` jittered points (wrapping), 0..~1 in cell units.
float Cells(float u, float v, int cells, std::uint32_t seed, float* id = nullptr) {
  const float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
  const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
  // Larger than any distance within the 3 x 3 block, which stays below about 2.9, so the first
  // point tested always replaces it and a given id is always set.
  float best = 9.0f;
  for (int j = -1; j <= 1; ++j)
    for (int i = -1; i <= 1; ++i) {
      const int gx = cx + i, gy = cy + j;
      const int wx = ((gx % cells) + cells) % cells, wy = ((gy % cells) + cells) % cells;
      // The hash takes the wrapped cell while the position keeps the unwrapped one. With 14 cells,
      // cell -1 borrows the jitter of cell 13 but still lies left of the tile, so distances stay
      // right across the edge. One call uses three seeds in a row: seed for x, seed + 1 for y and
      // seed + 2 for the id.
      const float px = static_cast<float>(gx) + Hash01(wx, wy, seed), py = static_cast<float>(gy) + Hash01(wx, wy, seed + 1);
      const float d = std::hypot(px - x, py - y);
      if (d < best) {
        best = d;
        if (id) *id = Hash01(wx, wy, seed + 2);
      }
    }
  return best;
}

struct Texel {
  Rgb c;
  float a;  // shine or coverage
};
using Painter = std::function<Texel(float u, float v)>;

// Samples a painter over a square image and saves it as RGBA. The folder must exist already. A
// failure is reported on stderr and returned, so the caller can go on with other files.
bool Write(const std::filesystem::path& path, int size, const Painter& paint) {
  std::vector<unsigned char> px(static_cast<std::size_t>(size * size * 4));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Samples pixel centres, so u and v never reach 0 or 1: at size 128 they run from 0.5 / 128
      // to 127.5 / 128. Lay and the plank index in wood rely on this to stay within their last
      // row.
      const Texel t = paint((static_cast<float>(x) + 0.5f) / static_cast<float>(size), (static_cast<float>(y) + 0.5f) / static_cast<float>(size));
      unsigned char* p = &px[static_cast<std::size_t>((y * size + x) * 4)];
      // Clamping has to come before the conversion, because some painters overshoot 1 on purpose
      // and the byte would otherwise wrap round to a dark value.
      p[0] = static_cast<unsigned char>(std::lround(Clamp01(t.c.r) * 255.0f));
      p[1] = static_cast<unsigned char>(std::lround(Clamp01(t.c.g) * 255.0f));
      p[2] = static_cast<unsigned char>(std::lround(Clamp01(t.c.b) * 255.0f));
      p[3] = static_cast<unsigned char>(std::lround(Clamp01(t.a) * 255.0f));
    }
  if (!stbi_write_png(path.string().c_str(), size, size, 4, px.data(), size * 4)) {
    std::fprintf(stderr, "make_materials: cannot write %s\n", path.string().c_str());
    return false;
  }
  return true;
}

// Bricks or bags laid in rows: local coordinates inside the unit (0..1) and the unit's own random value.
struct Bond {
  float lu, lv, id;
};
// Shifts every odd row by half a unit. Expects u and v in 0..1, and an even number of rows, so
// that the shifted last row meets an unshifted first row when the tile repeats.
Bond Lay(float u, float v, int columns, int rows, std::uint32_t seed) {
  const float y = v * static_cast<float>(rows);
  const int row = static_cast<int>(std::floor(y));
  float x = u * static_cast<float>(columns) + (row % 2 ? 0.5f : 0.0f);
  const int col = static_cast<int>(std::floor(x));
  // In a shifted row the unit cut by the right edge gets col == columns, and the remainder gives
  // it the id of column 0, its other half. With 4 columns in row 1, u = 0.95 gives x = 4.3, so
  // column 0 at lu 0.3; u = 0.05 gives x = 0.7, column 0 at lu 0.7.
  return {x - static_cast<float>(col), y - static_cast<float>(row), Hash01(col % columns, row, seed)};
}

// Built on the first call and shared afterwards. Each name becomes the file name of its image.
const std::vector<std::pair<std::string, Painter>>& Materials() {
  static const std::vector<std::pair<std::string, Painter>> list = {
      {"grass",
       [](float u, float v) {
         const float n = Fbm(u, v, 4, 4, 11), blades = Fbm(u * 1.0f, v, 32, 2, 12);
         Rgb c = Mix({0.36f, 0.56f, 0.20f}, {0.55f, 0.72f, 0.30f}, n);
         c = Mix(c, {0.28f, 0.44f, 0.15f}, Smooth(0.55f, 0.8f, blades) * 0.7f);
         c = Mix(c, {0.62f, 0.6f, 0.34f}, Smooth(0.72f, 0.8f, Fbm(u, v, 8, 2, 13)) * 0.5f);
         return Texel{c, 0.05f};
       }},
      {"dirt",
       [](float u, float v) {
         const float n = Fbm(u, v, 4, 5, 21);
         Rgb c = Mix({0.45f, 0.34f, 0.23f}, {0.66f, 0.53f, 0.38f}, n);
         // A few small stones, only a little paler than the earth round them.
         float stone = 0.0f;
         const float pebble = Cells(u, v, 14, 22, &stone);
         // Only points whose random value exceeds 0.6 show, roughly two in five. A stone fades out
         // at 0.14 of a cell, about 1.3 pixels from its centre.
         c = Mix(c, {0.62f, 0.56f, 0.47f}, (1.0f - Smooth(0.06f, 0.14f, pebble)) * (stone > 0.6f ? 0.45f : 0.0f));
         return Texel{c, 0.04f};
       }},
      {"track",
       [](float u, float v) {
         const float grain = Fbm(u, v, 32, 2, 31), n = Fbm(u, v, 4, 3, 32);
         Rgb c = Mix({0.62f, 0.46f, 0.34f}, {0.78f, 0.62f, 0.46f}, n * 0.6f + grain * 0.4f);
         // Tyre-smoothed ruts run along the track.
         c = c * (0.92f + 0.08f * std::sin(u * kPi * 8.0f + Fbm(u, v, 4, 2, 33) * 3.0f));
         return Texel{c, 0.06f};
       }},
      {"sand",
       [](float u, float v) {
         // Nine whole waves down the tile, so the ripples meet at the edge. The noise bends them
         // by up to a quarter of the tile, or 2.25 waves.
         const float ripple = std::sin((v + Fbm(u, v, 4, 3, 41) * 0.25f) * kPi * 2.0f * 9.0f);
         Rgb c = Mix({0.82f, 0.72f, 0.52f}, {0.93f, 0.85f, 0.66f}, Fbm(u, v, 16, 3, 42));
         return Texel{c * (0.93f + 0.07f * ripple), 0.08f};
       }},
      {"wood",
       [](float u, float v) {
         const int plank = static_cast<int>(std::floor(v * 4.0f));
         const float lv = v * 4.0f - static_cast<float>(plank);
         const float tone = Hash01(plank, 0, 51);
         // The seed changes with the plank, so the grain does not run on from one board into the
         // next.
         const float grain = std::sin((lv * 7.0f + Fbm(u, v, 4, 4, 52 + static_cast<std::uint32_t>(plank)) * 6.0f) * kPi * 2.0f);
         // The weight stays between 0.08 and 0.92: tone gives 0.2 to 0.8 and grain moves it by at
         // most 0.12.
         Rgb c = Mix({0.58f, 0.40f, 0.24f}, {0.78f, 0.58f, 0.36f}, tone * 0.6f + 0.2f + grain * 0.12f);
         const float seam = Smooth(0.0f, 0.06f, lv) * Smooth(0.0f, 0.06f, 1.0f - lv);
         c = c * (0.45f + 0.55f * seam);
         // A knot now and then.
         const float knot = Cells(u, v, 3, 53);
         c = Mix(c, {0.35f, 0.22f, 0.12f}, (1.0f - Smooth(0.04f, 0.1f, knot)) * 0.8f);
         return Texel{c, 0.12f};
       }},
      {"bark",
       [](float u, float v) {
         const float ridge = Fbm(u * 1.0f, v, 8, 3, 61);
         const float stretched = Noise(u, v * 0.25f, 16, 62);
         const float r = std::abs(std::sin((u * 10.0f + stretched * 2.5f + ridge) * kPi));
         Rgb c = Mix({0.22f, 0.15f, 0.10f}, {0.48f, 0.37f, 0.27f}, Smooth(0.1f, 0.9f, r) * 0.8f + ridge * 0.2f);
         return Texel{c, 0.03f};
       }},
      {"leaves",
       [](float u, float v) {
         float id = 0;
         const float d = Cells(u, v, 10, 71, &id);
         const float n = Fbm(u, v, 4, 3, 72);
         Rgb c = Mix({0.18f, 0.38f, 0.12f}, {0.42f, 0.62f, 0.22f}, id * 0.7f + n * 0.3f);
         // Full brightness up to 0.55 of a cell from the point, then darker with distance, which
         // puts shade in the gaps between leaves.
         c = c * (0.55f + 0.45f * Smooth(0.0f, 0.45f, 1.0f - d));
         return Texel{c, 0.18f};
       }},
      {"concrete",
       [](float u, float v) {
         // Multiplying by kSize gives back the pixel index, so each pixel gets its own speck
         // decision. This holds only while the image is written at kSize.
         const float n = Fbm(u, v, 4, 5, 81), speck = Hash01(static_cast<int>(u * kSize), static_cast<int>(v * kSize), 82);
         Rgb c = Mix({0.58f, 0.58f, 0.56f}, {0.76f, 0.76f, 0.73f}, n);
         c = c * (speck > 0.93f ? 0.8f : 1.0f);
         const float joint = std::min(std::abs(u - 0.5f), std::abs(v - 0.5f));
         // The joint is a cross through the middle of the tile, two pixels wide. The nearest pixel
         // centres are 0.0039 away, which gives a brightness of about 0.87; the next ones, at
         // 0.0117, are already past the ramp.
         c = c * (0.75f + 0.25f * Smooth(0.0f, 0.008f, joint));
         return Texel{c, 0.1f};
       }},
      {"metal",
       [](float u, float v) {
         const float brushed = Noise(u, v * 0.05f, 64, 91) * 0.5f + Fbm(u, v, 4, 3, 92) * 0.5f;
         Rgb c = Mix({0.55f, 0.58f, 0.6f}, {0.75f, 0.77f, 0.8f}, brushed);
         const float edge = std::min({u, v, 1.0f - u, 1.0f - v});
         c = c * (0.7f + 0.3f * Smooth(0.0f, 0.02f, edge));
         // Rivet centres sit 0.02 in from the top and bottom edges, at u = 1/8, 3/8, 5/8 and 7/8.
         // Further in than 0.05 the second term becomes 1, far above the 0.08 limit, so no rivet
         // can appear there.
         const float rivet = std::hypot(std::fmod(u * 4.0f, 1.0f) - 0.5f, edge * 4.0f > 0.2f ? 1.0f : (edge * 4.0f - 0.08f) * 5.0f);
         c = c * (rivet < 0.08f ? 1.25f : 1.0f);
         return Texel{c, 0.75f};
       }},
      {"rust",
       [](float u, float v) {
         const float n = Fbm(u, v, 4, 5, 101), pits = Fbm(u, v, 16, 2, 102);
         Rgb c = Mix({0.42f, 0.22f, 0.12f}, {0.72f, 0.40f, 0.18f}, n);
         c = Mix(c, {0.52f, 0.52f, 0.5f}, Smooth(0.62f, 0.72f, Fbm(u, v, 4, 3, 103)) * 0.6f);
         return Texel{c * (0.85f + 0.15f * pits), 0.15f};
       }},
      {"sandbag",
       [](float u, float v) {
         const Bond b = Lay(u, v, 2, 4, 111);
         const float bulge = std::sin(b.lu * kPi) * std::sin(b.lv * kPi);
         const float weave = 0.9f + 0.1f * std::sin(u * kPi * 2.0f * 48.0f) * std::sin(v * kPi * 2.0f * 48.0f);
         Rgb c = Mix({0.55f, 0.49f, 0.34f}, {0.78f, 0.71f, 0.52f}, b.id * 0.4f + Fbm(u, v, 8, 2, 112) * 0.3f + 0.2f);
         // The power flattens the dome so that only the rim goes dark: a bulge of 0.1 still counts
         // as about 0.45. The base must not be negative, which holds because the local coordinates
         // stay within 0..1.
         return Texel{c * (0.35f + 0.65f * std::pow(bulge, 0.35f)) * weave, 0.04f};
       }},
      {"camo",
       [](float u, float v) {
         // Lattices of 3, 4 and 5 cells keep the three patch layers from lining up, and each still
         // wraps.
         const float a = Fbm(u, v, 3, 4, 121), b = Fbm(u, v, 4, 4, 122), d = Fbm(u, v, 5, 3, 123);
         Rgb c{0.45f, 0.47f, 0.30f};
         // The order of these tests is the layering: a later match paints over an earlier one, so
         // the darkest colour wins wherever it applies.
         if (a > 0.55f) c = {0.30f, 0.36f, 0.20f};
         if (b > 0.6f) c = {0.45f, 0.36f, 0.24f};
         if (d > 0.63f) c = {0.16f, 0.16f, 0.12f};
         return Texel{c * (0.95f + 0.1f * Noise(u, v, 64, 124)), 0.06f};
       }},
      {"target",
       [](float u, float v) {
         const float r = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
         // r is 1 at the middle of each side and about 1.41 in the corners, so rings 0 to 4 form
         // the target and 5 and up are the backing. At u = 0.75, v = 0.5, r is 0.5, which lands in
         // ring 2, a red one.
         const int ring = static_cast<int>(r * 5.0f);
         Rgb c = ring >= 5 ? Rgb{0.92f, 0.9f, 0.84f} : (ring % 2 == 0 ? Rgb{0.85f, 0.12f, 0.1f} : Rgb{0.95f, 0.94f, 0.9f});
         const float line = std::abs(r * 5.0f - std::round(r * 5.0f));
         // Darkens the borders between rings. Without the test, further arcs would appear in the
         // corners, where r * 5 passes 6 and 7.
         if (ring < 5) c = c * (0.7f + 0.3f * Smooth(0.0f, 0.06f, line));
         return Texel{c * (0.94f + 0.06f * Fbm(u, v, 8, 2, 131)), 0.1f};
       }},
      {"glass",
       [](float u, float v) {
         const float streak = Smooth(0.6f, 0.95f, Noise(u + v, (u - v) * 0.1f, 8, 141));
         Rgb c = Mix({0.82f, 0.92f, 0.96f}, {1.0f, 1.0f, 1.0f}, streak);
         return Texel{c, 0.95f};
       }},
      {"water",
       [](float u, float v) {
         const float n = Fbm(u, v, 4, 4, 151), w = Fbm(u, v, 16, 2, 152);
         Rgb c = Mix({0.16f, 0.34f, 0.42f}, {0.30f, 0.52f, 0.58f}, n * 0.7f + w * 0.3f);
         return Texel{c, 0.9f};
       }},
      {"rock",
       [](float u, float v) {
         const float n = Fbm(u, v, 4, 5, 161);
         const float crack = Cells(u, v, 6, 162);
         float id = 0;
         Cells(u, v, 6, 162, &id);
         Rgb c = Mix({0.40f, 0.39f, 0.37f}, {0.66f, 0.64f, 0.6f}, n * 0.7f + id * 0.3f);
         const float second = Cells(u + 0.37f, v + 0.11f, 6, 162);
         // Compares the point field with a shifted copy of itself and darkens where the two
         // distances are nearly equal, which draws thin winding lines.
         c = c * (0.6f + 0.4f * Smooth(0.0f, 0.08f, std::abs(second - crack)));
         return Texel{c, 0.12f};
       }},
      {"brick",
       [](float u, float v) {
         const Bond b = Lay(u, v, 4, 8, 171);
         // A brick is 32 pixels wide and 16 high, so halving the vertical distances measures both
         // directions in brick widths and makes all joints equally thick. At lv = 0.04 the
         // distance is 0.02, pure mortar; at 0.1 it is 0.05, pure brick.
         const float mortar = std::min({b.lu, 1.0f - b.lu, (b.lv) * 0.5f, (1.0f - b.lv) * 0.5f});
         Rgb brick = Mix({0.52f, 0.22f, 0.15f}, {0.72f, 0.36f, 0.24f}, b.id * 0.7f + Fbm(u, v, 16, 2, 172) * 0.3f);
         Rgb c = Mix({0.72f, 0.70f, 0.64f}, brick, Smooth(0.02f, 0.05f, mortar));
         return Texel{c, 0.06f};
       }},
      {"canvas",
       [](float u, float v) {
         const float weave = 0.88f + 0.12f * std::abs(std::sin(u * kPi * 64.0f) - std::sin(v * kPi * 64.0f)) * 0.5f;
         Rgb c = Mix({0.38f, 0.42f, 0.26f}, {0.52f, 0.55f, 0.35f}, Fbm(u, v, 4, 4, 181));
         return Texel{c * weave, 0.05f};
       }},
      {"rubber",
       [](float u, float v) {
         // Eight whole bands down the tile, bent into chevrons by the distance from the middle
         // column. That distance is the same at the left and right edges, so the bands meet there.
         const float tread = std::fmod(v * 8.0f + std::abs(u - 0.5f) * 2.0f, 1.0f);
         Rgb c = Mix({0.10f, 0.10f, 0.11f}, {0.2f, 0.2f, 0.21f}, Fbm(u, v, 8, 3, 191));
         return Texel{c * (tread < 0.4f ? 0.7f : 1.0f), 0.25f};
       }},
  };
  return list;
}

// The effects atlas: 4 x 4 cells; the renderer names them by index (see ParticleSystem).
Texel EffectCell(int cell, float x, float y) {  // x, y in -1..1 within the cell
  // r is 1 at the middle of a cell's sides and larger in its corners, so a shape that reaches zero
  // at r = 1 cannot spill into the neighbouring cell.
  const float r = std::hypot(x, y);
  const float angle = std::atan2(y, x);
  const Rgb white{1, 1, 1};
  switch (cell) {
    case 0: case 1: case 2: case 3: {  // muzzle flash, four frames: a star of spikes around a hot core
      // The factor 2.5 with the absolute value gives five spikes, and also makes the pattern meet
      // itself where the angle jumps from pi to -pi. Each frame turns the star by 0.9 / 2.5 = 0.36
      // radians.
      const float spikes = std::pow(std::abs(std::cos(angle * 2.5f + static_cast<float>(cell) * 0.9f)), 8.0f);
      // Every frame is as bright at its core; they differ in the reach of their spikes.
      const float reach = 0.4f + 0.55f * spikes * (1.0f - 0.12f * static_cast<float>(cell));
      const float a = Clamp01(1.0f - r / reach);
      const Rgb c = Mix({1.0f, 0.55f, 0.15f}, {1.0f, 0.95f, 0.75f}, Clamp01(1.0f - r * 2.2f));
      return {c, std::min(1.0f, std::pow(a, 1.5f) + Clamp01(1.0f - r * 4.0f))};
    }
    case 4: case 5: case 6: case 7: {  // smoke puffs, four shapes
      const std::uint32_t seed = 300u + static_cast<std::uint32_t>(cell);
      const float n = Fbm(x * 0.5f + 0.5f, y * 0.5f + 0.5f, 4, 4, seed);
      // The first factor fades the rim and is full up to r = 0.375; the second lets the noise eat
      // holes. Adding (1 - r) to the noise favours the middle, so the puff frays mostly at its
      // edge.
      const float a = Clamp01((1.0f - r) * 1.6f) * Smooth(0.25f, 0.75f, n + (1.0f - r) * 0.35f);
      return {white * (0.75f + 0.25f * n), a};
    }
    case 8: {  // spark: a soft hot dot
      const float a = std::exp(-r * r * 9.0f);
      return {Mix({1.0f, 0.7f, 0.3f}, white, a), a};
    }
    case 9: {  // tracer: a streak along x, bright in the middle
      const float a = std::exp(-y * y * 40.0f) * Clamp01(1.0f - x * x);
      return {Mix({1.0f, 0.75f, 0.35f}, white, a), a};
    }
    case 10: {  // glass shard: a sharp pale triangle
      // The apex is at y = 0.9 and the base at y = -0.8. The sloping sides would reach |x| = 0.77
      // at the base, so the 0.7 limit trims the two lower corners.
      const bool inside = y > -0.8f && y < 0.9f - std::abs(x) * 2.2f && std::abs(x) < 0.7f;
      return {Rgb{0.85f, 0.95f, 1.0f} * (0.8f + 0.2f * (x + 1.0f)), inside ? 0.75f : 0.0f};
    }
    case 11: {  // blob shadow
      return {Rgb{0, 0, 0}, Clamp01(1.0f - r) * Clamp01(1.0f - r) * 0.8f};
    }
    case 12: {  // fireball: orange noise, hot in the middle
      const float n = Fbm(x * 0.5f + 0.5f, y * 0.5f + 0.5f, 4, 4, 412);
      const float a = Clamp01((1.0f - r) * 1.8f) * Smooth(0.2f, 0.6f, n + (1.0f - r) * 0.4f);
      return {Mix({0.9f, 0.3f, 0.05f}, {1.0f, 0.85f, 0.4f}, Clamp01(1.0f - r * 1.3f) * n * 1.4f), a};
    }
    case 13: {  // dust: a soft, grainy puff
      const float n = Fbm(x * 0.5f + 0.5f, y * 0.5f + 0.5f, 8, 3, 413);
      return {white, Clamp01(1.0f - r) * (0.5f + 0.5f * n) * 0.8f};
    }
    case 14: {  // ring, for shock waves
      // Peaks at r = 0.8 and falls off equally inwards and outwards.
      const float a = std::exp(-std::pow((r - 0.8f) * 9.0f, 2.0f));
      return {white, a};
    }
    default: {  // shell casing: a small brass capsule
      // d is zero along the straight middle and grows only past |x| = 0.55, which rounds the ends.
      // The shape reaches |x| = 0.9 and about 0.12 above and below the axis.
      const float d = std::max(std::abs(x) - 0.55f, 0.0f);
      const float inside = std::hypot(d, y / 0.35f) < 0.35f ? 1.0f : 0.0f;
      return {Mix({0.55f, 0.42f, 0.15f}, {1.0f, 0.88f, 0.5f}, Clamp01(0.6f - y)), inside};
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path root = argc > 1 ? argv[1] : "content/textures";
  std::error_code ec;
  // Creates the root folder as well, which the images outside materials need. A folder that exists
  // already is not an error.
  std::filesystem::create_directories(root / "materials", ec);
  if (ec) {
    std::fprintf(stderr, "make_materials: cannot create %s: %s\n", (root / "materials").string().c_str(), ec.message().c_str());
    return 1;
  }
  bool ok = true;
  // Write stands before ok on purpose: the other way round, && would skip every remaining file
  // after the first failure.
  for (const auto& [name, paint] : Materials()) ok = Write(root / "materials" / (name + ".png"), kSize, paint) && ok;
  constexpr int kCell = 64;
  ok = Write(root / "effects.png", kCell * 4, [](float u, float v) {
         const int cx = std::min(3, static_cast<int>(u * 4.0f)), cy = std::min(3, static_cast<int>(v * 4.0f));
         const float x = (u * 4.0f - static_cast<float>(cx)) * 2.0f - 1.0f, y = (v * 4.0f - static_cast<float>(cy)) * 2.0f - 1.0f;
         // Rows run downwards in the image, so y is negated to make up positive inside a cell.
         // Cells count from the top left: u = 0.6, v = 0.3 falls in column 2 of row 1, cell 6,
         // with x = -0.2 and y = 0.6.
         return EffectCell(cy * 4 + cx, x, -y);
       }) && ok;
  // Cloud cover for the sky: a soft, tiling fbm in the alpha channel.
  ok = Write(root / "clouds.png", kSize, [](float u, float v) {
         const float n = Fbm(u, v, 4, 5, 501);
         return Texel{{1, 1, 1}, Smooth(0.45f, 0.8f, n)};
       }) && ok;
  // Screen feedback: the hurt vignette (red towards the edges), the hit marker (an open X) and the
  // hit-direction pip.
  ok = Write(root / "vignette.png", kSize, [](float u, float v) {
         const float x = u * 2.0f - 1.0f, y = v * 2.0f - 1.0f;
         // Weighting x less leaves the sides clearer than the top and bottom: r is about 0.89 at
         // the middle of a side, 1 at the top and 1.34 in a corner, where the ramp is full.
         const float r = std::sqrt(x * x * 0.8f + y * y);
         return Texel{{0.75f, 0.02f, 0.02f}, Smooth(0.55f, 1.3f, r)};
       }) && ok;
  ok = Write(root / "hitmarker.png", 64, [](float u, float v) {
         // Folds the four quarters onto one, so a single diagonal stroke becomes all four arms.
         const float x = std::abs(u * 2.0f - 1.0f), y = std::abs(v * 2.0f - 1.0f);
         const float along = (x + y) * 0.7071f, across = std::abs(x - y) * 0.7071f;
         const float stroke = 1.0f - Smooth(0.05f, 0.09f, across);
         // Cuts the stroke off near the centre and again near its outer end, which leaves the gap
         // in the middle of the X.
         const float a = stroke * Smooth(0.3f, 0.36f, along) * (1.0f - Smooth(0.9f, 0.96f, along));
         return Texel{{1, 1, 1}, a};
       }) && ok;
  ok = Write(root / "hurtdir.png", 64, [](float u, float v) {
         const float x = u * 2.0f - 1.0f, y = v * 2.0f - 1.0f;
         const float r = std::hypot(x, y);
         // Goes above 1 near the centre, and Write clamps it, so the pip has a solid core out to
         // about r = 0.15 before it fades.
         return Texel{{1.0f, 0.15f, 0.1f}, Clamp01(1.0f - r) * Clamp01(1.0f - r) * 1.4f};
       }) && ok;
  if (ok) std::printf("make_materials: wrote %zu materials, effects.png and clouds.png under %s\n", Materials().size(), root.string().c_str());
  // A single failed image makes the exit code nonzero, so a calling script can notice even though
  // the other files were written.
  return ok ? 0 : 1;
}
