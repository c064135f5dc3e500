#pragma once
// A level's best result, kept beside the progress: the stars of the best win and the shortest winning
// time, under keys of their own ("Stars<mode>_<level>", "BestTime<mode>_<level>"). Stored values that
// are damaged read as the nearest valid one: stars outside 0..3 are clamped, a time that is not
// positive reads as no time yet.
#include <string>

namespace game {

class LevelRecords {
 public:
  static constexpr int kMaxStars = 3;

  /// Stars for a win that took `secondsTaken` of a `limit`-second level: 3 within half the limit,
  /// 2 within three quarters, 1 otherwise (also for a limit that is not positive or not a number).
  static int StarsFor(float secondsTaken, float limit);

  static std::string StarsKey(int mode, int level);
  static std::string BestTimeKey(int mode, int level);

  /// The stars of the best win, 0..3 (0: never won).
  static int BestStars(int mode, int level);
  /// The shortest winning time in whole seconds; 0 when the level has not been won.
  static int BestTime(int mode, int level);

  /// Keeps a win: the stars when more than the best so far, the time (rounded to whole seconds, at
  /// least 1) when shorter. Writes only what improves.
  static void RecordWin(int mode, int level, float secondsTaken, int stars);

  /// "Time: 42 s" (whole seconds, never negative).
  static std::string TimeLabel(float seconds);
  /// Filled and empty stars, three in all ("★★☆").
  static std::string StarsLabel(int stars);
};

}  // namespace game
