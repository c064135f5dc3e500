// The weapon launcher's magazine, fire rate and muzzle points, the slow Bullet, the Spawner's
// population bound, the player's starting weapon and weapon cycling, and the weapon pick-up.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MissionTestScene.h"
#include "game/missions/Bullet.h"
#include "game/missions/Spawner.h"
#include "game/missions/WeaponLauncher1.h"
#include "game/missions/script.h"
#include "platform/kits/PlayerInput.h"
#include "platform/kits/TouchControls.h"
#include "platform/presentation/MeshRenderer.h"
#include "platform/ui/Image.h"

namespace {

using game::WeaponLauncher1;
using testing_support::GameTestWorld;

class Launcher : public ::testing::Test {
 protected:
  void Make(const std::string& settings) {
    w.content().AddTemplate("Shot", "templates/Shot.json",
                            nlohmann::json::parse(R"({"object": {"name": "Shot", "tag": "Shot"}})"));
    w.content().AddTemplate("Flash", "templates/Flash.json",
                            nlohmann::json::parse(R"({"object": {"name": "Flash"}})"));
    w.Load(R"({"objects": [{"id": "gun", "components": [{"type": "WeaponLauncher1", "Missile": "Shot",
      "OnActive": true)" + settings + R"(}], "children": [{"id": "m0", "position": [1, 0, 0]},
      {"id": "m1", "position": [-1, 0, 0]}]}]})");
    gun = w.Get<WeaponLauncher1>("gun");
  }
  GameTestWorld w;
  WeaponLauncher1* gun = nullptr;
};

TEST_F(Launcher, ShotsComeJustOverTwiceTheRateApartAndTheEmptyMagazineReloads) {
  Make("");
  std::vector<double> shotTimes;
  for (int f = 0; f < 60 * 4; ++f) {
    const std::size_t before = w.world().CountWithTag("Shot");
    gun->Shoot();
    if (w.world().CountWithTag("Shot") > before) shotTimes.push_back(platform::Time::time());
    w.Frames(1);
  }
  ASSERT_GE(shotTimes.size(), 11u);
  for (std::size_t i = 1; i < 10; ++i) {
    EXPECT_GT(shotTimes[i] - shotTimes[i - 1], 0.2 - 1e-6);
    EXPECT_LT(shotTimes[i] - shotTimes[i - 1], 0.2 + 2.0 / 60.0);
  }
  // The eleventh shot waits for the one-second reload after the tenth emptied the magazine.
  EXPECT_GT(shotTimes[10] - shotTimes[9], 1.0);
}

TEST_F(Launcher, InfiniteAmmoNeverStopsFiring) {
  Make(R"(, "InfinityAmmo": true)");
  int shots = 0;
  for (int f = 0; f < 60 * 3; ++f) {
    const std::size_t before = w.world().CountWithTag("Shot");
    gun->Shoot();
    if (w.world().CountWithTag("Shot") > before) ++shots;
    EXPECT_LE(gun->Ammo, 1);
    w.Frames(1);
  }
  EXPECT_GE(shots, 12);
}

TEST_F(Launcher, TwoMuzzlePointsAlternateAndTheFlashHangsOnTheNextPoint) {
  Make(R"(, "MissileOuter": ["m0", "m1"], "Muzzle": "Flash")");
  w.Seconds(0.2);  // the rate rule holds the very first shot back until FireRate has passed
  gun->Shoot();
  std::vector<platform::GameObject*> shots;
  w.world().FindAllWithTag("Shot", shots);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_NEAR(shots[0]->transform().Position().x, 1.0f, 1e-4f);
  EXPECT_EQ(gun->currentOuter, 1);
  EXPECT_EQ(w.Find("Flash")->transform().Parent(), w.Find("m1"));
  w.Seconds(0.3);
  gun->Shoot();
  w.world().FindAllWithTag("Shot", shots);
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_NEAR(shots[1]->transform().Position().x, -1.0f, 1e-4f);
  EXPECT_EQ(gun->currentOuter, 0);
}

TEST(BulletTest, MovesSlowlyAndGoesAfterTwoRealSecondsEvenWhenTimeStands) {
  GameTestWorld w;
  w.Load(R"({"objects": [{"id": "b", "scale": [5, 5, 5], "components": [{"type": "Bullet"}]}]})");
  w.Frames(1);
  w.Seconds(1.0);
  EXPECT_NEAR(w.Find("b")->transform().Position().z, 0.8f, 0.02f);
  platform::Time::SetTimeScale(0.0f);
  const float z = w.Find("b")->transform().Position().z;
  w.Seconds(0.5);
  EXPECT_FLOAT_EQ(w.Find("b")->transform().Position().z, z);
  w.Seconds(0.55);
  EXPECT_EQ(w.Find("b"), nullptr);
}

TEST(SpawnerTest, TopsUpWhileFewerEnemiesThanTheBound) {
  GameTestWorld w;
  w.content().AddTemplate("Enemy", "templates/Enemy.json", testing_support::EnemyTemplate());
  w.Load(R"({"objects": [{"id": "s", "position": [100, 0, 0], "components": [{"type": "MeshRenderer"},
    {"type": "Spawner", "ObjectSpawn": "Enemy", "TimeSpawn": 1, "ObjectCount": 2.5, "Radiun": 5}]}]})");
  w.Frames(1);
  EXPECT_FALSE(w.Get<platform::MeshRenderer>("s")->enabled());
  w.Seconds(10.0);
  std::vector<platform::GameObject*> enemies;
  w.world().FindAllWithTag("Enemy", enemies);
  ASSERT_EQ(enemies.size(), 3u);  // 2.5 allows a third
  for (platform::GameObject* e : enemies) {
    const platform::Vec3 p = e->transform().Position();
    EXPECT_GE(p.x, 95.0f);
    EXPECT_LE(p.x, 104.0f);
    EXPECT_GE(p.z, -5.0f);
    EXPECT_LE(p.z, 4.0f);
    EXPECT_FLOAT_EQ(p.y, 20.0f);
    const float k = e->transform().localScale.x;
    EXPECT_GE(k, 5.0f);
    EXPECT_LE(k, 19.0f);
  }
}

// A player with three inventory weapons (each a launcher) under the given mode and level.
class Inventory : public ::testing::Test {
 protected:
  void Make(int mode, int level, int weapons = 3) {
    w.store().SetInt("Mode", mode);
    w.store().SetInt(mode == 2 ? "CCurrentLevel" : "SCurrentLevel", level);
    std::string inventory, children;
    for (int i = 0; i < weapons; ++i) {
      inventory += std::string(i ? ", " : "") + "\"w" + std::to_string(i) + "\"";
      children += std::string(i ? ", " : "") + "{\"id\": \"w" + std::to_string(i) + "\"}";
    }
    w.Load(R"({"objects": [{"id": "p", "tag": "Player", "components": [{"type": "CharacterHealth"},
      {"type": "CharacterActor"}, {"type": "PlayerInput", "targetIndex": 2, "inventory": [)" + inventory +
           R"(]}], "children": [)" + children + "]}]}");
    input = w.Get<platform::PlayerInput>("p");
  }
  Inventory() {
    // The app reads the touch controls once at the start of every frame.
    w.world().AddFrameHook([](double) { platform::TouchControls::BeginFrame(); });
  }
  void TearDown() override { platform::TouchControls::Reset(); }
  int Press() {
    platform::TouchControls::ScriptButton("ChangeWeapon", platform::TouchControls::Press::Tap);
    w.Frames(2);
    return input->equippedWeapon;
  }
  GameTestWorld w;
  platform::PlayerInput* input = nullptr;
};

struct StartCase {
  int mode, level, weapons, equipped;
};
class StartingWeapon : public Inventory, public ::testing::WithParamInterface<StartCase> {};
TEST_P(StartingWeapon, ByModeAndLevel) {
  const StartCase c = GetParam();
  Make(c.mode, c.level, c.weapons);
  EXPECT_EQ(input->equippedWeapon, c.equipped);
  for (int i = 0; i < c.weapons; ++i) EXPECT_EQ(w.Find("w" + std::to_string(i))->ActiveSelf(), i + 1 == c.equipped);
}
INSTANTIATE_TEST_SUITE_P(Table, StartingWeapon,
                         ::testing::Values(StartCase{2, 3, 3, 1}, StartCase{2, 4, 3, 2}, StartCase{3, 7, 3, 3},
                                           StartCase{3, 2, 2, 0},   // weapon 3 does not exist: unarmed
                                           StartCase{1, 1, 3, 2})); // other modes keep the scene's number

TEST_F(Inventory, CyclingRunsUnarmedThroughTheTargetIndex) {
  Make(2, 5);
  ASSERT_EQ(input->targetIndex, 2);
  EXPECT_EQ(Press(), 1);
  EXPECT_EQ(Press(), 2);
  EXPECT_EQ(Press(), 0);
  EXPECT_EQ(Press(), 1);
}

TEST(PickUp, TakingTheWeaponSwapsTheControls) {
  GameTestWorld w;
  w.Load(R"({"objects": [{"id": "s", "components": [{"type": "script", "joy1": "j1", "joy2": "j2", "weapon": "gun",
    "weapon_btn": "btn", "fire_btn": "fire", "officer": "officer", "main_cam": "cam", "touchpads": "pads",
    "mobile_control": "mobile"}]},
    {"id": "j1", "components": [{"type": "Image"}]}, {"id": "j2", "components": [{"type": "Image"}]},
    {"id": "gun", "active": false}, {"id": "btn"}, {"id": "fire", "active": false}, {"id": "officer"},
    {"id": "cam"}, {"id": "pads", "active": false}, {"id": "mobile"}]})");
  w.Get<game::script>("s")->hold_weapon();
  EXPECT_FALSE(w.Get<platform::Image>("j1")->enabled());
  EXPECT_FALSE(w.Get<platform::Image>("j2")->enabled());
  EXPECT_TRUE(w.Find("j1")->ActiveSelf());
  for (const char* on : {"gun", "fire", "pads"}) EXPECT_TRUE(w.Find(on)->ActiveSelf()) << on;
  for (const char* off : {"btn", "officer", "cam", "mobile"}) EXPECT_FALSE(w.Find(off)->ActiveSelf()) << off;
}

}  // namespace
