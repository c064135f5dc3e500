#pragma once
#include "app/GameOptions.h"

namespace app {

/// Plays the game in a window until the player quits (or, with --screenshot, until the picture is
/// taken). Returns the exit status.
int RunWindowed(const GameOptions& options);

}  // namespace app
