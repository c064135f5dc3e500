// Hazards hurt and throw the character that runs into them; panes break when it runs through.
#include <algorithm>

#include <gtest/gtest.h>

#include "CharacterTestScene.h"

namespace platform::testing_kits {
namespace {

// The stick stays pushed through the whole loop, so the character keeps heading for the blade
// after the throw. The 90 frames are about 1.5 s, well inside the 5 s cooldown, so one hit counts:
// 100 - 30 = 70.
TEST_F(CharacterTest, RunningIntoAHazardHurtsOnceAndThrowsTheCharacterBack) {
  Start(R"({"id": "blade", "position": [0, 0.9, 2.0], "components": [
    {"type": "BoxCollider", "size": [4, 1.8, 0.3]},
    {"type": "HarmOnContact", "damage": 30, "knockback": 6, "cooldown": 5}]})");
  TouchControls::SetScriptStick(Vec2{0.0f, 1.0f});
  float nearest = 0.0f;
  for (int i = 0; i < 90; ++i) {
    tw.Frames(1);
    nearest = std::max(nearest, Feet().z);
  }
  EXPECT_FLOAT_EQ(health->hp, 70.0f) << "one hit within the cooldown, however long the contact";
  // The near face is at 2.0 - 0.15 = 1.85 and the capsule radius is 0.3, so the feet may reach
  // 1.55, plus 0.05 of slack.
  EXPECT_LT(nearest, 2.0f - 0.15f - 0.3f + 0.05f) << "never inside the hazard";
  EXPECT_FALSE(health->IsDead());
}

TEST_F(CharacterTest, APaneBreaksWhenTheCharacterRunsIntoIt) {
  Start(R"({"id": "pane", "name": "pane", "tag": "BreakableGlass", "position": [0, 1.2, 2.0], "components": [
    {"type": "BoxCollider", "size": [4, 2.4, 0.1]}, {"type": "BreakOnContact"}]})");
  TouchControls::SetScriptStick(Vec2{0.0f, 1.0f});
  tw.Seconds(2.0);
  EXPECT_EQ(tw.Find("pane"), nullptr);
  // A solid pane would hold the feet near 2.0 - 0.05 - 0.3 = 1.65.
  EXPECT_GT(Feet().z, 3.0f) << "ran on through where the pane was";
}

}  // namespace
}  // namespace platform::testing_kits
