// A level's stars and best time: the rating by time, what a win keeps, and damaged stored values.
#include <cmath>

#include <gtest/gtest.h>

#include "game/GameTestWorld.h"
#include "game/progress/LevelRecords.h"

namespace {

using game::LevelRecords;
using platform::PlayerPrefs;

TEST(LevelRecords, StarsByTheShareOfTheLimitUsed) {
  struct Case {
    float taken, limit;
    int stars;
  };
  const Case cases[] = {
      {0, 150, 3},    {75, 150, 3},     {75.01f, 150, 2}, {112.5f, 150, 2}, {112.6f, 150, 1},
      {150, 150, 1},  {400, 150, 1},    {-5, 150, 3},     {10, 0, 1},       {10, -3, 1},
      {10, NAN, 1},   {NAN, 150, 1},    {10, INFINITY, 1}, {INFINITY, 150, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LevelRecords::StarsFor(c.taken, c.limit), c.stars) << c.taken << " s of " << c.limit;
}

TEST(LevelRecords, AWinKeepsOnlyWhatImproves) {
  testing_support::GameTestWorld w;
  EXPECT_EQ(LevelRecords::BestStars(1, 4), 0);
  EXPECT_EQ(LevelRecords::BestTime(1, 4), 0);
  LevelRecords::RecordWin(1, 4, 100.4f, 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Stars1_4"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("BestTime1_4"), 100);
  LevelRecords::RecordWin(1, 4, 60.6f, 3);
  EXPECT_EQ(LevelRecords::BestStars(1, 4), 3);
  EXPECT_EQ(LevelRecords::BestTime(1, 4), 61);
  LevelRecords::RecordWin(1, 4, 90, 2);  // slower and fewer stars: nothing changes
  EXPECT_EQ(LevelRecords::BestStars(1, 4), 3);
  EXPECT_EQ(LevelRecords::BestTime(1, 4), 61);
  // Each mode and level keeps its own; a win in no time at all still counts a second.
  LevelRecords::RecordWin(3, 4, 0.2f, 3);
  EXPECT_EQ(LevelRecords::BestTime(3, 4), 1);
  EXPECT_EQ(LevelRecords::BestTime(1, 4), 61);
}

TEST(LevelRecords, DamagedStoredValuesReadAsTheNearestValidOne) {
  testing_support::GameTestWorld w;
  struct Case {
    int storedStars, stars, storedTime, time;
  };
  const Case cases[] = {{7, 3, -40, 0}, {-2, 0, 0, 0}, {2147483647, 3, 2147483647, 2147483647}, {-2147483647 - 1, 0, 5, 5}};
  for (const Case& c : cases) {
    PlayerPrefs::SetInt("Stars2_9", c.storedStars);
    PlayerPrefs::SetInt("BestTime2_9", c.storedTime);
    EXPECT_EQ(LevelRecords::BestStars(2, 9), c.stars) << c.storedStars;
    EXPECT_EQ(LevelRecords::BestTime(2, 9), c.time) << c.storedTime;
  }
  // A damaged best time does not block a real one.
  PlayerPrefs::SetInt("BestTime2_9", -40);
  LevelRecords::RecordWin(2, 9, 80, 2);
  EXPECT_EQ(LevelRecords::BestTime(2, 9), 80);
}

TEST(LevelRecords, Labels) {
  EXPECT_EQ(LevelRecords::TimeLabel(41.6f), "Time: 42 s");
  EXPECT_EQ(LevelRecords::TimeLabel(-3), "Time: 0 s");
  EXPECT_EQ(LevelRecords::TimeLabel(NAN), "Time: 0 s");
  EXPECT_EQ(LevelRecords::StarsLabel(2), "\u2605\u2605\u2606");
  EXPECT_EQ(LevelRecords::StarsLabel(0), "\u2606\u2606\u2606");
  EXPECT_EQ(LevelRecords::StarsLabel(9), "\u2605\u2605\u2605");
}

}  // namespace
