/*
 * Keeps the screen size in process-wide variables, 1920 by 1080 until SetSize replaces a side with
 * a positive value.
 */
#include "platform/core/Screen.h"

namespace platform {

namespace {
int gWidth = 1920;
int gHeight = 1080;
}  // namespace

int Screen::width() { return gWidth; }
int Screen::height() { return gHeight; }
void Screen::SetSize(int width, int height) {
  if (width > 0) gWidth = width;
  if (height > 0) gHeight = height;
}

}  // namespace platform
