// The third-person character on flat ground: speeds, jump, ground check, falls, and the contextual
// moves it finds with its action ray.
#include <cmath>

#include <gtest/gtest.h>

#include "CharacterTestScene.h"
#include "platform/physics/Rigidbody.h"

namespace platform::testing_kits {
namespace {

struct SpeedCase {
  const char* name;
  Vec2 stick;
  const char* held;  // a button held, or nullptr
  float expected;    // m/s
};

class CharacterSpeed : public CharacterTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(CharacterSpeed, ReachesItsSpeedAlongTheStick) {
  Start();
  const SpeedCase& c = GetParam();
  if (c.held != nullptr) TouchControls::ScriptButton(c.held, TouchControls::Press::Down);
  TouchControls::SetScriptStick(c.stick);
  tw.Seconds(1.0);  // up to speed
  const Vec3 a = Feet();
  tw.Seconds(1.0);
  const Vec3 b = Feet();
  const float speed = glm::length(Vec3{b.x - a.x, 0.0f, b.z - a.z});
  EXPECT_NEAR(speed, c.expected, c.expected * 0.08f) << c.name;
  EXPECT_NEAR(b.y, 0.0f, 0.05f) << "stays on the ground";
  // With no camera the stick is in world axes: right is +X, up is +Z; the figure turns to face it.
  const Vec3 way = glm::normalize(Vec3{b.x - a.x, 0.0f, b.z - a.z});
  EXPECT_NEAR(way.x, c.stick.x / glm::length(c.stick), 0.05f);
  EXPECT_NEAR(glm::dot(character->Facing(), way), 1.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Moves, CharacterSpeed,
                         ::testing::Values(SpeedCase{"walk", {0.0f, 1.0f}, nullptr, 3.5f},
                                           SpeedCase{"walk right", {1.0f, 0.0f}, nullptr, 3.5f},
                                           SpeedCase{"half stick", {0.0f, 0.5f}, nullptr, 1.75f},
                                           SpeedCase{"sprint", {0.0f, 1.0f}, "Sprint", 6.5f},
                                           SpeedCase{"crouch", {0.0f, 1.0f}, "Crouch", 1.8f}));

TEST_F(CharacterTest, JumpRisesToItsHeightAndLandsOnTheGround) {
  Start();
  ASSERT_TRUE(character->IsGrounded());
  Tap("Jump");
  float peak = 0.0f;
  bool leftGround = false;
  for (int i = 0; i < 90; ++i) {
    tw.Frames(1);
    peak = std::max(peak, Feet().y);
    if (!character->IsGrounded()) leftGround = true;
  }
  EXPECT_TRUE(leftGround);
  EXPECT_NEAR(peak, character->jumpHeight, 0.1f);
  EXPECT_TRUE(character->IsGrounded());
  EXPECT_FALSE(character->IsJumping());
  EXPECT_NEAR(Feet().y, 0.0f, 0.05f);
}

TEST_F(CharacterTest, AJumpPressedInTheAirDoesNotJumpAgain) {
  Start();
  Tap("Jump");
  tw.Seconds(0.3);
  Tap("Jump");
  float peak = 0.0f;
  for (int i = 0; i < 90; ++i) {
    tw.Frames(1);
    peak = std::max(peak, Feet().y);
  }
  EXPECT_LT(peak, character->jumpHeight + 0.1f);
}

TEST_F(CharacterTest, NotGroundedWhileFallingAndAHardLandingHurts) {
  Start();
  character->transform().SetPosition(Vec3{0.0f, 9.0f, 0.0f});
  tw.Seconds(0.3);
  EXPECT_FALSE(character->IsGrounded());
  tw.Seconds(2.0);
  EXPECT_TRUE(character->IsGrounded());
  // 9 m down, 4 m of it free: 5 m beyond at 15 hit points a metre.
  EXPECT_NEAR(health->hp, 100.0f - 5.0f * 15.0f, 6.0f);
}

TEST_F(CharacterTest, AShortDropDoesNotHurt) {
  Start();
  character->transform().SetPosition(Vec3{0.0f, 3.0f, 0.0f});
  tw.Seconds(2.0);
  EXPECT_TRUE(character->IsGrounded());
  EXPECT_FLOAT_EQ(health->hp, 100.0f);
}

// The death hook runs once, while the character still counts as alive, and before it stops.
struct DeathRecord {
  static inline int calls = 0;
  static inline bool healthDeadAtCall = true;
  static inline bool characterDeadAtCall = true;
  static inline ThirdPersonHealth* health = nullptr;
  static inline ThirdPersonCharacter* character = nullptr;
  static void Handler() {
    ++calls;
    healthDeadAtCall = health->IsDead();
    characterDeadAtCall = character->IsDead();
    health->TakeDamage(50.0f);  // a hit while the game handles the report changes nothing
  }
};

TEST_F(CharacterTest, HealthAtZeroCallsTheDeathHookOnceBeforeTheKitsDeath) {
  Start();
  DeathRecord::calls = 0;
  DeathRecord::health = health;
  DeathRecord::character = character;
  ThirdPersonHooks::InstallHealthZeroHandler(&DeathRecord::Handler);
  health->TakeDamage(60.0f);
  EXPECT_EQ(DeathRecord::calls, 0);
  health->TakeDamage(60.0f);
  health->TakeDamage(10.0f);
  health->SetHp(0.0f);
  EXPECT_EQ(DeathRecord::calls, 1);
  EXPECT_FALSE(DeathRecord::healthDeadAtCall);
  EXPECT_FALSE(DeathRecord::characterDeadAtCall);
  EXPECT_TRUE(health->IsDead());
  EXPECT_TRUE(character->IsDead());
  EXPECT_FLOAT_EQ(health->hp, 0.0f);
  // A dead character no longer walks.
  TouchControls::SetScriptStick(Vec2{0.0f, 1.0f});
  tw.Seconds(0.5);
  EXPECT_NEAR(Feet().z, 0.0f, 0.05f);
}

TEST_F(CharacterTest, OnlyThePlayerReportsItsDeath) {
  Start();
  DeathRecord::calls = 0;
  DeathRecord::health = health;
  DeathRecord::character = character;
  ThirdPersonHooks::InstallHealthZeroHandler(&DeathRecord::Handler);
  character->gameObject().SetTag("Untagged");
  health->TakeDamage(500.0f);
  EXPECT_EQ(DeathRecord::calls, 0);
  EXPECT_TRUE(health->IsDead());
}

TEST_F(CharacterTest, BadDamageIsIgnored) {
  Start();
  for (float bad : {-5.0f, 0.0f, std::nanf(""), INFINITY}) health->TakeDamage(bad);
  EXPECT_FLOAT_EQ(health->hp, 100.0f);
}

}  // namespace
}  // namespace platform::testing_kits
