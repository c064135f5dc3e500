// The weapon launcher's magazine, fire rate and muzzle points, its aim past its own shots, lock-on by
// range and cone, the slow Bullet, the Spawner's
// population bound, the player's starting weapon and weapon cycling, and the weapon pick-up.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MissionTestScene.h"
#include "game/goals/PhysicsGameWorld.h"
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
  /// The gun at the origin looking along +z with `settings` added to its launcher and `others`
  /// (a comma-led list of objects) beside it.
  void Make(const std::string& settings, const std::string& others = "") {
    w.content().AddTemplate("Shot", "templates/Shot.json",
                            nlohmann::json::parse(R"({"object": {"name": "Shot", "tag": "Shot"}})"));
    w.content().AddTemplate("Flash", "templates/Flash.json",
                            nlohmann::json::parse(R"({"object": {"name": "Flash"}})"));
    w.Load(R"({"objects": [{"id": "gun", "components": [{"type": "WeaponLauncher1", "Missile": "Shot",
      "OnActive": true)" + settings + R"(}], "children": [{"id": "m0", "position": [1, 0, 0]},
      {"id": "m1", "position": [-1, 0, 0]}]})" + others + "]}");
    gun = w.Get<WeaponLauncher1>("gun");
  }
  testing_support::PhysicsGameWorld w;  // the aim ray needs colliders in a physics world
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

// A wall 20 m ahead and, switched on after the first aim, a box 5 m ahead with the given tag.
struct AimCase {
  const char* nearTag;
  float aimZ;  // where the aim point ends up
};
class AimRay : public Launcher, public ::testing::WithParamInterface<AimCase> {};
TEST_P(AimRay, LooksPastTheLaunchersOwnShotsOnly) {
  const AimCase c = GetParam();
  Make(R"(, "MaxAimRange": 100)",
       R"(, {"id": "wall", "position": [0, 0, 20], "components": [{"type": "BoxCollider", "size": [4, 4, 1]}]},
       {"id": "near", "tag": ")" + std::string(c.nearTag) + R"(", "active": false, "position": [0, 0, 5],
        "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]})");
  w.Frames(2);
  ASSERT_NEAR(gun->AimPoint.z, 19.5f, 1e-3f);
  ASSERT_EQ(gun->AimObject.Get(), w.Find("wall"));
  w.Find("near")->SetActive(true);
  w.Frames(2);
  EXPECT_NEAR(gun->AimPoint.z, c.aimZ, 1e-3f);
  EXPECT_EQ(gun->AimObject.Get(), w.Find(c.aimZ > 10.0f ? "wall" : "near"));
}
INSTANTIATE_TEST_SUITE_P(Table, AimRay,
                         ::testing::Values(AimCase{"Shot", 19.5f},     // the Missile template's tag
                                           AimCase{"Untagged", 4.5f},  // anything else takes the aim
                                           AimCase{"Enemy", 4.5f}));

// A point `range` metres from the gun, `degrees` off its forward axis (+z) to the right.
platform::Vec3 Off(float range, float degrees) {
  const float a = degrees * 3.14159265f / 180.0f;
  return {range * std::sin(a), 0.0f, range * std::cos(a)};
}

// A lockable enemy without a collider, so that the lock comes from the cone search, not the aim ray.
class LockOn : public Launcher {
 protected:
  void Place(platform::Vec3 p) {
    Make(R"(, "Seeker": true)", R"(, {"id": "e", "tag": "Enemy", "position": [)" + std::to_string(p.x) + ", " +
                                    std::to_string(p.y) + ", " + std::to_string(p.z) + "]}");
    enemy = w.Find("e");
  }
  platform::GameObject* enemy = nullptr;
};

struct TakeCase {
  const char* where;
  float range, degrees;
  bool locks;
};
class LockTaking : public LockOn, public ::testing::WithParamInterface<TakeCase> {};
TEST_P(LockTaking, OnlyInsideRangeAndConeAndOnlyAfterTheDelay) {
  const TakeCase c = GetParam();
  Place(Off(c.range, c.degrees));
  w.Seconds(1.9);
  EXPECT_EQ(gun->target.Get(), nullptr);
  w.Seconds(0.2);
  EXPECT_EQ(gun->target.Get(), c.locks ? enemy : nullptr);
}
INSTANTIATE_TEST_SUITE_P(Table, LockTaking,
                         ::testing::Values(TakeCase{"inside", 150.0f, 30.0f, true},
                                           TakeCase{"beyond_DistanceLock", 210.0f, 0.0f, false},
                                           TakeCase{"outside_the_cone", 150.0f, 40.0f, false}),
                         [](const auto& info) { return std::string(info.param.where); });

struct ReleaseCase {
  const char* where;
  float range, degrees;
  bool staysLocked;
};
class LockRelease : public LockOn, public ::testing::WithParamInterface<ReleaseCase> {};
TEST_P(LockRelease, LeavingRangeOrConeReleasesAndRestartsTheDelay) {
  const ReleaseCase c = GetParam();
  Place(Off(150.0f, 30.0f));
  w.Seconds(2.1);
  ASSERT_EQ(gun->target.Get(), enemy);
  enemy->transform().SetPosition(Off(c.range, c.degrees));
  w.Frames(1);
  if (c.staysLocked) {
    EXPECT_EQ(gun->target.Get(), enemy);
    return;
  }
  EXPECT_EQ(gun->target.Get(), nullptr);
  EXPECT_NEAR(gun->timetolockcount, platform::Time::time(), 1e-4);
  // Back in place the lock waits for a whole new delay.
  enemy->transform().SetPosition(Off(150.0f, 30.0f));
  w.Seconds(1.9);
  EXPECT_EQ(gun->target.Get(), nullptr);
  w.Seconds(0.2);
  EXPECT_EQ(gun->target.Get(), enemy);
}
INSTANTIATE_TEST_SUITE_P(Table, LockRelease,
                         ::testing::Values(ReleaseCase{"nearer_and_in_the_cone", 100.0f, 20.0f, true},
                                           ReleaseCase{"beyond_DistanceLock", 250.0f, 30.0f, false},
                                           ReleaseCase{"outside_the_cone", 150.0f, 40.0f, false}),
                         [](const auto& info) { return std::string(info.param.where); });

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
    const float k = e->transform().LocalScale().x;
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
  // The touch controls are read once at the start of every frame by the game runtime's frame hook.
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
  for (int i = 0; i < c.weapons; ++i) {
    std::string name = "w";
    name += std::to_string(i);  // GCC 12 at -O3 warns falsely about "w" + std::to_string(i) here
    EXPECT_EQ(w.Find(name)->ActiveSelf(), i + 1 == c.equipped);
  }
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

TEST_F(Inventory, APickUpFromTheInventoryIsPutInHandAndJoinsTheCycle) {
  Make(2, 2);  // combat levels 1 to 3 reach the first weapon only
  ASSERT_EQ(input->targetIndex, 1);
  auto* pickUp = static_cast<game::script*>(input->gameObject().AddComponent(platform::TypeOf<game::script>()));
  pickUp->weapon = platform::ObjectRef(w.Find("w2"));
  pickUp->hold_weapon();
  EXPECT_EQ(input->equippedWeapon, 3);
  EXPECT_EQ(input->targetIndex, 3);
  EXPECT_TRUE(w.Find("w2")->ActiveSelf());
  EXPECT_FALSE(w.Find("w0")->ActiveSelf());
  EXPECT_EQ(Press(), 0) << "the cycle now runs through the weapon taken";
  EXPECT_EQ(Press(), 1);
  // A weapon the holder does not carry is only switched on.
  pickUp->weapon = platform::ObjectRef(&input->gameObject());
  pickUp->hold_weapon();
  EXPECT_EQ(input->equippedWeapon, 1);
}

}  // namespace
