#pragma once
#include <string>

namespace game {

/// The desktop's data folder from the environment: $XDG_DATA_HOME/army-training when that is an
/// absolute path, else $HOME/.local/share/army-training, else ./army-training-data. Null or empty
/// values count as unset.
std::string DesktopDataDir(const char* xdgDataHome, const char* home);

/// The folder the progress store lives in by default. Phones and browsers use SDL's preference path
/// for the game; the desktop keeps DesktopDataDir so that existing progress is found.
std::string DefaultDataDir();

}  // namespace game
