#pragma once
// The immediate-mode GUI: components draw labels and textures in their OnGUI pass. Rectangles are
// in pixels from the TOP-left corner of the screen, y down. Commands are kept for the frame: a window
// draws them, a headless run keeps them for tests.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/AssetRefs.h"
#include "platform/math/MathUtil.h"

namespace platform {

struct GuiRect {
  float x = 0, y = 0, width = 0, height = 0;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct GUIStyleState {
  Vec4 textColor{0.0f, 0.0f, 0.0f, 1.0f};
};

struct GUIStyle {
  TextAnchor alignment = TextAnchor::UpperLeft;
  int fontSize = 0;  // 0: the default size
  GUIStyleState normal;
};

/// Where GUI commands are drawn: Overlay above everything (the default), World beneath the
/// screen-space UI, so that markers placed on the world (crosshair, lock-on brackets, names) stay
/// under the HUD and behind a pause, fail or success panel.
enum class GuiLayer { Overlay, World };

/// One drawn element; text is kept inline so that a steady frame allocates nothing.
struct GuiCommand {
  enum class Kind { Label, Texture } kind = Kind::Label;
  GuiLayer layer = GuiLayer::Overlay;
  GuiRect rect;
  GUIStyle style;
  std::array<char, 160> text{};
  std::uint16_t textLength = 0;
  const TextureRef* texture = nullptr;
  std::string_view Text() const { return {text.data(), textLength}; }
};

class GUI {
 public:
  static void Label(GuiRect rect, std::string_view text, const GUIStyle& style);
  static void DrawTexture(GuiRect rect, const TextureRef& texture);
  /// The layer of the commands that follow, until changed; every frame starts on Overlay.
  static void SetLayer(GuiLayer layer);
  /// This frame's commands, in call order (a new frame of the current world starts an empty list).
  static const std::vector<GuiCommand>& Commands();
  /// Empties this frame's list (tests that call OnGUI by hand).
  static void BeginFrame();
};

}  // namespace platform
