/*
 * Update keeps a running average of the frame time, and OnGUI turns it into text in a stack buffer
 * and draws it. Format wraps the same formatter for callers that want a string.
 */
#include "game/diagnostics/fpsDisplay.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdio>

#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/presentation/Gui.h"

namespace game {

namespace {
// Fixed-point figures rounded half away from zero, as the number formatter does.
void AppendFixed(char* out, std::size_t size, double value, int decimals) {
  if (std::isinf(value)) {
    std::snprintf(out, size, "%s", value > 0 ? "Infinity" : "-Infinity");
    return;
  }
  if (std::isnan(value)) {
    std::snprintf(out, size, "NaN");
    return;
  }
  // Rounding first settles ties: 2.5 with no decimals becomes 3, where printf alone would usually
  // give 2.
  const double scale = decimals == 1 ? 10.0 : 1.0;
  const double rounded = std::round(value * scale) / scale;
  std::snprintf(out, size, decimals == 1 ? "%.1f" : "%.0f", rounded);
}
}  // namespace

// Each frame closes a tenth of the gap to the newest time. From zero, a steady 1/60 s first reads
// 1.7 ms and needs about 22 frames to reach 90 % of its value.
void fpsDisplay::Update() { deltaTime += (platform::Time::deltaTime() - deltaTime) * 0.1f; }

std::size_t fpsDisplay::FormatInto(char* out, std::size_t size, float smoothed) {
  char ms[48];
  char fps[48];
  AppendFixed(ms, sizeof ms, static_cast<double>(smoothed) * 1000.0, 1);
  // A zero frame time reads as an infinite rate, said without dividing by zero.
  const double seconds = static_cast<double>(smoothed);
  AppendFixed(fps, sizeof fps,
              seconds == 0.0 ? std::copysign(std::numeric_limits<double>::infinity(), seconds) : 1.0 / seconds, 0);
  const int n = std::snprintf(out, size, "%s ms (%s fps)", ms, fps);
  // snprintf returns the length the full text would have, so a cut text is clamped to what fits
  // before the terminator; size must be at least 1.
  return n > 0 ? std::min(static_cast<std::size_t>(n), size - 1) : 0;
}

std::string fpsDisplay::Format(float smoothed) {
  char text[120];
  return std::string(text, FormatInto(text, sizeof text, smoothed));
}

bool fpsDisplay::shown = true;

void fpsDisplay::OnGUI() {
  // Update still runs while hidden, so the average is current when the display returns.
  if (!shown) return;
  const int w = platform::Screen::width();
  const int h = platform::Screen::height();
  platform::GUIStyle style;
  const platform::GuiRect rect{0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h * 2 / 100)};
  style.alignment = platform::TextAnchor::UpperLeft;
  style.fontSize = h * 2 / 20;
  style.normal.textColor = platform::Vec4{1.0f, 1.0f, 1.0f, 1.0f};
  char text[120];  // no per-frame heap string
  platform::GUI::Label(rect, std::string_view(text, FormatInto(text, sizeof text, deltaTime)), style);
}

void fpsDisplay::Describe(platform::TypeBuilder<fpsDisplay>& t) { t.Field<&fpsDisplay::deltaTime>("deltaTime"); }

}  // namespace game
