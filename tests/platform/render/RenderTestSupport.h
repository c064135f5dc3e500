#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace platform::test {

// The game's shipped content folder, where the UI fonts live.
inline std::string ContentDir() { return std::string(ARMY_SOURCE_DIR) + "/content"; }

// Asks SDL for the EGL offscreen driver unless the run already chose one (an X11 run under Xvfb).
inline void UseOffscreenVideoUnlessSet() { setenv("SDL_VIDEODRIVER", "offscreen", 0); }

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// A screenshot read back from PNG; pixels addressed like the renderer's 2D: from the bottom-left.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;

  Rgb At(int x, int yFromBottom) const {
    const int row = height - 1 - yFromBottom;
    const std::size_t i = (static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

inline Image ReadPng(const std::string& path) {
  Image image;
  int channels = 0;
  stbi_uc* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 3);
  if (!data) return image;
  image.rgb.assign(data, data + static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3);
  stbi_image_free(data);
  return image;
}

inline bool Near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline Rgb ToRgb(glm::vec4 c) {
  return {static_cast<int>(c.x * 255.0f + 0.5f), static_cast<int>(c.y * 255.0f + 0.5f), static_cast<int>(c.z * 255.0f + 0.5f)};
}

inline std::ostream& operator<<(std::ostream& os, Rgb c) { return os << "(" << c.r << "," << c.g << "," << c.b << ")"; }

// An offscreen window and a renderer over it; skips the test when this machine has no OpenGL 3.3.
class RenderTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 400;
  static constexpr int kHeight = 400;

  void SetUp() override {
    UseOffscreenVideoUnlessSet();
    std::string error;
    window = Window::Create("render test", kWidth, kHeight, &error);
    if (!window) GTEST_SKIP() << "no OpenGL context here: " << error;
    renderer = Renderer::Create(ContentDir(), &error);
    ASSERT_NE(renderer, nullptr) << error;
    ASSERT_EQ(window->Width(), kWidth);
    ASSERT_EQ(window->Height(), kHeight);
  }

  void TearDown() override {
    renderer.reset();
    window.reset();
  }

  // Ends the frame, saves the back buffer and reads it back.
  Image Capture() {
    renderer->EndFrame();
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("render-") + info->test_suite_name() + "." + info->name();
    for (char& c : name) {
      if (c == '/') c = '_';  // parameterised test names hold '/'
    }
    const std::string path = (std::filesystem::path(::testing::TempDir()) / (name + ".png")).string();
    EXPECT_TRUE(renderer->SavePng(path, window->Width(), window->Height())) << renderer->LastError();
    Image image = ReadPng(path);
    EXPECT_EQ(image.width, window->Width());
    EXPECT_EQ(image.height, window->Height());
    window->Swap();
    return image;
  }

  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
};

}  // namespace platform::test
