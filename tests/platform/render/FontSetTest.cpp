/*
 * Checks how text is measured and turned into pixels with the fonts of the content folder. The
 * fixture loads a fresh font set for each test, and the rasterizing test holds the bitmap to the
 * size Measure reports. Most checks compare ratios or bounds rather than exact pixel figures.
 */
#include "platform/render/FontSet.h"

#include <cmath>

#include <gtest/gtest.h>

#include "RenderTestSupport.h"

namespace platform {
namespace {

class FontSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    fonts = FontSet::Load(test::ContentDir(), &error);
    // A fatal failure in SetUp skips the test body, so the tests can use fonts without a null
    // check.
    ASSERT_NE(fonts, nullptr) << error;
  }
  std::unique_ptr<FontSet> fonts;
};

TEST_F(FontSetTest, LoadsTheShippedBoldFace) {
  EXPECT_NE(fonts->FontPath().find("DejaVuSans-Bold.ttf"), std::string::npos) << fonts->FontPath();
}

TEST_F(FontSetTest, WidthGrowsWithTextAndSize) {
  const glm::vec2 hi = fonts->Measure("Hi", 32);
  const glm::vec2 hello = fonts->Measure("Hello", 32);
  const glm::vec2 helloBig = fonts->Measure("Hello", 64);
  EXPECT_GT(hi.x, 10.0f);
  EXPECT_GT(hello.x, hi.x);
  EXPECT_EQ(hello.y, hi.y);  // one line is one line high, whatever the letters
  EXPECT_NEAR(helloBig.x / hello.x, 2.0f, 0.15f);
  EXPECT_NEAR(helloBig.y / hello.y, 2.0f, 0.15f);
}

TEST_F(FontSetTest, EmptyTextHasNoWidthButALineHeight) {
  const glm::vec2 empty = fonts->Measure("", 24);
  EXPECT_EQ(empty.x, 0.0f);
  EXPECT_EQ(empty.y, fonts->Measure("x", 24).y);
}

TEST_F(FontSetTest, LinesStackAndTheWidestSetsTheWidth) {
  const glm::vec2 one = fonts->Measure("LEVEL COMPLETE", 24);
  const glm::vec2 two = fonts->Measure("GO\nLEVEL COMPLETE", 24);
  EXPECT_EQ(two.x, one.x);
  // Two lines need not be exactly twice one: the bounds leave room for line spacing.
  EXPECT_GT(two.y, 1.8f * one.y);
  EXPECT_LT(two.y, 2.6f * one.y);
}

TEST_F(FontSetTest, OddSizesFallBackToSoundOnes) {
  // NaN and negative sizes become 1, fractions round to the nearest pixel and huge sizes stop at
  // the maximum.
  EXPECT_EQ(FontSet::PixelSize(std::nanf("")), 1);
  EXPECT_EQ(FontSet::PixelSize(-5.0f), 1);
  EXPECT_EQ(FontSet::PixelSize(23.6f), 24);
  EXPECT_EQ(FontSet::PixelSize(1e9f), FontSet::kMaxFontPx);
  EXPECT_GT(fonts->Measure("abc", std::nanf("")).y, 0.0f);
}

TEST_F(FontSetTest, RasterizedTextIsPremultipliedWhiteInkOfTheMeasuredSize) {
  TextBitmap bitmap;
  ASSERT_TRUE(fonts->Rasterize("Score 120", 28, TextAlign::MiddleCenter, bitmap));
  const glm::vec2 size = fonts->Measure("Score 120", 28);
  EXPECT_EQ(bitmap.width, static_cast<int>(size.x));
  EXPECT_EQ(bitmap.height, static_cast<int>(size.y));
  // Rows may be wider than the text, so the buffer is sized by rowLength, at 4 bytes a pixel.
  ASSERT_GE(bitmap.rowLength, bitmap.width);
  ASSERT_EQ(bitmap.rgba.size(), static_cast<std::size_t>(bitmap.rowLength * bitmap.height * 4));
  int inked = 0;
  for (std::size_t i = 0; i < bitmap.rgba.size(); i += 4) {
    const std::uint8_t a = bitmap.rgba[i + 3];
    // White multiplied by its alpha equals the alpha: a half-covered pixel is 128 in all four
    // channels.
    ASSERT_EQ(bitmap.rgba[i], a);
    ASSERT_EQ(bitmap.rgba[i + 1], a);
    ASSERT_EQ(bitmap.rgba[i + 2], a);
    if (a == 255) ++inked;
  }
  // Without this a fully transparent bitmap would pass the loop.
  EXPECT_GT(inked, 50);
}

TEST_F(FontSetTest, NothingToRasterizeForEmptyText) {
  TextBitmap bitmap;
  EXPECT_FALSE(fonts->Rasterize("", 20, TextAlign::UpperLeft, bitmap));
  EXPECT_EQ(bitmap.width, 0);
}

TEST(FontSetLoad, MissingFolderNamesTheFolder) {
  std::string error;
  EXPECT_EQ(FontSet::Load("/nonexistent/content", &error), nullptr);
  EXPECT_NE(error.find("/nonexistent/content/fonts"), std::string::npos) << error;
}

}  // namespace
}  // namespace platform
