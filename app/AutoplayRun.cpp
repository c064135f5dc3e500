/*
 * Turns the autoplay options into a player and runs it: mode 1 uses the course Autoplayer, where
 * level 0 means all ten, and other modes give MissionAutoplayer a first and last level.
 */
#include "app/AutoplayRun.h"

#include <string>

#include "app/Autoplayer.h"
#include "game/runtime/GameRuntime.h"
#include "app/MissionAutoplayer.h"

namespace app {

int RunAutoplay(game::GameRuntime& session, const GameOptions& options) {
  const bool all = options.autoplayLevel == "all";
  const int level = all ? 0 : std::stoi(options.autoplayLevel);
  if (options.autoplayMode == 1) {
    Autoplayer player(session, 1, level);
    return player.RunHeadless(options.fps);
  }
  MissionAutoplayer player(session, options.autoplayMode, all ? 1 : level, all ? 10 : level);
  return player.Run();
}

}  // namespace app
