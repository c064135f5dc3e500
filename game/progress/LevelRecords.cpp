/*
 * Rates a win by the share of the limit it used and keeps the best stars and the shortest time of
 * each mode and level in PlayerPrefs. RecordWin compares with BestStars and BestTime before it
 * writes, so the two records improve separately and may stem from different wins.
 */
#include "game/progress/LevelRecords.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/store/PlayerPrefs.h"

namespace game {

using platform::PlayerPrefs;

namespace {
// The range checks stand before the cast because converting a NaN or an oversized value to int is
// undefined. 41.5 becomes 42.
int WholeSeconds(float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0.0f) return 0;
  const double rounded = std::round(static_cast<double>(seconds));
  return rounded >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(rounded);
}
}  // namespace

int LevelRecords::StarsFor(float secondsTaken, float limit) {
  if (!std::isfinite(limit) || !(limit > 0.0f) || std::isnan(secondsTaken)) return 1;
  // With a limit of 150, up to 75 s earns 3 stars and up to 112.5 s earns 2.
  if (secondsTaken <= limit * 0.5f) return 3;
  if (secondsTaken <= limit * 0.75f) return 2;
  return 1;
}

std::string LevelRecords::StarsKey(int mode, int level) {
  return "Stars" + std::to_string(mode) + "_" + std::to_string(level);
}

std::string LevelRecords::BestTimeKey(int mode, int level) {
  return "BestTime" + std::to_string(mode) + "_" + std::to_string(level);
}

int LevelRecords::BestStars(int mode, int level) {
  return std::clamp(PlayerPrefs::GetInt(StarsKey(mode, level)), 0, kMaxStars);
}

int LevelRecords::BestTime(int mode, int level) { return std::max(PlayerPrefs::GetInt(BestTimeKey(mode, level)), 0); }

void LevelRecords::RecordWin(int mode, int level, float secondsTaken, int stars) {
  stars = std::clamp(stars, 1, kMaxStars);
  if (stars > BestStars(mode, level)) PlayerPrefs::SetInt(StarsKey(mode, level), stars);
  // A stored 0 means no time yet, so a win of 0.3 s, which rounds to 0, is kept as 1.
  const int taken = std::max(WholeSeconds(secondsTaken), 1);
  const int best = BestTime(mode, level);
  if (best == 0 || taken < best) PlayerPrefs::SetInt(BestTimeKey(mode, level), taken);
}

std::string LevelRecords::TimeLabel(float seconds) { return "Time: " + std::to_string(WholeSeconds(seconds)) + " s"; }

std::string LevelRecords::StarsLabel(int stars) {
  stars = std::clamp(stars, 0, kMaxStars);
  std::string out;
  for (int i = 0; i < kMaxStars; ++i) out += i < stars ? "\u2605" : "\u2606";
  return out;
}

}  // namespace game
