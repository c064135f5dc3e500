// The course switch on the first frame, the finish line and the fail zones, driven by the player's
// collider moving into and out of their triggers.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsGameWorld.h"
#include "game/play/UIController.h"
#include "platform/analytics/Analytics.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"

namespace {

using testing_support::PhysicsGameWorld;

// Counts the recorded warnings whose text starts with `prefix`. Searching backwards from position
// 0 can only match at the very start, so a warning that merely mentions the name further on is not
// counted, and the wording after the prefix stays free.
long Warnings(const std::string& prefix) {
  const auto& lines = platform::Log::Recorded();
  return std::count_if(lines.begin(), lines.end(), [&](const platform::LogEntry& e) {
    return e.level == platform::LogLevel::Warning && e.text.rfind(prefix, 0) == 0;
  });
}

// Compares whole event names, so "Failed_Level1" would not also count "Failed_Level10".
long Sent(const std::string& event) {
  const auto& sent = platform::Analytics::Sent();
  return std::count(sent.begin(), sent.end(), event);
}

// Ten inactive courses and an inactive player.
std::string CourseScene(int courses) {
  // The ids run from c1, so a course's number is also its level number. `levels` takes a comma
  // from the second entry on, while each entry of `objects` starts with one because the player
  // comes before it; with 0 courses the result is still valid JSON with an empty "levels" array.
  std::string levels, objects;
  for (int i = 1; i <= courses; ++i) {
    levels += (i > 1 ? ", " : "") + ("\"c" + std::to_string(i) + "\"");
    objects += R"(, {"id": "c)" + std::to_string(i) + R"(", "active": false})";
  }
  return R"({"objects": [{"id": "gp", "components": [{"type": "GP1Controller", "levels": [)" + levels +
         R"(], "player": "player"}]}, {"id": "player", "active": false})" + objects + "]}";
}

// Returns the 1-based numbers of the courses switched on, in ascending order. `courses` must not
// exceed the number the scene was built with, since each lookup is used without a null check.
std::vector<int> ActiveCourses(PhysicsGameWorld& w, int courses) {
  std::vector<int> out;
  for (int i = 1; i <= courses; ++i)
    if (w.Find("c" + std::to_string(i))->ActiveSelf()) out.push_back(i);
  return out;
}

struct CourseCase {
  // The value under "CurrentLevel", which may lie outside the courses there are.
  int stored;
  int switchedOn;
  // True where the stored level had to be replaced by the nearest course.
  bool warned;
};

class CourseSwitch : public ::testing::TestWithParam<CourseCase> {};

TEST_P(CourseSwitch, SwitchesOnOneCourseAndThePlayer) {
  PhysicsGameWorld w;
  // Stored before the scene loads, so the controller finds the level whenever it reads it.
  w.store().SetInt("CurrentLevel", GetParam().stored);
  w.Load(CourseScene(10));
  EXPECT_TRUE(ActiveCourses(w, 10).empty()) << "nothing before the first frame";
  w.Frames(1);
  // Comparing the whole list also proves that no second course came on.
  EXPECT_EQ(ActiveCourses(w, 10), std::vector<int>{GetParam().switchedOn});
  EXPECT_TRUE(w.Find("player")->ActiveSelf());
  EXPECT_EQ(Warnings("GP1Controller"), GetParam().warned ? 1 : 0);
}

// With ten courses, 1 to 10 are taken as they are; 0 and -4 become 1, and 11 becomes 10, each with
// one warning. The two extremes catch arithmetic done before the range check: a plain `level - 1`
// would overflow on INT_MIN.
INSTANTIATE_TEST_SUITE_P(StoredLevels, CourseSwitch,
                         ::testing::Values(CourseCase{3, 3, false}, CourseCase{1, 1, false}, CourseCase{10, 10, false},
                                           CourseCase{0, 1, true}, CourseCase{-4, 1, true}, CourseCase{11, 10, true},
                                           CourseCase{INT_MAX, 10, true}, CourseCase{INT_MIN, 1, true}));

// Level 5 is fine with ten courses but not with three, so the upper bound has to come from the
// scene's own list: 5 becomes 3, with one warning.
TEST(CourseSwitch, FewerCoursesThanLevelsPlaysTheLastOneThere) {
  PhysicsGameWorld w;
  w.store().SetInt("CurrentLevel", 5);
  w.Load(CourseScene(3));
  w.Frames(1);
  EXPECT_EQ(ActiveCourses(w, 3), std::vector<int>{3});
  EXPECT_EQ(Warnings("GP1Controller"), 1);
}

// Level 1 is the lowest valid one, yet an empty list has no course to fall back on. The controller
// must warn without indexing the list and still switch on the player.
TEST(CourseSwitch, NoCoursesSwitchesOnThePlayerAlone) {
  PhysicsGameWorld w;
  w.store().SetInt("CurrentLevel", 1);
  w.Load(CourseScene(0));
  w.Frames(1);
  EXPECT_TRUE(w.Find("player")->ActiveSelf());
  EXPECT_EQ(Warnings("GP1Controller"), 1);
}

// The controller with its panels, a finish and a fail zone, the player and a crate, all apart.
constexpr const char* kGoals = R"({"objects": [
  {"id": "ui", "components": [{"type": "UIController", "sucess": "success", "MissionFail": "fail"}]},
  {"id": "success", "active": false},
  {"id": "fail", "active": false},
  {"id": "finish", "position": [10, 1, 0], "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "EndLevelTigger"}]},
  {"id": "pit", "position": [-10, 1, 0], "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "FailCheck"}]},
  {"id": "player", "tag": "Player", "position": [0, 1, 0], "components": [{"type": "CapsuleCollider"}]},
  {"id": "crate", "position": [0, 1, 5], "components": [{"type": "BoxCollider"}]}
]})";

TEST(EndLevelTigger, ThePlayerReachingTheFinishFreezesTheGameAndWins) {
  PhysicsGameWorld w;
  w.Load(kGoals);
  w.Frames(2);
  // The crate lacks the "Player" tag. It stays in the finish from here on, so the win below can
  // only come from the player's own entry.
  w.MoveTo("crate", {10, 1, 0});
  w.Frames(3);
  EXPECT_EQ(platform::Time::timeScale(), 1.0f) << "only the player finishes";
  EXPECT_FALSE(w.Find("success")->ActiveSelf());

  w.MoveTo("player", {10, 1, 0});
  w.Frames(2);
  EXPECT_EQ(platform::Time::timeScale(), 0.0f);
  EXPECT_EQ(w.Count("Game Finsihed"), 1);
  EXPECT_TRUE(w.Find("success")->ActiveSelf());
  // No level is stored in this test, and the event carries 0.
  EXPECT_EQ(Sent("Completed_Level0"), 1);
  EXPECT_FALSE(game::UIController::timecheck);

  // Frozen: physics stands still, so walking out is not seen and the finish stays a trigger.
  w.MoveTo("player", {0, 1, 0});
  // Many frames pass, but at time scale 0 none of them advances the physics, so the trigger gets
  // no exit event.
  w.Frames(30);
  EXPECT_TRUE(w.Get<platform::Collider>("finish")->IsTrigger());
  EXPECT_EQ(platform::Time::timeScale(), 0.0f);
}

TEST(EndLevelTigger, LeavingTheFinishAfterResumeMakesItSolid) {
  PhysicsGameWorld w;
  w.Load(kGoals);
  w.Frames(2);
  w.MoveTo("player", {10, 1, 0});
  w.Frames(2);
  ASSERT_EQ(platform::Time::timeScale(), 0.0f);

  // Resuming sets the clock going again. Without it the exit below would go unseen, as in the
  // frozen case of the test before.
  game::UIController::instance->ResumeButtonPressed();
  // The crate was never in the finish, so moving it causes no exit there. The frames that follow
  // show that running time alone does not make the finish solid while the player is still inside.
  w.MoveTo("crate", {0, 1, 0});
  w.Frames(3);
  EXPECT_TRUE(w.Get<platform::Collider>("finish")->IsTrigger()) << "nothing left yet";
  w.MoveTo("player", {0, 1, 0});
  w.Frames(3);
  EXPECT_FALSE(w.Get<platform::Collider>("finish")->IsTrigger());
}

// Unlike the finish, a fail zone does not freeze time, so physics goes on and can report the
// player leaving and entering again. Each entry sends its own event: one after the first pass, two
// after the second.
TEST(FailCheck, EveryEntryOfThePlayerFailsTheLevelAgain) {
  PhysicsGameWorld w;
  w.Load(kGoals);
  w.Frames(2);
  w.MoveTo("crate", {-10, 1, 0});
  w.Frames(3);
  EXPECT_EQ(Sent("Failed_Level0"), 0);

  for (int entry = 1; entry <= 2; ++entry) {
    w.MoveTo("player", {-10, 1, 0});
    w.Frames(3);
    EXPECT_EQ(Sent("Failed_Level0"), entry);
    // The player has to be seen outside before the next move counts as a new entry, hence the
    // frames after this step too.
    w.MoveTo("player", {0, 1, 0});
    w.Frames(3);
  }
  EXPECT_TRUE(w.Find("fail")->ActiveSelf());
  EXPECT_EQ(platform::Time::timeScale(), 1.0f) << "a fail leaves the time scale alone";
}

}  // namespace
