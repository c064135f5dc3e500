// Damage on impact and on a fuse, the explosion pass with its stop tags, what is left of a spent
// charge, and the effect it leaves.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/goals/PhysicsGameWorld.h"
#include "game/hazards/Damages.h"
#include "platform/kits/CharacterHealth.h"
#include "platform/kits/Health.h"

namespace {

using game::Damages;
using testing_support::PhysicsGameWorld;

// The named object must exist and carry a Health. The scenes here set no points, so an untouched
// object reads 100 and one hit of the default damage leaves 80.
int Hp(PhysicsGameWorld& w, const std::string& name) { return w.Get<platform::Health>(name)->hp; }

// A projectile 2 m above a target box; `projectile` holds extra fields of its Damages.
std::string ImpactScene(const std::string& targetTag, const std::string& projectile = "") {
  // The extra fields are JSON members without a leading comma; it is added here when there are
  // any. The box 10 m away lies inside the default blast radius and the one at 30 m outside it.
  return R"({"objects": [
  {"id": "target", "tag": ")" + targetTag + R"(", "components": [{"type": "BoxCollider"}, {"type": "Health"}]},
  {"id": "projectile", "tag": "Projectile", "position": [0, 2, 0], "components": [
    {"type": "SphereCollider", "radius": 0.1}, {"type": "Rigidbody"}, {"type": "Damages")" +
         (projectile.empty() ? "" : ", " + projectile) + R"(}]},
  {"id": "near", "position": [10, 0, 0], "components": [{"type": "BoxCollider"}, {"type": "Health"}]},
  {"id": "far", "position": [30, 0, 0], "components": [{"type": "BoxCollider"}, {"type": "Health"}]}
]})";
}

// One tag for the target, the points it should have left, and whether the projectile should be
// inactive afterwards.
struct ImpactCase {
  const char* targetTag;
  int targetHp;
  bool spent;
};

class Impact : public ::testing::TestWithParam<ImpactCase> {};

TEST_P(Impact, HurtsWhatItHitsUnlessItIsOfItsOwnTagOrAParticle) {
  PhysicsGameWorld w;
  w.Load(ImpactScene(GetParam().targetTag));
  // Under normal gravity a fall of 2 m takes about 0.64 s, so the impact and its consequences fit
  // well within this time.
  w.Seconds(1.5);
  EXPECT_EQ(Hp(w, "target"), GetParam().targetHp);
  EXPECT_EQ(w.Find("projectile")->ActiveSelf(), !GetParam().spent);
  EXPECT_EQ(Hp(w, "near"), 100) << "direct damage reaches nothing else";
}

// Characters keep their health in another component, which damage must reach as well. In the
// explosive row the struck soldier ends at 70 and not at 40, so the impact and the blast are not
// both charged to it.
TEST(Damages, CharactersTakeHitsAndBlastsInTheirOwnHealth) {
  struct Case {
    const char* projectile;
    float targetHealth;  // the soldier hit
    float nearHealth;    // a soldier 10 m away
  } cases[] = {
      {R"("Damage": 30)", 70.0f, 100.0f},                                   // a direct hit
      {R"("Damage": 30, "Explosive": true, "CanDestroy": true)", 70.0f, 70.0f},  // no direct damage, the blast
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.projectile);
    PhysicsGameWorld w;
    w.Load(std::string(R"({"objects": [
      {"id": "target", "tag": "Enemy", "components": [{"type": "CapsuleCollider"}, {"type": "CharacterHealth"}]},
      {"id": "projectile", "tag": "Projectile", "position": [0, 2.5, 0], "components": [
        {"type": "SphereCollider", "radius": 0.1}, {"type": "Rigidbody"}, {"type": "Damages", )") + c.projectile + R"(}]},
      {"id": "near", "tag": "Enemy", "position": [10, 0, 0], "components": [{"type": "CapsuleCollider"}, {"type": "CharacterHealth"}]}
    ]})");
    w.Seconds(1.5);
    EXPECT_FLOAT_EQ(w.Get<platform::CharacterHealth>("target")->health, c.targetHealth);
    EXPECT_FLOAT_EQ(w.Get<platform::CharacterHealth>("near")->health, c.nearHealth);
  }
}

// The projectile is itself tagged "Projectile", so the third row is a hit on its own tag. Ignored
// hits also leave it active, where the first two rows use it up.
INSTANTIATE_TEST_SUITE_P(Tags, Impact,
                         ::testing::Values(ImpactCase{"Enemy", 80, true}, ImpactCase{"Untagged", 80, true},
                                           ImpactCase{"Projectile", 100, false}, ImpactCase{"Particle", 100, false}));

// A target at 80 and not 60 shows that the contact adds nothing to the blast. The blast does not
// weaken with distance inside its radius. CanDestroy makes the spent projectile disappear entirely
// instead of being left inactive.
TEST(Damages, AnExplosiveHitDealsNoDirectDamageAndHurtsEverythingInTheRadiusOnce) {
  PhysicsGameWorld w;
  w.Load(ImpactScene("Enemy", R"("Explosive": true, "CanDestroy": true)"));
  w.Seconds(1.5);
  EXPECT_EQ(Hp(w, "target"), 80);
  EXPECT_EQ(Hp(w, "near"), 80) << "the full damage at 10 m";
  EXPECT_EQ(Hp(w, "far"), 100) << "beyond the 20 m radius";
  EXPECT_EQ(w.Find("projectile"), nullptr);
}

TEST(Damages, AFuseChargeIgnoresImpacts) {
  PhysicsGameWorld w;
  // The long time keeps the fuse from running out during the test, so any damage could come only
  // from the impact.
  w.Load(ImpactScene("Enemy", R"("HitedActive": false, "TimeActive": 100)"));
  w.Seconds(1.5);
  EXPECT_EQ(Hp(w, "target"), 100);
  EXPECT_TRUE(w.Find("projectile")->ActiveSelf());
}

TEST(Damages, ItsOwnerIsNeitherHitNorHurt) {
  PhysicsGameWorld w;
  // The box below is named as the owner. The projectile has to pass through it, which its final
  // height proves.
  w.Load(ImpactScene("Enemy", R"("Owner": "target")"));
  w.Seconds(1.5);
  EXPECT_EQ(Hp(w, "target"), 100);
  EXPECT_TRUE(w.Find("projectile")->ActiveSelf());
  EXPECT_LT(w.Position("projectile").y, -1.0f) << "it fell through its owner";
}

struct FuseCase {
  const char* name;
  bool owner;              // an owner is set
  bool ownerCollider;      // and carries a collider
  bool ownCollider;        // the charge has a collider of its own
  double switchedOnAt;     // game time its object is activated: its first frame
  double goesOffAt;        // expected game time it goes off
};

class Fuse : public ::testing::TestWithParam<FuseCase> {};

// With an owner that has a collider, the time counts from the charge's first frame: switched on at
// 2 s, it goes off at 2 + 3 = 5 s. Otherwise it is compared with the game clock, so the charge
// goes off at 3 s, or at once when switched on at 4 s. A missing collider on the charge itself
// changes nothing.
TEST_P(Fuse, CountsFromItsFirstFrameOnlyWithAnOwnerThatHasACollider) {
  const FuseCase& c = GetParam();
  const std::string ownerObject = c.ownerCollider ? R"({"id": "owner", "position": [50, 0, 0], "components": [{"type": "BoxCollider"}]})"
                                                  : R"({"id": "owner", "position": [50, 0, 0]})";
  const std::string collider = c.ownCollider ? R"({"type": "SphereCollider"}, )" : "";
  PhysicsGameWorld w;
  w.Load(R"({"objects": [)" + ownerObject + R"(,
    {"id": "charge", "active": false, "components": [)" + collider + R"({"type": "Damages", "HitedActive": false,
      "TimeActive": 3, "Owner": )" + (c.owner ? "\"owner\"" : "null") + "}]}]}");
  // The charge is loaded inactive so that its first frame comes at a chosen game time and not at
  // load.
  w.RunUntil(c.switchedOnAt);
  w.Find("charge")->SetActive(true);
  // Skipped when the charge should go off as soon as it is switched on: in the row with 4 s for
  // both, there is no earlier moment at which it could still be active.
  if (c.goesOffAt - 0.1 > c.switchedOnAt) {
    w.RunUntil(c.goesOffAt - 0.1);
    EXPECT_TRUE(w.Find("charge")->ActiveSelf()) << "not yet";
  }
  w.RunUntil(c.goesOffAt + 0.1);
  EXPECT_FALSE(w.Find("charge")->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Owners, Fuse,
    ::testing::Values(FuseCase{"Owner", true, true, true, 2.0, 5.0}, FuseCase{"NoOwner", false, false, true, 2.0, 3.0},
                      FuseCase{"NoOwnerLate", false, false, true, 4.0, 4.0},
                      FuseCase{"OwnerWithoutCollider", true, false, true, 2.0, 3.0},
                      FuseCase{"NoOwnCollider", true, true, false, 2.0, 5.0}),
    [](const ::testing::TestParamInfo<FuseCase>& info) { return std::string(info.param.name); });

// Order matters as much as tags here, because the colliders are handled in the order in which they
// joined the physics world.
struct PassCase {
  const char* name;
  const char* ignoreTags;  // JSON array
  bool playerFirst;        // the player joined the physics world before the enemy
  bool playerHit;
  bool enemyHit;
};

class ExplosionPass : public ::testing::TestWithParam<PassCase> {};

// An ignored tag ends the whole pass instead of skipping one object. With "Player" ignored and the
// player first, nobody is hurt; with the enemy first, it loses 20 points before the player stops
// the pass. A tag that no object has stops nothing.
TEST_P(ExplosionPass, StopsAtTheFirstColliderWithAnIgnoredTag) {
  const PassCase& c = GetParam();
  // Gravity is off for both bodies, so any velocity they have comes from the blast and an
  // untouched one can be compared with exactly zero.
  const std::string player =
      R"({"id": "player", "tag": "Player", "position": [3, 0, 0], "components": [{"type": "BoxCollider"}, {"type": "Health"}, {"type": "Rigidbody", "useGravity": false}]})";
  const std::string enemy =
      R"({"id": "enemy", "tag": "Enemy", "position": [-3, 0, 0], "components": [{"type": "BoxCollider"}, {"type": "Health"}, {"type": "Rigidbody", "useGravity": false}]})";
  PhysicsGameWorld w;
  // The order of the objects in the scene sets the order in which their colliders join.
  w.Load(R"({"objects": [)" + (c.playerFirst ? player + "," + enemy : enemy + "," + player) + R"(,
    {"id": "charge", "components": [{"type": "Damages", "HitedActive": false, "Explosive": true,
      "IgnoreTag": )" + c.ignoreTags + "}]}]}");
  // No fuse time or owner is given, so the charge goes off within these frames.
  w.Frames(3);
  EXPECT_EQ(Hp(w, "player"), c.playerHit ? 80 : 100);
  EXPECT_EQ(Hp(w, "enemy"), c.enemyHit ? 80 : 100);
  // Pushed away from the charge, or left at rest.
  if (c.playerHit) EXPECT_GT(w.Velocity("player").x, 1.0f);
  else EXPECT_EQ(w.Velocity("player"), platform::Vec3{0.0f});
  if (c.enemyHit) EXPECT_LT(w.Velocity("enemy").x, -1.0f);
  else EXPECT_EQ(w.Velocity("enemy"), platform::Vec3{0.0f});
}

INSTANTIATE_TEST_SUITE_P(
    Tags, ExplosionPass,
    ::testing::Values(PassCase{"NoIgnoreTags", "[]", true, true, true},
                      PassCase{"IgnoredPlayerFirst", R"(["Player"])", true, false, false},
                      PassCase{"IgnoredPlayerLast", R"(["Player"])", false, false, true},
                      PassCase{"IgnoredTagNobodyHas", R"(["Glass", "Wall"])", true, true, true}),
    [](const ::testing::TestParamInfo<PassCase>& info) { return std::string(info.param.name); });

// Without an impact or a fuse time the charge is spent in its first frames. What remains depends
// on CanDestroy: nothing at all, or an inactive object that can still be found.
TEST(Damages, ASpentChargeIsDestroyedOrLeftInactive) {
  for (const bool canDestroy : {true, false}) {
    PhysicsGameWorld w;
    w.Load(std::string(R"({"objects": [{"id": "charge", "components": [{"type": "Damages", "HitedActive": false, "CanDestroy": )") +
           (canDestroy ? "true" : "false") + "}]}]}");
    w.Frames(2);
    platform::GameObject* charge = w.Find("charge");
    if (canDestroy) {
      EXPECT_EQ(charge, nullptr);
    } else {
      ASSERT_NE(charge, nullptr);
      EXPECT_FALSE(charge->ActiveSelf());
    }
  }
}

struct EffectCase {
  int useRotationOf;
  bool spawned;
  platform::Vec3 euler;  // expected rotation of the copy
};

class Effect : public ::testing::TestWithParam<EffectCase> {};

// UseRotationOf picks the rotation of the copy: 0 keeps the template's 90 degrees about y, 1 takes
// the charge's 45 degrees about z, and 7, which matches neither, spawns no copy.
TEST_P(Effect, IsSpawnedWhereTheChargeWentOffTurnedAsAskedAndRemovedAfterItsDelay) {
  PhysicsGameWorld w;
  w.content().AddTemplate("Spark", "templates/Spark.json",
                          nlohmann::json::parse(R"({"object": {"name": "Spark", "rotation": [0, 90, 0]}})"));
  w.Load(R"({"objects": [{"id": "charge", "position": [1, 2, 3], "rotation": [0, 0, 45], "components": [
    {"type": "Damages", "HitedActive": false, "Effects": ["Spark"], "EffectDisappearDelay": 1,
     "UseRotationOf": )" + std::to_string(GetParam().useRotationOf) + "}]}]}");
  w.Frames(1);
  platform::GameObject* spark = w.Find("Spark");
  // The effect is chosen even in the row that spawns nothing. The lookup works because the charge
  // is left inactive, not destroyed.
  EXPECT_EQ(w.Get<Damages>("charge")->Effect.name, "Spark");
  ASSERT_EQ(spark != nullptr, GetParam().spawned);
  if (spark == nullptr) return;
  EXPECT_EQ(spark->transform().Position(), (platform::Vec3{1, 2, 3}));
  // Compared as an angle with a small tolerance, since the rotations are built with floating-point
  // trigonometry.
  EXPECT_LT(platform::Angle(spark->transform().Rotation(), platform::Euler(GetParam().euler)), 0.01f);
  // The two waits, 0.9 s and then 0.2 s more, put one check on each side of the 1 s delay.
  w.Seconds(0.9);
  EXPECT_NE(w.Find("Spark"), nullptr);
  w.Seconds(0.2);
  EXPECT_EQ(w.Find("Spark"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(RotationOf, Effect,
                         ::testing::Values(EffectCase{0, true, {0, 90, 0}}, EffectCase{1, true, {0, 0, 45}},
                                           EffectCase{7, false, {0, 0, 0}}));

}  // namespace
