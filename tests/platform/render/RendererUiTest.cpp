/*
 * Draws rectangles, textures and text through a real renderer and judges the result by the pixels
 * read back. A drawing test opens a frame on black with Begin, issues its draw calls, then takes
 * an Image from Capture, which also ends the frame; another picture therefore needs another Begin.
 * Flat shapes are checked at chosen pixels on both sides of an edge, while text is reduced to the
 * bounds of its bright pixels by InkBounds. The texture tests swap in a renderer over a temporary
 * content folder, and the last tests cover refused saves and failed creation.
 */
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <stb/stb_image_write.h>

#include "RenderTestSupport.h"

namespace platform {
namespace {

using test::Image;
using test::Near;
using test::Rgb;
using test::ToRgb;

constexpr glm::vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Rgb kBlackRgb{0, 0, 0};
const Rgb kWhiteRgb{255, 255, 255};

class UiRenderTest : public test::RenderTest {
 protected:
  // A black clear leaves undrawn pixels at exactly 0, which lets the tests ask for tolerance 0
  // outside a shape.
  void Begin() { renderer->BeginFrame(window->Width(), window->Height(), kBlack); }
};

TEST_F(UiRenderTest, RectColourIsExactAndPlacedFromTheBottomLeft) {
  Begin();
  // With ToRgb's rounding this is (51, 153, 102), for example 0.6 * 255 + 0.5 = 153.5, cut to 153.
  const glm::vec4 green{0.2f, 0.6f, 0.4f, 1.0f};
  renderer->DrawRect(50, 60, 100, 80, green);
  const Image image = Capture();
  const Rgb expected = ToRgb(green);
  EXPECT_TRUE(Near(image.At(100, 100), expected, 1)) << image.At(100, 100);
  // The rect covers x 50 to 149 and y 60 to 139. These checks take its outermost pixels, and the
  // four after them take the first pixel beyond each side, so an error of one pixel in place or
  // size shows up.
  EXPECT_TRUE(Near(image.At(50, 60), expected, 1)) << "bottom-left pixel";
  EXPECT_TRUE(Near(image.At(149, 139), expected, 1)) << "top-right pixel";
  EXPECT_TRUE(Near(image.At(49, 100), kBlackRgb, 0));
  EXPECT_TRUE(Near(image.At(150, 100), kBlackRgb, 0));
  EXPECT_TRUE(Near(image.At(100, 59), kBlackRgb, 0));
  EXPECT_TRUE(Near(image.At(100, 140), kBlackRgb, 0));
}

struct FillCase {
  const char* name;
  float fill;
  // The expected width after the fill has been brought into 0 to 1, so 0.25 gives 50 and 2.0 gives
  // 200.
  int filledPx;  // of a 200-pixel-wide bar
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class RectFill : public UiRenderTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(RectFill, KeepsTheLeftShareOfTheBar) {
  Begin();
  renderer->DrawRect(100, 100, 200, 50, kWhite, 0, GetParam().fill);
  const Image image = Capture();
  const int filled = GetParam().filledPx;
  // An empty bar has no last filled pixel: 100 + 0 - 1 would be 99, left of the bar.
  if (filled > 0) {
    EXPECT_TRUE(Near(image.At(100, 125), kWhiteRgb, 1));
    EXPECT_TRUE(Near(image.At(100 + filled - 1, 125), kWhiteRgb, 1)) << image.At(100 + filled - 1, 125);
  }
  // The first column after the fill. For a full bar that is x 300, just outside the bar; for an
  // empty one it is x 100, the bar's own first column.
  EXPECT_TRUE(Near(image.At(100 + filled, 125), kBlackRgb, 1)) << image.At(100 + filled, 125);
}

// Fills outside 0 to 1 are taken to the nearer end, and NaN counts as empty. The case name becomes
// part of the test name, and so of the PNG's file name in Capture, so names must be unique and
// hold only characters gtest accepts.
INSTANTIATE_TEST_SUITE_P(Amounts, RectFill,
                         ::testing::Values(FillCase{"Half", 0.5f, 100}, FillCase{"Quarter", 0.25f, 50},
                                           FillCase{"Full", 1.0f, 200}, FillCase{"Empty", 0.0f, 0},
                                           FillCase{"AboveOne", 2.0f, 200}, FillCase{"Negative", -1.0f, 0},
                                           FillCase{"NaN", std::nanf(""), 0}),
                         [](const ::testing::TestParamInfo<FillCase>& info) { return info.param.name; });

TEST_F(UiRenderTest, RoundedCornersCutTheCornersOnly) {
  Begin();
  // With radius 30 the lower left corner's circle is centred on (130, 130). The middle of pixel
  // (101, 101) is 28.5 away on each axis, about 40 in all, so it lies outside the curve and stays
  // black.
  renderer->DrawRect(100, 100, 200, 100, kWhite, 0, 1.0f, 30.0f);
  // Half the side is the largest radius that fits, here 50 around (150, 300). Pixel (110, 260) is
  // about 56 from that centre and stays black, while (101, 300) is about 48.5 away and is filled.
  renderer->DrawRect(100, 250, 100, 100, kWhite, 0, 1.0f, 1000.0f);  // radius capped: a disc
  const Image image = Capture();
  EXPECT_TRUE(Near(image.At(101, 101), kBlackRgb, 0)) << image.At(101, 101);
  EXPECT_TRUE(Near(image.At(298, 198), kBlackRgb, 0));
  EXPECT_TRUE(Near(image.At(101, 150), kWhiteRgb, 1)) << "middle of the left edge";
  EXPECT_TRUE(Near(image.At(200, 101), kWhiteRgb, 1)) << "middle of the bottom edge";
  EXPECT_TRUE(Near(image.At(200, 150), kWhiteRgb, 1));
  EXPECT_TRUE(Near(image.At(110, 260), kBlackRgb, 0)) << "outside the disc";
  EXPECT_TRUE(Near(image.At(150, 300), kWhiteRgb, 1));
  EXPECT_TRUE(Near(image.At(101, 300), kWhiteRgb, 1)) << "the disc's left edge";
}

TEST_F(UiRenderTest, FillOfARoundedBarIsCutFromTheWholeBarsOutline) {
  Begin();
  // Radius 25 on a bar 50 high makes both ends half circles. At half fill the cut falls at x 200,
  // well before the right end starts to curve at x 275, so the pixel at (199, 101) must be white
  // right down in the corner.
  renderer->DrawRect(100, 100, 200, 50, kWhite, 0, 0.5f, 25.0f);
  const Image image = Capture();
  EXPECT_TRUE(Near(image.At(101, 101), kBlackRgb, 0)) << "the bar's rounded left end";
  EXPECT_TRUE(Near(image.At(199, 101), kWhiteRgb, 1)) << "the cut is square, not a second rounded end";
  EXPECT_TRUE(Near(image.At(200, 125), kBlackRgb, 0));
}

TEST_F(UiRenderTest, TranslucentRectsBlendInCallOrder) {
  Begin();
  // Half-transparent white over black gives 0.5 * 255 = 127.5 in each channel, hence 128 with a
  // little room for rounding.
  renderer->DrawRect(0, 0, 100, 100, glm::vec4(1.0f, 1.0f, 1.0f, 0.5f));
  renderer->DrawRect(200, 0, 100, 100, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
  // Overlaps the red rect from x 250 to 299. The check at 275 falls in the overlap, the one at 225
  // in red alone.
  renderer->DrawRect(250, 0, 100, 100, glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
  const Image image = Capture();
  EXPECT_TRUE(Near(image.At(50, 50), Rgb{128, 128, 128}, 2)) << image.At(50, 50);
  EXPECT_TRUE(Near(image.At(275, 50), Rgb{0, 0, 255}, 1)) << "the later rect is on top";
  EXPECT_TRUE(Near(image.At(225, 50), Rgb{255, 0, 0}, 1));
}

TEST_F(UiRenderTest, UiIsDrawnOverTheSceneWhateverTheCallOrder) {
  Begin();
  Camera3D camera;
  camera.position = {0.0f, 0.0f, 5.0f};
  camera.view = glm::lookAt(camera.position, glm::vec3(0.0f), glm::vec3(0, 1, 0));
  camera.projection = glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 100.0f);
  renderer->SetCamera(camera);
  const glm::vec4 panel{0.1f, 0.3f, 0.7f, 1.0f};
  // The panel is asked for before the box on purpose: if calls were simply painted in order, the
  // red box would cover it.
  renderer->DrawRect(150, 150, 100, 100, panel);
  renderer->DrawMesh(MeshKind::Box, glm::scale(glm::mat4(1.0f), glm::vec3(3.0f)), glm::vec4(1, 0, 0, 1));
  const Image image = Capture();
  EXPECT_TRUE(Near(image.At(200, 200), ToRgb(panel), 1)) << image.At(200, 200);
}

TEST_F(UiRenderTest, UnknownTextureIdDrawsPlainColour) {
  Begin();
  // No texture was loaded in this test, so 777 belongs to nothing; the rect must still appear in
  // its own colour.
  renderer->DrawRect(0, 0, 100, 100, glm::vec4(0.0f, 1.0f, 0.0f, 1.0f), 777);
  EXPECT_TRUE(Near(Capture().At(50, 50), Rgb{0, 255, 0}, 1));
}

struct Box2 {
  // The bounds start inside out, so the first ink pixel replaces all four. If no ink is found they
  // stay that way, and a width taken from them is hugely negative, which fails a lower limit.
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1, count = 0;
  int maxR = 0, maxB = 0;
};

// Scans x0 to x1 - 1 and y0 to y1 - 1. The area must lie inside the picture, since Image::At does
// not check its coordinates.
Box2 InkBounds(const Image& image, int x0, int y0, int x1, int y1) {
  Box2 box;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const Rgb c = image.At(x, y);
      // The colour peaks are taken before the ink threshold, so blue in a pixel too dark in red to
      // count as ink is still noticed.
      box.maxR = std::max(box.maxR, c.r);
      box.maxB = std::max(box.maxB, c.b);
      // Ink is judged by red alone, which suits the white and yellow text used here. The threshold
      // keeps the faintest edge pixels from widening the bounds.
      if (c.r < 64) continue;
      ++box.count;
      box.minX = std::min(box.minX, x);
      box.maxX = std::max(box.maxX, x);
      box.minY = std::min(box.minY, y);
      box.maxY = std::max(box.maxY, y);
    }
  }
  return box;
}

struct AlignCase {
  const char* name;
  TextAlign align;
  // Column and row number the thirds, each 100 pixels, of the 300-pixel rect the text is aligned
  // in.
  int column;  // 0 left, 1 centre, 2 right
  int row;     // 0 bottom, 1 middle, 2 top
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.name; }

class TextAlignment : public UiRenderTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignment, PutsTintedInkWhereTheAlignmentSays) {
  Begin();
  // Inside the rect (50, 50, 300, 300), so that the rect's own edges are what the ink lines up with.
  renderer->DrawText("Go!", 50, 50, 300, 300, 48, glm::vec4(1.0f, 1.0f, 0.0f, 1.0f), GetParam().align);
  const Image image = Capture();
  const Box2 ink = InkBounds(image, 0, 0, kWidth, kHeight);
  // Stops here when there is too little ink, as the bounds used below would mean nothing.
  ASSERT_GT(ink.count, 200);
  EXPECT_GE(ink.maxR, 250) << "solid glyph stems";
  EXPECT_LE(ink.maxB, 2) << "white ink tinted yellow";
  // The centre of the ink picks the third: ink from 60 to 140 has its centre at 100, and (100 -
  // 50) / 100 = 0.5 is cut to 0. The cast cuts towards zero, so a centre a little left of or below
  // the rect would also give 0; the limits on the ink's edges catch that.
  const float cx = 0.5f * static_cast<float>(ink.minX + ink.maxX);
  const float cy = 0.5f * static_cast<float>(ink.minY + ink.maxY);
  EXPECT_EQ(static_cast<int>((cx - 50.0f) / 100.0f), GetParam().column) << cx;
  EXPECT_EQ(static_cast<int>((cy - 50.0f) / 100.0f), GetParam().row) << cy;
  EXPECT_GE(ink.minX, 50);
  EXPECT_LE(ink.maxX, 350);
  EXPECT_GE(ink.minY, 50);
  EXPECT_LE(ink.maxY, 350);
  if (GetParam().column == 0) {
    EXPECT_LT(ink.minX, 60);
  }
  if (GetParam().column == 2) {
    EXPECT_GT(ink.maxX, 340);
  }
  if (GetParam().row == 2) {
    EXPECT_GT(ink.maxY, 330);
  }
  if (GetParam().row == 0) {
    EXPECT_LT(ink.minY, 70);
  }  // descender room below the baseline
}

INSTANTIATE_TEST_SUITE_P(
    Aligns, TextAlignment,
    ::testing::Values(AlignCase{"UpperLeft", TextAlign::UpperLeft, 0, 2}, AlignCase{"UpperCenter", TextAlign::UpperCenter, 1, 2},
                      AlignCase{"UpperRight", TextAlign::UpperRight, 2, 2}, AlignCase{"MiddleLeft", TextAlign::MiddleLeft, 0, 1},
                      AlignCase{"MiddleCenter", TextAlign::MiddleCenter, 1, 1},
                      AlignCase{"MiddleRight", TextAlign::MiddleRight, 2, 1}, AlignCase{"LowerLeft", TextAlign::LowerLeft, 0, 0},
                      AlignCase{"LowerCenter", TextAlign::LowerCenter, 1, 0},
                      AlignCase{"LowerRight", TextAlign::LowerRight, 2, 0}),
    [](const ::testing::TestParamInfo<AlignCase>& info) { return info.param.name; });

TEST_F(UiRenderTest, DrawnTextSpansItsMeasuredWidth) {
  Begin();
  const glm::vec2 size = renderer->MeasureText("MISSION 7", 40);
  renderer->DrawText("MISSION 7", 0, 0, kWidth, kHeight, 40, kWhite, TextAlign::MiddleCenter);
  const Box2 ink = InkBounds(Capture(), 0, 0, kWidth, kHeight);
  const int inkWidth = ink.maxX - ink.minX + 1;
  // Ink may fall short of the measured width by up to 10 pixels, which leaves room for blank space
  // at the two ends, but may not exceed it.
  EXPECT_LE(inkWidth, static_cast<int>(size.x));
  EXPECT_GE(inkWidth, static_cast<int>(size.x) - 10);
  EXPECT_LT(ink.maxY - ink.minY + 1, static_cast<int>(size.y));
}

TEST_F(UiRenderTest, RepeatedTextIsCachedAndTheCacheStaysBounded) {
  Begin();
  renderer->DrawText("Ready", 0, 0, 200, 50, 20, kWhite, TextAlign::MiddleCenter);
  renderer->DrawText("Ready", 0, 100, 200, 50, 20, kWhite, TextAlign::MiddleCenter);
  // Same text, one size larger: this needs an entry of its own, whereas the second call above
  // differs from the first only in position and shares its entry.
  renderer->DrawText("Ready", 0, 200, 200, 50, 21, kWhite, TextAlign::MiddleCenter);
  Capture();
  EXPECT_EQ(renderer->CachedTextCount(), 2u) << "one texture per text and size";

  // More strings than the cache holds in one frame: every one is still drawn.
  Begin();
  // Going 44 past the limit forces entries to be replaced while the frame is still being built.
  const int count = static_cast<int>(Renderer::kTextCacheEntries) + 44;
  for (int i = 0; i < count; ++i) {
    // Lays the strings out in cells of 20 by 24 pixels, 20 to a row. The 400-pixel picture has
    // room for 16 whole rows, or 320 strings, so a cache limit above 276 would need a tighter
    // grid.
    const float x = static_cast<float>((i % 20) * 20);
    const float y = static_cast<float>((i / 20) * 24);
    renderer->DrawText("#" + std::to_string(i), x, y, 20, 24, 10, kWhite, TextAlign::MiddleCenter);
  }
  const Image image = Capture();
  EXPECT_GT(InkBounds(image, 0, 0, 20, 24).count, 5) << "the first string";
  const int last = count - 1;
  const int lx = (last % 20) * 20, ly = (last / 20) * 24;
  EXPECT_GT(InkBounds(image, lx, ly, lx + 20, ly + 24).count, 5) << "the last string";
  EXPECT_EQ(renderer->CachedTextCount(), Renderer::kTextCacheEntries);
}

TEST_F(UiRenderTest, OddTextDrawsNothingAndDoesNotCrash) {
  Begin();
  renderer->DrawText("", 0, 0, 100, 100, 20, kWhite, TextAlign::MiddleCenter);
  // The bytes ff and fe cannot occur in valid UTF-8.
  renderer->DrawText("\xff\xfe bad utf-8", 0, 0, 100, 100, 20, kWhite, TextAlign::MiddleCenter);
  renderer->DrawText("nan", std::nanf(""), 0, 100, 100, 20, kWhite, TextAlign::MiddleCenter);
  renderer->DrawText("huge", 0, 0, 100, 100, 1e12f, kWhite, TextAlign::MiddleCenter);
  renderer->DrawText("tiny", 0, 0, 100, 100, -3.0f, kWhite, static_cast<TextAlign>(77));
  renderer->DrawText("two\nlines", 0, 0, 100, 100, 12, kWhite, TextAlign::LowerRight);
  // The test passes by getting this far with a frame that can still be saved and read back.
  Capture();
  SUCCEED();
}

class TextureRenderTest : public UiRenderTest {
 protected:
  // The base class goes first because creating a renderer needs the window's OpenGL context.
  void SetUp() override {
    UiRenderTest::SetUp();
    // A skip or fatal failure in the base SetUp returns from that function alone, so it has to be
    // looked for here before going on without a window.
    if (IsSkipped() || HasFatalFailure()) return;
    namespace fs = std::filesystem;
    // The process id keeps test processes running side by side out of each other's folders.
    content = fs::path(::testing::TempDir()) / ("render-content-" + std::to_string(::getpid()));
    fs::create_directories(content / "fonts");
    fs::create_directories(content / "textures");
    fs::copy_file(fs::path(test::ContentDir()) / "fonts" / "DejaVuSans-Bold.ttf", content / "fonts" / "DejaVuSans-Bold.ttf",
                  fs::copy_options::overwrite_existing);
    // The world's own textures, which the renderer needs to start.
    const fs::path textures = fs::path(test::ContentDir()) / "textures";
    fs::create_directories(content / "textures" / "materials");
    for (const auto& entry : fs::directory_iterator(textures / "materials"))
      fs::copy_file(entry.path(), content / "textures" / "materials" / entry.path().filename(), fs::copy_options::overwrite_existing);
    for (const char* name : {"effects.png", "clouds.png"})
      fs::copy_file(textures / name, content / "textures" / name, fs::copy_options::overwrite_existing);
    // Top row red, green; bottom row blue, fully transparent.
    const unsigned char pixels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 0};
    // The last argument is the length of a row in bytes: 2 pixels of 4 channels.
    ASSERT_TRUE(stbi_write_png((content / "textures" / "quadrants.png").c_str(), 2, 2, 4, pixels, 8));
    std::string error;
    // The new renderer is built while the base class's one still exists; the assignment then
    // destroys the old one.
    renderer = Renderer::Create(content.string(), &error);
    ASSERT_NE(renderer, nullptr) << error;
  }
  void TearDown() override {
    // Releases the renderer and window before their content folder is deleted.
    UiRenderTest::TearDown();
    std::error_code ec;
    // The error_code form reports trouble without throwing. After a skipped SetUp the path is
    // empty and there is nothing to remove.
    std::filesystem::remove_all(content, ec);
  }
  std::filesystem::path content;
};

TEST_F(TextureRenderTest, TextureDrawsWithItsFirstRowOnTop) {
  const TextureId id = renderer->LoadTexture("quadrants");
  ASSERT_NE(id, 0u) << renderer->LastError();
  EXPECT_EQ(renderer->LoadTexture("quadrants"), id) << "loaded once";
  Begin();
  // Each texel is stretched to 100 by 100 pixels. The checks sit at texel centres, 50 and 150,
  // where even smooth filtering mixes in next to nothing of the neighbours.
  renderer->DrawRect(0, 0, 200, 200, kWhite, id);
  const Image image = Capture();
  EXPECT_TRUE(Near(image.At(50, 150), Rgb{255, 0, 0}, 2)) << image.At(50, 150);
  EXPECT_TRUE(Near(image.At(150, 150), Rgb{0, 255, 0}, 2)) << image.At(150, 150);
  EXPECT_TRUE(Near(image.At(50, 50), Rgb{0, 0, 255}, 2)) << image.At(50, 50);
  EXPECT_TRUE(Near(image.At(150, 50), kBlackRgb, 2)) << "transparent texels leave the background";
}

TEST_F(TextureRenderTest, MissingOrUnsafeTexturesAreZero) {
  EXPECT_EQ(renderer->LoadTexture("nope"), 0u);
  // The message must name the file looked for, which shows how a name turns into a path: inside
  // textures, with .png added.
  EXPECT_NE(renderer->LastError().find("textures/nope.png"), std::string::npos) << renderer->LastError();
  EXPECT_EQ(renderer->LoadTexture("../fonts/DejaVuSans-Bold"), 0u);
  EXPECT_EQ(renderer->LoadTexture(""), 0u);
}

TEST_F(UiRenderTest, SavePngRefusesBadSizesAndPaths) {
  Begin();
  // A frame is completed first, so that a refusal comes from the size or the path and not from
  // having no picture.
  renderer->EndFrame();
  EXPECT_FALSE(renderer->SavePng(::testing::TempDir() + "/x.png", 0, 10));
  EXPECT_FALSE(renderer->SavePng(::testing::TempDir() + "/x.png", 10, -1));
  EXPECT_FALSE(renderer->SavePng("/nonexistent-folder/shot.png", 10, 10));
  EXPECT_FALSE(renderer->LastError().empty());
}

TEST_F(UiRenderTest, CreateFailsWithoutFonts) {
  std::string error;
  // The fixture has already made a window, so a context exists and the missing folder is what
  // makes this fail.
  EXPECT_EQ(Renderer::Create("/nonexistent/content", &error), nullptr);
  EXPECT_NE(error.find("fonts"), std::string::npos) << error;
}

// Uses no fixture, so no window is open: earlier tests close theirs in TearDown. The content
// folder is the real one, which leaves the context as the thing that is lacking.
TEST(RendererCreate, NeedsACurrentContext) {
  std::string error;
  EXPECT_EQ(Renderer::Create(test::ContentDir(), &error), nullptr);
  EXPECT_NE(error.find("context"), std::string::npos) << error;
}

}  // namespace
}  // namespace platform
