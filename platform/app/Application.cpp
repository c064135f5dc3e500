/*
 * Holds the app's quit flag and passes web addresses to the system browser. The state is global to
 * the process, and OpenURL checks an address, records it, and opens it only when headless mode is
 * off, which it is not by default.
 */
#include "platform/app/Application.h"

#include <algorithm>
#include <cctype>

#include <SDL.h>

#include "platform/log/Log.h"

namespace platform {

namespace {
bool gQuit = false;
bool gHeadless = true;
std::vector<std::string> gOpened;

// Only s is lowered, so prefix must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}
}  // namespace

void Application::Quit() { gQuit = true; }
bool Application::IsQuitRequested() { return gQuit; }
void Application::ResetQuit() { gQuit = false; }
void Application::SetHeadless(bool headless) { gHeadless = headless; }
const std::vector<std::string>& Application::OpenedUrls() { return gOpened; }

bool Application::IsOpenableUrl(std::string_view url) {
  std::size_t rest = 0;
  if (StartsWithNoCase(url, "https://")) rest = 8;
  else if (StartsWithNoCase(url, "http://")) rest = 7;
  else return false;
  if (url.size() <= rest || url[rest] == '/') return false;  // no host
  return std::none_of(url.begin(), url.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7F;
  });
}

bool Application::OpenURL(std::string_view url) {
  if (!IsOpenableUrl(url)) {
    Log::Warning("OpenURL: refused an address that is not a plain http(s) address");
    return false;
  }
  // Recorded before the attempt, so the list also holds addresses SDL then fails to open.
  gOpened.emplace_back(url);
  if (gHeadless) return true;
  // SDL hands the address to the platform's own opener (the desktop's browser, an Android intent,
  // a new browser tab); nothing is run through a shell.
  const std::string address(url);
  if (SDL_OpenURL(address.c_str()) != 0) {
    Log::Warning(std::string("OpenURL: the address could not be opened: ") + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace platform
