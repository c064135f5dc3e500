// The selection screen's first frame: the mode container's place, scenes set up short or broken,
// and the progress keys opened on each visit.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/GameTestWorld.h"
#include "game/navigation/LevelController.h"

namespace {

using game::LevelController;
using testing_support::GameTestWorld;

// A small selection screen: the container at (5, 7, 9), two level buttons per mode, with the given
// controller fields (JSON members, after the references every case shares).
std::string Screen(const std::string& controllerFields) {
  return R"({"objects": [
    {"id": "levels", "components": [{"type": "LevelController", "modesContent": "content")" +
         (controllerFields.empty() ? "" : ", " + controllerFields) + R"(}]},
    {"id": "content", "position": [5, 7, 9], "components": [{"type": "RectTransform"}]},
    {"id": "glow1"}, {"id": "glow2"}, {"id": "glow3"},
    {"id": "scroll1"}, {"id": "scroll2"}, {"id": "scroll3"},
    {"id": "b1", "components": [{"type": "Button"}]}, {"id": "b2", "components": [{"type": "Button"}]},
    {"id": "lock1"}, {"id": "lock2"}
  ]})";
}

constexpr const char* kFullFields = R"("y": [-200, 0, 200],
  "modesGlow": ["glow1", "glow2", "glow3"], "levelsScroll": ["scroll1", "scroll2", "scroll3"],
  "levelsBt1": ["b1", "b2"], "levelsBt2": ["b1", "b2"], "levelsBt3": ["b1", "b2"],
  "locks1": ["lock1", "lock2"], "locks2": ["lock1", "lock2"], "locks3": ["lock1", "lock2"])";

platform::Vec3 ContentPosition(GameTestWorld& w) { return w.Find("content")->transform().LocalPosition(); }

struct PlaceCase {
  int mode;  // stored before the screen starts
  platform::Vec3 expected;
};

class ContainerPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(ContainerPlace, MovesToTheModesHeightKeepingXWithZeroDepth) {
  GameTestWorld w;
  w.store().SetInt("Mode", GetParam().mode);
  w.Load(Screen(kFullFields));
  w.Frames(1);
  const platform::Vec3 p = ContentPosition(w);
  EXPECT_FLOAT_EQ(p.x, GetParam().expected.x);
  EXPECT_FLOAT_EQ(p.y, GetParam().expected.y);
  EXPECT_FLOAT_EQ(p.z, GetParam().expected.z);
}

INSTANTIATE_TEST_SUITE_P(Modes, ContainerPlace,
                         ::testing::Values(PlaceCase{1, {5, -200, 0}}, PlaceCase{2, {5, 0, 0}},
                                           PlaceCase{3, {5, 200, 0}},
                                           PlaceCase{0, {5, -200, 0}},  // a fresh store becomes mode 1 first
                                           PlaceCase{4, {5, 7, 9}},     // not a mode: left where it is
                                           PlaceCase{-1, {5, 7, 9}}));

TEST(LevelController, StartShowsOnlyTheStoredModeAndItsOpenLevels) {
  GameTestWorld w;
  w.store().SetInt("Mode", 3);
  w.store().SetInt("LevelLock", 10);
  w.store().SetInt("LevelLock2", 10);
  w.store().SetInt("LevelLock3", 1);
  w.Load(Screen(kFullFields));
  w.Frames(1);
  EXPECT_FALSE(w.Find("glow1")->ActiveSelf());
  EXPECT_FALSE(w.Find("scroll2")->ActiveSelf());
  EXPECT_TRUE(w.Find("glow3")->ActiveSelf());
  EXPECT_TRUE(w.Find("scroll3")->ActiveSelf());
  EXPECT_TRUE(w.Get<platform::Button>("b1")->IsInteractable());
  EXPECT_FALSE(w.Get<platform::Button>("b2")->IsInteractable());
  EXPECT_FALSE(w.Find("lock1")->ActiveSelf());
  EXPECT_TRUE(w.Find("lock2")->ActiveSelf());
}

// Scenes set up short of what the screen expects, or with references to nothing: the screen starts,
// does what it can and never reads past an array.
struct ShortCase {
  const char* label;
  int mode;
  const char* fields;
};

class ShortScene : public ::testing::TestWithParam<ShortCase> {};

TEST_P(ShortScene, StartsAndSelectsEveryModeWithoutFailing) {
  GameTestWorld w;
  w.store().SetInt("Mode", GetParam().mode);
  w.store().SetInt("LevelLock", 10);
  w.Load(Screen(GetParam().fields));
  w.Frames(1);
  auto* levels = w.Get<LevelController>("levels");
  ASSERT_NE(levels, nullptr);
  for (int mode : {1, 2, 3, 0, 4}) levels->SelectModes(mode);
  w.Frames(1);
  EXPECT_EQ(w.store().GetInt("Mode"), 4);
}

INSTANTIATE_TEST_SUITE_P(
    Broken, ShortScene,
    ::testing::Values(
        ShortCase{"NoFieldsAtAll", 2, ""},
        ShortCase{"FewerHeightsThanTheMode", 3, R"("y": [10, 20])"},
        ShortCase{"NoHeights", 1, R"("y": [])"},
        ShortCase{"FewerScrollsThanGlows", 3, R"("y": [1, 2, 3], "modesGlow": ["glow1", "glow2", "glow3"], "levelsScroll": ["scroll1"])"},
        ShortCase{"FewerLocksThanButtons", 1, R"("levelsBt1": ["b1", "b2"], "locks1": ["lock1"])"},
        ShortCase{"NullReferences", 2,
                  R"("loadingPanel": null, "modesGlow": [null, null, null], "levelsScroll": [null, null, null],
                     "levelsBt2": [null, "b1"], "locks2": [null, null])"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(LevelController, FewerHeightsThanTheModeLeaveTheContainerWhereItIs) {
  GameTestWorld w;
  w.store().SetInt("Mode", 3);
  w.Load(Screen(R"("y": [10, 20])"));
  w.Frames(1);
  const platform::Vec3 p = ContentPosition(w);
  EXPECT_EQ(p, (platform::Vec3{5, 7, 9}));
}

TEST(LevelController, ANullContainerIsSkipped) {
  GameTestWorld w;
  w.store().SetInt("Mode", 1);
  w.Load(R"({"objects": [{"id": "levels", "components": [{"type": "LevelController", "modesContent": null, "y": [1, 2, 3]}]}]})");
  w.Frames(2);
  EXPECT_EQ(w.store().GetInt("Mode"), 1);
}

TEST(LevelController, SelectLevelWithoutAModeWritesAndLoadsNothing) {
  GameTestWorld w;
  w.Load(Screen(R"("loadingPanel": "lock1")"));
  w.Find("lock1")->SetActive(false);
  auto* levels = w.Get<LevelController>("levels");
  w.Frames(1);
  levels->SelectModes(9);
  levels->SelectLevel(4);
  EXPECT_TRUE(w.Find("lock1")->ActiveSelf());  // the loading panel shows in any case
  EXPECT_FALSE(w.world().SceneLoadPending());
  for (const char* key : {"CurrentLevel", "CCurrentLevel", "SCurrentLevel"}) EXPECT_FALSE(w.store().HasKey(key)) << key;
}

struct KeysCase {
  const char* label;
  int mode, lock, lock2, lock3;           // before the visit (0: never written)
  std::vector<std::string> writes;        // made by the visit, in order
  int afterLock2, afterLock3;
};

class ProgressKeys : public ::testing::TestWithParam<KeysCase> {};

TEST_P(ProgressKeys, OneVisitWritesExactlyThis) {
  const KeysCase& c = GetParam();
  testing_support::GameTestWorld w;
  testing_support::RecordingStore log;
  const std::pair<const char*, int> before[] = {{"Mode", c.mode}, {"LevelLock", c.lock}, {"LevelLock2", c.lock2}, {"LevelLock3", c.lock3}};
  for (const auto& [key, value] : before)
    if (value != 0) log.inner.SetInt(key, value);
  platform::PlayerPrefs::SetStore(&log);
  game::InitialiseProgressKeys();
  EXPECT_EQ(log.writes, c.writes);
  EXPECT_EQ(log.inner.GetInt("LevelLock2"), c.afterLock2);
  EXPECT_EQ(log.inner.GetInt("LevelLock3"), c.afterLock3);
}

INSTANTIATE_TEST_SUITE_P(
    Visits, ProgressKeys,
    ::testing::Values(
        KeysCase{"Fresh", 0, 0, 0, 0, {"Mode=1", "LevelLock=1"}, 0, 0},
        KeysCase{"NothingToOpen", 2, 6, 0, 0, {}, 0, 0},
        // Combat opens at 1, so the shooting rule that follows does not open a second mode.
        KeysCase{"CourseDoneOpensCombatOnly", 1, 10, 0, 0, {"LevelLock2=1"}, 1, 0},
        KeysCase{"CombatDoneOpensShooting", 2, 10, 10, 0, {"LevelLock3=1"}, 10, 1},
        // The shooting rule does not depend on the course rule.
        KeysCase{"ShootingWithoutTheCourseAtTen", 2, 4, 10, 0, {"LevelLock3=1"}, 10, 1},
        KeysCase{"AFreshCourseLockWithCombatAtTen", 2, 0, 10, 0, {"LevelLock=1", "LevelLock3=1"}, 10, 1},
        KeysCase{"OpenModesStayAsTheyAre", 3, 10, 10, 4, {}, 10, 4},
        KeysCase{"CombatPartlyOpen", 2, 10, 3, 0, {}, 3, 0},
        // Values out of range are left alone: only 0 counts as never opened.
        KeysCase{"NegativeValuesKept", -2, -3, -1, 0, {}, -1, 0},
        KeysCase{"CourseAboveTenOpensNothing", 1, 11, 0, 0, {}, 0, 0}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(LevelController, TheVisitAfterOpeningCombatOpensNothingMore) {
  testing_support::GameTestWorld w;
  w.store().SetInt("LevelLock", 10);
  game::InitialiseProgressKeys();
  game::InitialiseProgressKeys();
  EXPECT_EQ(w.store().GetInt("LevelLock2"), 1);
  EXPECT_EQ(w.store().GetInt("LevelLock3"), 0);
}

}  // namespace
