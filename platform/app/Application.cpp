#include "platform/app/Application.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <algorithm>
#include <cctype>

#include "platform/log/Log.h"

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace platform {

namespace {
bool gQuit = false;
bool gHeadless = true;
std::string gOpener = "xdg-open";
std::vector<std::string> gOpened;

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
void Application::SetOpener(std::string program) { gOpener = std::move(program); }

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
  gOpened.emplace_back(url);
  if (gHeadless) return true;
#ifdef __EMSCRIPTEN__
  // In the browser the address opens in a new tab, as a string handed over, never as script text.
  const std::string address(url);
  EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, address.c_str());
  return true;
#else
  // The address travels as one argument of the opener; nothing is run through a shell.
  std::string address(url);
  std::string program = gOpener;
  char* argv[] = {program.data(), address.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
    Log::Warning("OpenURL: could not start " + program);
    return false;
  }
  // Reap it later: the opener returns at once on desktops; a zombie is harmless until exit,
  // but collect it when it has finished to keep the process table clean.
  int status = 0;
  waitpid(pid, &status, WNOHANG);
  return true;
#endif
}

}  // namespace platform
