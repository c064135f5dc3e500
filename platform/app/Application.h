#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// App services: quitting, and opening outside addresses in the system browser.
class Application {
 public:
  /// Asks the app to end after the current frame.
  static void Quit();
  static bool IsQuitRequested();
  static void ResetQuit();
  /// Opens an http or https address in the system browser through SDL_OpenURL (no shell). Anything
  /// else is refused with a warning. Returns whether the address was accepted.
  static bool OpenURL(std::string_view url);
  /// In headless runs addresses are recorded, never opened.
  static void SetHeadless(bool headless);
  static const std::vector<std::string>& OpenedUrls();
  /// True for an address the app may open: http(s) scheme, a host, no blanks or control characters.
  static bool IsOpenableUrl(std::string_view url);
};

}  // namespace platform
