/*
 * Looks up a mode's fixed table row by its number.
 */
#include "game/progress/ProgressKeys.h"

namespace game {

namespace {
// Rows must stay in mode order because FindMode indexes by mode - 1: mode 2 reads kModes[1].
constexpr ModeInfo kModes[kModeCount] = {
    {1, "LevelLock", "CurrentLevel", 3, 0},
    {2, "LevelLock2", "CCurrentLevel", 4, 10},
    {3, "LevelLock3", "SCurrentLevel", 4, 20},
};
}  // namespace

const ModeInfo* FindMode(int mode) {
  if (mode < 1 || mode > kModeCount) return nullptr;
  return &kModes[mode - 1];
}

}  // namespace game
