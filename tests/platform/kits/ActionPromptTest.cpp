// Where the character's action detection writes the shared prompt: nothing ahead clears it, a usable
// trigger ahead offers its text, starting the move clears it again; the cases that leave it alone.
#include <gtest/gtest.h>

#include "CharacterTestScene.h"
#include "platform/kits/ActionTrigger.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"

namespace platform::testing_kits {
namespace {

// A 1.5 m wall 1.6 m ahead of the character, with its action trigger just in front of it and the
// top of the wall as the move's end.
std::string WallWithTrigger(const std::string& tag, const std::string& triggerFields) {
  return R"({"id": "wall", "position": [0, 0.75, 2.1], "components": [{"type": "BoxCollider", "size": [4, 1.5, 1]}]},
  {"id": "top", "position": [0, 1.5, 2.1]},
  {"id": "trigger", "name": "wallTrigger", "tag": ")" + tag + R"(", "position": [0, 1, 1.0], "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [1.5, 2, 0.6]})" +
         (triggerFields.empty() ? std::string() : R"(, {"type": "ActionTrigger", "exitPoint": "top", )" + triggerFields + "}") +
         "]}";
}

std::string PromptLine(testing_support::TestWorld& tw) { return tw.Find("prompt")->GetComponent<Text>()->text; }

TEST_F(CharacterTest, NothingAheadClearsTheSharedPrompt) {
  Start();
  EXPECT_EQ(PromptRecord::text, "");
  EXPECT_FALSE(PromptRecord::offered);
  EXPECT_GT(PromptRecord::calls, 0);
}

TEST_F(CharacterTest, AUsableTriggerAheadOffersItsText) {
  Start(WallWithTrigger("ClimbUp", R"("text": "Climb Up")"));
  EXPECT_EQ(PromptRecord::text, "Climb Up");
  EXPECT_TRUE(PromptRecord::offered);
  EXPECT_EQ(PromptLine(tw), "Climb Up");
  EXPECT_FALSE(character->IsPerformingMove());
}

TEST_F(CharacterTest, TheActionButtonStartsTheMoveAndClearsThePrompt) {
  Start(WallWithTrigger("ClimbUp", R"("text": "Climb Up")"));
  Log::ClearRecorded();
  Tap("Action");
  tw.Frames(1);
  EXPECT_TRUE(testing_support::TestWorld::Logged("Action getting performed"));
  EXPECT_EQ(PromptRecord::text, "");
  EXPECT_FALSE(PromptRecord::offered);
  EXPECT_TRUE(character->IsPerformingMove());
  EXPECT_TRUE(character->gameObject().GetComponent<Rigidbody>()->IsKinematic());
  EXPECT_EQ(PromptLine(tw), "");
  // The climb ends standing on top of the wall, with physics back in charge.
  tw.Seconds(2.0);
  EXPECT_FALSE(character->IsPerformingMove());
  EXPECT_FALSE(character->gameObject().GetComponent<Rigidbody>()->IsKinematic());
  EXPECT_NEAR(Feet().y, 1.5f, 0.06f);
  EXPECT_NEAR(Feet().z, 2.1f, 0.1f);
  EXPECT_TRUE(character->IsGrounded());
}

TEST_F(CharacterTest, AnAutomaticTriggerStartsAtOnceAndNeverOffers) {
  TouchControls::Reset();
  Start(WallWithTrigger("StepUp", R"("text": "Step Up", "automatic": true)"));
  EXPECT_TRUE(testing_support::TestWorld::Logged("Action getting performed"));
  EXPECT_FALSE(PromptRecord::offered);
  EXPECT_EQ(PromptRecord::text, "");
  EXPECT_NE(PromptLine(tw), "Step Up");
}

TEST_F(CharacterTest, AnActionObjectWithoutATriggerWarnsAndLeavesThePrompt) {
  Start(WallWithTrigger("ClimbUp", ""));
  bool warned = false;
  for (const auto& e : Log::Recorded())
    if (e.level == LogLevel::Warning && e.text.find("wallTrigger") != std::string::npos) warned = true;
  EXPECT_TRUE(warned);
  // It has been in front from the first frame: the prompt was never written.
  EXPECT_EQ(PromptRecord::calls, 0);
  EXPECT_EQ(PromptRecord::text, "unset");
}

TEST_F(CharacterTest, AnUnusableTriggerShowsTheRefusalAndLeavesThePrompt) {
  Start(WallWithTrigger("ClimbUp", R"("text": "Climb Up", "usable": false)"));
  EXPECT_EQ(PromptLine(tw), character->refusalText);
  const int calls = PromptRecord::calls;
  Tap("Action");
  tw.Frames(3);
  EXPECT_EQ(PromptRecord::calls, calls);
  EXPECT_FALSE(character->IsPerformingMove());
}

TEST_F(CharacterTest, ABusyCharacterRefusesTheAction) {
  Start(WallWithTrigger("ClimbUp", R"("text": "Climb Up")"));
  Tap("Roll");
  tw.Frames(3);
  ASSERT_TRUE(character->IsRolling());
  Log::ClearRecorded();
  Tap("Action");
  tw.Frames(2);
  EXPECT_FALSE(testing_support::TestWorld::Logged("Action getting performed"));
}

TEST_F(CharacterTest, ALowBarAheadCrouchesWithoutThePrompt) {
  Start(WallWithTrigger("AutoCrouch", R"("text": "AutoCrouch", "automatic": true)"));
  const int calls = PromptRecord::calls;
  tw.Frames(5);
  EXPECT_EQ(PromptRecord::calls, calls);
  EXPECT_FALSE(character->IsPerformingMove());
  EXPECT_TRUE(character->IsCrouching());
}

TEST_F(CharacterTest, AWeaponAheadLeavesThePrompt) {
  Start(WallWithTrigger("Weapon", R"("text": "Weapon")"));
  const int calls = PromptRecord::calls;
  Tap("Action");
  tw.Frames(5);
  EXPECT_EQ(PromptRecord::calls, calls);
  EXPECT_FALSE(character->IsPerformingMove());
}

TEST_F(CharacterTest, LadderTriggersAreIgnoredWhileJumping) {
  Start(WallWithTrigger("EnterLadderBottom", R"("text": "Climb up Ladder")"));
  EXPECT_EQ(PromptRecord::text, "Climb up Ladder");
  Tap("Jump");
  tw.Frames(3);  // the take-off comes at the next physics step
  ASSERT_TRUE(character->IsJumping());
  PromptRecord::Reset();
  tw.Frames(6);
  EXPECT_TRUE(character->IsJumping());
  EXPECT_EQ(PromptRecord::calls, 0);
}

}  // namespace
}  // namespace platform::testing_kits
