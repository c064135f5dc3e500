#pragma once
#include "app/GameOptions.h"

namespace game {
class GameRuntime;
}

namespace app {


/// Plays the levels the options name (--autoplay --mode M --level N|all) on a started session and
/// returns the exit status: 0 when every level was won within its limit.
int RunAutoplay(game::GameRuntime& session, const GameOptions& options);

}  // namespace app
