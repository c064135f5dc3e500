// Enemies that move up: an opponent who hangs back out of reach is hunted down and flanked, into
// cover when there is some near the way, and an enemy without the setting holds its ground.
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/kits/EnemyAI.h"
#include "platform/kits/KitTypes.h"
#include "platform/physics/PhysicsComponentTypes.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/ui/UiTypes.h"

namespace platform::testing_kits {
namespace {

class EnemyAdvanceTest : public ::testing::Test {
 protected:
  struct Registration {
    Registration() {
      RegisterUiTypes(TypeRegistry::Global());
      RegisterPhysicsTypes(TypeRegistry::Global());
      RegisterKitTypes(TypeRegistry::Global());
    }
  };
  Registration registration_;
  testing_support::TestWorld tw;
  std::unique_ptr<PhysicsSystem> physics;

  // The opponent stands at the origin; the enemy 45 m away, beyond its notice range, a little to the right.
  void Start(const std::string& enemyFields, const std::string& extra = "") {
    physics = PhysicsSystem::Install(tw.world());
    tw.Load(R"({"objects": [
      {"id": "ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
      {"id": "player", "name": "player", "tag": "Player", "components": [
        {"type": "CharacterHealth", "health": 100000, "maxHealth": 100000}, {"type": "CharacterActor", "side": 0},
        {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.3, "height": 1.8}]},
      {"id": "enemy", "name": "enemy", "tag": "Enemy", "position": [2, 0, 45], "rotation": [0, 180, 0], "components": [
        {"type": "CharacterHealth", "health": 60, "maxHealth": 60}, {"type": "CharacterActor", "side": 1},
        {"type": "EnemyAI", "noticeRange": 30, "accuracy": 0)" + enemyFields + R"(},
        {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.3, "height": 1.8}]})" +
            extra + "]}");
  }
  Vec3 EnemyAt() { return tw.Find("enemy")->transform().Position(); }
  EnemyAI* Ai() { return tw.Find("enemy")->GetComponent<EnemyAI>(); }
};

TEST_F(EnemyAdvanceTest, WithoutTheSettingItWaitsToBeFound) {
  Start("");
  tw.Seconds(20.0);
  EXPECT_EQ(Ai()->state(), EnemyAI::State::Idle);
  EXPECT_NEAR(glm::distance(EnemyAt(), Vec3(2, 0, 45)), 0.0f, 1e-4f);
}

TEST_F(EnemyAdvanceTest, AnOpponentWhoHangsBackIsHuntedAndFlanked) {
  Start(R"(, "advanceAfter": 2, "advanceStep": 8, "flankOffset": 4, "closeDistance": 12)");
  tw.Seconds(1.5);
  EXPECT_EQ(Ai()->state(), EnemyAI::State::Idle) << "not before advanceAfter";
  tw.Seconds(1.0);
  EXPECT_NE(Ai()->state(), EnemyAI::State::Idle) << "it goes for the opponent at any range";
  float last = glm::length(EnemyAt());
  // Each move up brings it nearer and round to its own side (it started right of the line, at +x).
  for (int k = 0; k < 6; ++k) {
    tw.Seconds(6.0);
    const float now = glm::length(EnemyAt());
    if (last > 13.0f) {
      EXPECT_LT(now, last) << "move " << k;
    }
    last = now;
  }
  EXPECT_GT(EnemyAt().x, 6.0f) << "flanked to its side";
  EXPECT_LT(last, 14.0f);
  EXPECT_GT(last, 10.0f) << "it stops moving up within closeDistance";
}

TEST_F(EnemyAdvanceTest, MovingUpItTakesAFreeCoverNearTheWay) {
  // A cover point about one move up from where it first fights, facing the opponent.
  Start(R"(, "advanceAfter": 1, "advanceStep": 8, "flankOffset": 2, "closeDistance": 5)",
        R"(, {"id": "cover", "position": [5, 0, 36], "rotation": [0, 180, 0], "components": [{"type": "CoverPoint"}]})");
  bool reached = false;
  for (int i = 0; i < 40 && !reached; ++i) {
    tw.Seconds(0.25);
    reached = glm::length(Vec3(EnemyAt().x - 5.0f, 0.0f, EnemyAt().z - 36.0f)) < 0.5f;
  }
  EXPECT_TRUE(reached) << "at (" << EnemyAt().x << ", " << EnemyAt().z << ")";
}

}  // namespace
}  // namespace platform::testing_kits
