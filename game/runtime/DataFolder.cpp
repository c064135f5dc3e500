/*
 * Picks the folder for saved progress, from SDL's preference path on phones and browsers and from
 * the environment elsewhere.
 */
#include "game/runtime/DataFolder.h"

#include <cstdlib>

#include <SDL.h>

namespace game {

std::string DesktopDataDir(const char* xdgDataHome, const char* home) {
  if (xdgDataHome != nullptr && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/army-training";
  if (home != nullptr && home[0] != '\0') return std::string(home) + "/.local/share/army-training";
  return "./army-training-data";
}

std::string DefaultDataDir() {
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__) || defined(__IPHONEOS__)
  // SDL allocates this string, so it is copied before being freed. A null result falls through to
  // the desktop rule below.
  if (char* pref = SDL_GetPrefPath("army-training", "army-training")) {
    std::string dir = pref;
    SDL_free(pref);
    // SDL ends the path with a separator, which DesktopDataDir's results do not have.
    if (!dir.empty() && dir.back() == '/') dir.pop_back();
    return dir;
  }
#endif
  return DesktopDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

}  // namespace game
