// The mission director: what each mode and level switches on and spawns, the counters, the delayed
// completion through the death hook, the player's death, the health bar, and sound defaults for a
// stored level out of range or a spawn group too small for a shooting level.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MissionTestScene.h"
#include "game/missions/ArmyGamePlay.h"
#include "game/play/UIController.h"
#include "platform/core/World.h"
#include "platform/kits/CharacterHealth.h"
#include "platform/kits/CharacterRegistry.h"

namespace {

using game::ArmyGamePlay;
using testing_support::MissionScene;
using testing_support::MissionWorld;

// Levels count from 1 here, as in the store; mode 2 is combat and mode 3 is shooting.
struct SetupCase {
  int mode;
  int level;
  // Differs from the 4 points of the other nine groups, so spawning from the wrong group shows up
  // as a wrong count.
  int groupSize;  // children of the level's spawn group
  int enemies;    // expected spawned and total
  bool thirdPerson;
  bool ground;
};

class Setup : public ::testing::TestWithParam<SetupCase> {};

// The mode and level are stored before the scene loads, and one frame is enough for the director
// to read them, switch the sets and spawn. The counters must already be right after that frame.
TEST_P(Setup, SwitchesTheLevelAndSpawnsOnePerPoint) {
  const SetupCase c = GetParam();
  MissionWorld w(c.mode, c.level);
  std::vector<int> sizes(10, 4);
  sizes[static_cast<std::size_t>(c.level - 1)] = c.groupSize;
  w.Load(MissionScene(sizes));
  w.Frames(1);

  const std::string levelObject = (c.mode == 2 ? "combat" : "shoot") + std::to_string(c.level);
  EXPECT_TRUE(w.Active(levelObject));
  for (int l = 1; l <= 10; ++l) {
    // The same number in the other mode is a wrong object too: for combat level 3, "combat3" is
    // exempt here, but "shoot3" must stay off in the check below.
    if (l != c.level || c.mode != 2) {
      EXPECT_FALSE(w.Active("combat" + std::to_string(l)));
    }
    if (l != c.level || c.mode != 3) {
      EXPECT_FALSE(w.Active("shoot" + std::to_string(l)));
    }
  }
  EXPECT_EQ(w.Active("tps"), c.thirdPerson);
  EXPECT_EQ(w.Active("fps"), !c.thirdPerson);
  EXPECT_EQ(w.Active("ground"), c.ground);
  EXPECT_EQ(w.Enemies(), static_cast<std::size_t>(c.enemies));
  EXPECT_EQ(w.TextOf("killed"), "0");
  EXPECT_EQ(w.TextOf("total"), std::to_string(c.enemies));
  // The director's own index counts from 0, so level 6 is held as 5.
  EXPECT_EQ(ArmyGamePlay::instance->currentLevel, c.level - 1);
}

// The shooting rows with enemies follow points minus two: 8 - 2 = 6 and 3 - 2 = 1. Level 4 has
// eight points and still expects none, so its zero comes from the level being first-person and not
// from an empty group.
INSTANTIATE_TEST_SUITE_P(Levels, Setup,
                         ::testing::Values(SetupCase{2, 3, 6, 6, true, true},   // combat: every point
                                           SetupCase{3, 6, 8, 6, true, true},   // shooting: last two empty
                                           SetupCase{3, 5, 3, 1, true, true},   // first third-person level
                                           SetupCase{3, 4, 8, 0, false, false}  // first-person, no enemies
                                           ));

TEST(ArmyGamePlaySpawn, EnemiesStandAtTheFirstPointsOfTheGroupWithTheirRotation) {
  MissionWorld w(3, 6);
  std::vector<int> sizes(10, 4);
  sizes[5] = 8;
  w.Load(MissionScene(sizes));
  w.Frames(1);
  std::vector<platform::GameObject*> enemies;
  w.world().FindAllWithTag("Enemy", enemies);
  ASSERT_EQ(enemies.size(), 6u);
  // Pairing by index relies on FindAllWithTag returning the enemies in spawn order. The points
  // stand 3 m apart with yaws from 0 to 75 degrees, so a swapped pair or a dropped rotation fails.
  for (int i = 0; i < 6; ++i) {
    const platform::GameObject* point = w.Find("group6p" + std::to_string(i));
    const auto& t = enemies[static_cast<std::size_t>(i)]->transform();
    EXPECT_NEAR(glm::distance(t.Position(), point->transform().Position()), 0.0f, 1e-4f) << i;
    EXPECT_NEAR(t.EulerAngles().y, 15.0f * static_cast<float>(i), 1e-3f) << i;
    // Enemies belong to the scene root, so switching a spawn group or level object off does not
    // hide them.
    EXPECT_EQ(t.Parent(), nullptr);
  }
}

TEST(ArmyGamePlayCompletion, TheLastDeathCompletesTwoSecondsLater) {
  MissionWorld w(2, 3);
  std::vector<int> sizes(10, 4);
  sizes[2] = 6;
  w.Load(MissionScene(sizes));
  w.Frames(1);
  // The second argument caps how many die and the result is the number killed; -1 sets no cap, so
  // the later call takes the one enemy left.
  EXPECT_EQ(platform::CharacterRegistry::KillTagged("Enemy", 5), 5);
  EXPECT_EQ(w.TextOf("killed"), "5");
  // Longer than the two-second delay, which shows that five deaths out of six have not started it.
  w.Seconds(3.0);
  EXPECT_FALSE(w.Active("success"));

  EXPECT_EQ(platform::CharacterRegistry::KillTagged("Enemy", -1), 1);
  EXPECT_EQ(w.TextOf("killed"), "6");
  EXPECT_EQ(w.TextOf("total"), "6");
  // The two checks fall 1.9 s and 2.1 s after the last death, one on each side of the delay.
  w.Seconds(1.9);
  EXPECT_FALSE(w.Active("success"));
  w.Seconds(0.2);
  EXPECT_TRUE(w.Active("success"));
}

// The template has 100 health, so the first hit leaves 40 and the second kills. The further hit
// and the direct set to zero land on a dead enemy and must not count again.
TEST(ArmyGamePlayCompletion, ADeathIsCountedOnceHoweverOftenTheHealthIsHit) {
  MissionWorld w(2, 1);
  w.Load(MissionScene({3}));
  w.Frames(1);
  std::vector<platform::GameObject*> enemies;
  w.world().FindAllWithTag("Enemy", enemies);
  auto* h = enemies[0]->GetComponent<platform::CharacterHealth>();
  h->TakeDamage(60.0f);
  EXPECT_EQ(w.TextOf("killed"), "0");
  h->TakeDamage(60.0f);
  h->TakeDamage(60.0f);
  h->SetHealth(0.0f);
  EXPECT_EQ(w.TextOf("killed"), "1");
  EXPECT_TRUE(h->IsDead());
}

// The total stays 0 while the count reaches 1, so completion must also accept a count above the
// total; a test for equality would miss this death.
TEST(ArmyGamePlayCompletion, AnEnemyDyingInAFirstPersonLevelCompletesIt) {
  MissionWorld w(3, 4);
  w.Load(MissionScene({}));
  w.Frames(1);
  platform::GameObject* extra = w.world().Instantiate("Enemy", platform::Vec3(0.0f), platform::Quat(1, 0, 0, 0));
  ASSERT_NE(extra, nullptr);
  w.Frames(1);
  extra->GetComponent<platform::CharacterHealth>()->SetHealth(0.0f);
  EXPECT_EQ(w.TextOf("killed"), "1");
  EXPECT_EQ(w.TextOf("total"), "0");
  w.Seconds(2.05);
  EXPECT_TRUE(w.Active("success"));
}

// Failing does not cancel a completion already under way: the player dies 1 s into the wait, and
// success still shows at 2.05 s.
TEST(ArmyGamePlayCompletion, ThePlayersDeathFailsAtOnceAndTheCompletionStillArrives) {
  MissionWorld w(2, 1);
  w.Load(MissionScene({2}));
  w.Frames(1);
  platform::CharacterRegistry::KillTagged("Enemy", -1);
  w.Seconds(1.0);
  platform::CharacterRegistry::KillTagged("Player", -1);
  // No frame runs between the kill and this check, so the fail panel has to come on within the
  // death call itself.
  EXPECT_TRUE(w.Active("fail"));
  EXPECT_FALSE(w.Active("success"));
  w.Seconds(1.05);
  EXPECT_TRUE(w.Active("success"));
}

// Only scaled time counts: 1 s before the stop and 0.95 s after it make 1.95 s, still short, and
// another 0.1 s passes the two seconds. The five seconds at scale zero add nothing.
TEST(ArmyGamePlayCompletion, TheWaitStandsStillAtTimeScaleZero) {
  MissionWorld w(2, 1);
  w.Load(MissionScene({1}));
  w.Frames(1);
  platform::CharacterRegistry::KillTagged("Enemy", -1);
  w.Seconds(1.0);
  // The level clock forces the time scale back to 1 while it counts; stop it as a finished level would.
  game::UIController::timecheck = false;
  platform::Time::SetTimeScale(0.0f);
  w.Seconds(5.0);
  EXPECT_FALSE(w.Active("success"));
  platform::Time::SetTimeScale(1.0f);
  w.Seconds(0.95);
  EXPECT_FALSE(w.Active("success"));
  w.Seconds(0.1);
  EXPECT_TRUE(w.Active("success"));
}

TEST(ArmyGamePlayHealthBar, ShowsThePlayersHealthOverItsMaximum) {
  MissionWorld w(2, 1);
  w.Load(MissionScene({}));
  w.Frames(1);
  w.Get<platform::CharacterHealth>("player")->SetHealth(50.0f);
  // The bar is refreshed by the frame, not by SetHealth.
  w.Frames(1);
  EXPECT_FLOAT_EQ(w.Get<platform::Image>("bar")->fillAmount, 0.5f);
}

struct StoredLevelCase {
  int mode;
  int stored;
  int played;
};

class StoredLevel : public ::testing::TestWithParam<StoredLevelCase> {};

// The warning names the key of the mode being played and the raw stored value, while the level
// object and index follow the clamped one.
TEST_P(StoredLevel, OutOfRangePlaysTheNearestLevelWithAWarning) {
  const StoredLevelCase c = GetParam();
  MissionWorld w(c.mode, c.stored);
  w.Load(MissionScene({}));
  w.Frames(1);
  EXPECT_EQ(ArmyGamePlay::instance->currentLevel, c.played - 1);
  EXPECT_TRUE(w.Active((c.mode == 2 ? "combat" : "shoot") + std::to_string(c.played)));
  const std::string key = c.mode == 2 ? "CCurrentLevel" : "SCurrentLevel";
  EXPECT_TRUE(MissionWorld::Logged("ArmyGamePlay: \"" + key + "\" holds level " + std::to_string(c.stored) +
                                   ", outside 1 to 10; playing level " + std::to_string(c.played)));
}

// Both ends are covered: 14 drops to 10, while 0 and -5 rise to 1. The largest int would expose a
// range check that does arithmetic on the level before clamping it, since adding to it overflows.
INSTANTIATE_TEST_SUITE_P(Values, StoredLevel,
                         ::testing::Values(StoredLevelCase{2, 14, 10}, StoredLevelCase{2, 0, 1},
                                           StoredLevelCase{3, -5, 1}, StoredLevelCase{3, 2147483647, 10}));

// One point less the two kept empty gives -1, which must end as no enemies and a total of 0, not
// as a negative or wrapped count.
TEST(ArmyGamePlaySpawn, AShootingGroupWithFewerThanTwoPointsSpawnsNothing) {
  MissionWorld w(3, 7);
  std::vector<int> sizes(10, 4);
  sizes[6] = 1;
  w.Load(MissionScene(sizes));
  w.Frames(1);
  EXPECT_EQ(w.Enemies(), 0u);
  EXPECT_EQ(w.TextOf("total"), "0");
  EXPECT_TRUE(MissionWorld::Logged(
      "ArmyGamePlay: spawn-point group 7 has 1 points, fewer than the 2 a shooting level keeps empty; no enemies spawned"));
}

// Group 2 still has its four points, so the missing templates are the only reason for the empty
// level.
TEST(ArmyGamePlaySpawn, NoTemplatesSpawnNothingWithAWarning) {
  MissionWorld w(2, 2);
  w.Load(MissionScene({}, false));
  w.Frames(1);
  EXPECT_EQ(w.Enemies(), 0u);
  EXPECT_EQ(w.TextOf("total"), "0");
  EXPECT_TRUE(MissionWorld::Logged("ArmyGamePlay: combatEnemies holds no enemy template; no enemies spawned"));
}

// The expected states are the ones the scene file gives: "tps" starts inactive and "fps" active.
TEST(ArmyGamePlaySetup, AnyOtherModeSwitchesNothing) {
  MissionWorld w(1, 3);
  w.Load(MissionScene({}));
  w.Frames(1);
  EXPECT_FALSE(w.Active("tps"));
  EXPECT_TRUE(w.Active("fps"));
  EXPECT_EQ(w.Enemies(), 0u);
  EXPECT_EQ(w.TextOf("total"), "0");
}

}  // namespace
