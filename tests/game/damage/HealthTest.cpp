// The weapon kit's health: whole-point damage, and one death with its sound, effect and hook.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/GameTestWorld.h"
#include "platform/kits/Health.h"

namespace {

using platform::Health;
using testing_support::GameTestWorld;

// Loads one crate with 30 points and records deaths through the kit's static hook. The hook is
// shared by the whole process and the lambda captures this fixture, so the destructor must put the
// old one back before the fixture goes away.
class HealthTest : public ::testing::Test {
 protected:
  HealthTest() : saved_(Health::onDeath) {
    Health::onDeath = [this](platform::GameObject& dead) { deaths.push_back(dead.Name()); };
    w.content().AddTemplate("Debris", "templates/Debris.json", nlohmann::json::parse(R"({"object": {"name": "Debris"}})"));
    w.OpenSilentAudio();
    w.Load(R"({"objects": [{"id": "crate", "position": [4, 0, 1], "components": [
      {"type": "Health", "hp": 30, "hitSound": "glass", "deathEffect": "Debris"}]}]})");
    // This pointer is good until the frame after the crate's death ends, when the object is
    // destroyed.
    health = w.Get<Health>("crate");
  }
  ~HealthTest() override { Health::onDeath = saved_; }

  GameTestWorld w;
  Health* health = nullptr;
  std::vector<std::string> deaths;

 private:
  std::function<void(platform::GameObject&)> saved_;
};

// 30 - 20 leaves 10, and neither zero nor a negative amount changes that.
TEST_F(HealthTest, DamageBelowItsPointsOnlySubtracts) {
  health->ApplyDamage(20);
  health->ApplyDamage(0);
  health->ApplyDamage(-50);
  EXPECT_EQ(health->hp, 10) << "nothing heals";
  w.Frames(1);
  EXPECT_NE(w.Find("crate"), nullptr);
  EXPECT_TRUE(w.audio()->Played().empty());
  EXPECT_TRUE(deaths.empty());
}

// The second hit lands on a crate that is dead but not yet removed, and must not repeat the death.
// Hook, sound and debris are all there before a frame runs; the crate itself goes at the end of
// the next one.
TEST_F(HealthTest, ReachingZeroKillsOnceWithItsSoundEffectAndHook) {
  health->ApplyDamage(30);
  EXPECT_TRUE(health->IsDead());
  health->ApplyDamage(30);
  EXPECT_EQ(deaths, std::vector<std::string>{"crate"});
  EXPECT_EQ(w.audio()->Played(), std::vector<std::string>{"glass"});
  platform::GameObject* debris = w.Find("Debris");
  ASSERT_NE(debris, nullptr);
  EXPECT_EQ(debris->transform().Position(), (platform::Vec3{4, 0, 1}));
  w.Frames(1);
  EXPECT_EQ(w.Find("crate"), nullptr);
}

// The exact result, -4294966647, is below the int range, so the points stop at the lowest int.
// That value is written as a subtraction because 2147483648 does not fit an int literal. The hit
// still counts as one death, although the points were already negative.
TEST_F(HealthTest, AHugeHitDoesNotWrapRound) {
  health->hp = -2147483000;
  health->ApplyDamage(2147483647);
  EXPECT_EQ(health->hp, -2147483647 - 1);
  EXPECT_EQ(deaths.size(), 1u);
}

}  // namespace
