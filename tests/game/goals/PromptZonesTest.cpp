// Movement hint zones as the player enters and leaves them, and the free hang hop from its trigger
// to the exit button.
#include <string>

#include <gtest/gtest.h>

#include "PhysicsGameWorld.h"
#include "game/play/Script_Holder.h"
#include "game/play/UIController.h"
#include "platform/ui/Image.h"

namespace {

using game::Script_Holder;
using game::UIController;
using testing_support::PhysicsGameWorld;

// The level controller with its four hint buttons; a "Jump" zone spanning x 9..11 and a "Sprint" zone
// spanning x 10..12 overlap; a solid "Roll" plate lies under a ball; the player stands apart.
constexpr const char* kZones = R"({"objects": [
  {"id": "ui", "components": [{"type": "UIController", "simpleActionButton": ["h0", "h1", "h2", "h3"]}]},
  {"id": "h0", "components": [{"type": "RectTransform"}, {"type": "Button"}]},
  {"id": "h1", "components": [{"type": "RectTransform"}, {"type": "Button"}]},
  {"id": "h2", "components": [{"type": "RectTransform"}, {"type": "Button"}]},
  {"id": "h3", "components": [{"type": "RectTransform"}, {"type": "Button"}]},
  {"id": "jump", "position": [10, 1, 0], "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "UiControllerHelp", "buttonToBlink": "Jump"}]},
  {"id": "sprint", "position": [11, 1, 0], "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "UiControllerHelp", "buttonToBlink": "Sprint"}]},
  {"id": "roll", "position": [0, 0, 20], "components": [
    {"type": "BoxCollider", "size": [4, 0.2, 4]}, {"type": "UiControllerHelp", "buttonToBlink": "Roll"}]},
  {"id": "player", "tag": "Player", "position": [0, 1, 0], "components": [{"type": "SphereCollider", "radius": 0.3}]},
  {"id": "crate", "position": [0, 1, 5], "components": [{"type": "SphereCollider", "radius": 0.3}]}
]})";

// Reads one axis only; a hint at rest has scale 1.
float HintScale(PhysicsGameWorld& w, int i) { return w.Find("h" + std::to_string(i))->transform().LocalScale().x; }

// Covers one full visit: an object without the player's tag, then the player going in and coming
// out.
TEST(UiControllerHelp, InsideAZoneItsHintPulsesAndLeavingPutsEveryHintAtRest) {
  PhysicsGameWorld w;
  w.Load(kZones);
  w.Frames(2);
  // With its radius of 0.3 the crate spans x 9.2 to 9.8, well inside "Jump" and short of "Sprint",
  // which starts at 10.
  w.MoveTo("crate", {9.5f, 1, 0});
  w.Frames(3);
  EXPECT_EQ(UIController::simpleShowButton, "") << "only the player gets hints";

  w.MoveTo("player", {9.4f, 1, 0});
  // The pulse needs some frames to grow past the 1.05 checked below.
  w.Frames(20);
  EXPECT_EQ(UIController::simpleShowButton, "Jump");
  EXPECT_GT(HintScale(w, 1), 1.05f);
  // Exact comparison is intended: a hint that is not pulsing must be at precisely 1, not merely
  // near it.
  for (int other : {0, 2, 3}) EXPECT_EQ(HintScale(w, other), 1.0f);

  w.MoveTo("player", {0, 1, 0});
  w.Frames(2);
  EXPECT_EQ(UIController::simpleShowButton, "");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(HintScale(w, i), 1.0f);
}

TEST(UiControllerHelp, LeavingEitherOfTwoOverlappingZonesClearsTheHint) {
  // Each direction gets a fresh world, so the second pass starts with no hint showing.
  for (const float leaveTowardX : {11.5f, 9.5f}) {
    PhysicsGameWorld w;
    w.Load(kZones);
    w.Frames(2);
    w.MoveTo("player", {10.5f, 1, 0});
    w.Frames(2);
    // At x 10.5 the player spans 10.2 to 10.8 and is in both zones. Which of the two hints wins
    // depends on the order of the entry events, so only its presence is required.
    ASSERT_NE(UIController::simpleShowButton, "");
    // At 11.5 the player is out of "Jump" and still inside "Sprint"; at 9.5 the other way round.
    w.MoveTo("player", {leaveTowardX, 1, 0});
    w.Frames(2);
    // Both zones write the one static hint, and an exit clears it whichever zone set it. The
    // player is still inside the other zone here, but staying there does not bring that zone's
    // hint back.
    EXPECT_EQ(UIController::simpleShowButton, "") << "leaving toward x " << leaveTowardX;
  }
}

TEST(UiControllerHelp, ASolidZoneHintsWhileThePlayerTouchesIt) {
  PhysicsGameWorld w;
  w.Load(kZones);
  platform::GameObject* player = w.Find("player");
  // The plate is no trigger, so its hint depends on real collision events, and those need a moving
  // body. The scene gives the player only a collider.
  player->AddComponent<platform::Rigidbody>();
  w.MoveTo("player", {0, 1, 20});
  // The ball starts with its underside at 0.7 and the plate's top is at 0.1, so one second is
  // ample for the drop of 0.6 and for settling.
  w.Seconds(1.0);
  EXPECT_EQ(UIController::simpleShowButton, "Roll");
  // Thrown up at 8 per second, the ball is more than 2 units above the plate after 0.4 seconds
  // under ordinary gravity, so the contact has ended.
  w.Get<platform::Rigidbody>("player")->SetVelocity({0, 8, 0});
  w.Seconds(0.4);
  EXPECT_EQ(UIController::simpleShowButton, "");
}

// The holder rides on its own collider; a hang-hop trigger and another trigger lie apart.
constexpr const char* kHangHop = R"({"objects": [
  {"id": "holder", "position": [0, 1, 0], "components": [{"type": "SphereCollider", "radius": 0.3}, {"type": "Script_Holder",
    "joys1": "joy1", "joys2": "joy2", "exitpos": "exit", "cop": "cop", "animated_cop": "double",
    "cop_cam": "cam", "animated_cop_cam": "doubleCam", "Hanp_Hop_Btn": "hop", "exit_Hand_Hop_Btn": "leave",
    "mobile_control": "controls"}]},
  {"id": "bar", "tag": "Free_Hang_Hop", "position": [10, 1, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}]},
  {"id": "rope", "tag": "ClimbRope", "position": [-10, 1, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}]},
  {"id": "joy1", "components": [{"type": "Image"}]},
  {"id": "joy2", "components": [{"type": "Image"}]},
  {"id": "exit", "position": [5, 2, 3]},
  {"id": "cop", "position": [1, 0, 1], "rotation": [0, 30, 0]},
  {"id": "double", "active": false},
  {"id": "cam"},
  {"id": "doubleCam", "active": false},
  {"id": "hop", "active": false},
  {"id": "leave", "active": false},
  {"id": "controls"}
]})";

// Looks at the object's own switch, not at whether its parents are active.
bool Active(PhysicsGameWorld& w, const std::string& name) { return w.Find(name)->ActiveSelf(); }
// Looks at the component's switch, which can be off while the object itself stays active.
bool ImageShown(PhysicsGameWorld& w, const std::string& name) { return w.Get<platform::Image>(name)->enabled(); }

// The log line comes with every trigger entry and exit, whatever the tag; only the button depends
// on the tag. Counting the lines therefore proves that the rope was noticed and still did not show
// the button.
TEST(Script_Holder, TheHangHopButtonShowsOnlyInsideAHangHopTrigger) {
  PhysicsGameWorld w;
  w.Load(kHangHop);
  w.Frames(2);
  w.MoveTo("holder", {-10, 1, 0});
  w.Frames(2);
  EXPECT_EQ(w.Count("Enable Button"), 1);
  EXPECT_FALSE(Active(w, "hop"));

  w.MoveTo("holder", {10, 1, 0});
  w.Frames(2);
  EXPECT_EQ(w.Count("Enable Button"), 3) << "left the rope, entered the bar";
  EXPECT_TRUE(Active(w, "hop"));

  w.MoveTo("holder", {0, 1, 0});
  w.Frames(2);
  // The fourth line is the exit from the bar, after the rope's entry and exit and the bar's entry.
  EXPECT_EQ(w.Count("Enable Button"), 4);
  EXPECT_FALSE(Active(w, "hop"));
}

TEST(Script_Holder, TheSequencePlaysTheDoubleAndOffersTheExit21SecondsLater) {
  PhysicsGameWorld w;
  w.Load(kHangHop);
  w.Frames(2);
  w.MoveTo("holder", {10, 1, 0});
  w.Frames(2);
  // Called directly, as a press of the button would do. The checks that follow run before another
  // frame, so these switches must happen within the call itself.
  w.Get<Script_Holder>("holder")->animated_Button();

  EXPECT_FALSE(ImageShown(w, "joy1"));
  EXPECT_FALSE(ImageShown(w, "joy2"));
  EXPECT_TRUE(Active(w, "joy1")) << "the sticks' objects stay";
  EXPECT_FALSE(Active(w, "controls"));
  EXPECT_FALSE(Active(w, "cam"));
  EXPECT_FALSE(Active(w, "cop"));
  EXPECT_TRUE(Active(w, "double"));
  EXPECT_TRUE(Active(w, "doubleCam"));
  EXPECT_FALSE(Active(w, "hop"));

  // Steps of 0.1 stop at 20.9 seconds and then at 21.1, leaving a margin of 0.1 on both sides of
  // the 21 seconds for rounding in the summed steps.
  w.Seconds(20.9, 0.1);
  EXPECT_FALSE(Active(w, "leave"));
  w.Seconds(0.2, 0.1);
  EXPECT_TRUE(Active(w, "leave"));

  // Kept for comparison after the exit: the cop is moved to the exit's position but keeps its own
  // turn of 30 degrees, which the scene does not give to the exit.
  const platform::Quat turned = w.Find("cop")->transform().Rotation();
  w.Get<Script_Holder>("holder")->leafanim();
  EXPECT_TRUE(ImageShown(w, "joy1"));
  EXPECT_TRUE(ImageShown(w, "joy2"));
  EXPECT_EQ(w.Position("cop"), (platform::Vec3{5, 2, 3}));
  EXPECT_EQ(w.Find("cop")->transform().Rotation(), turned);
  EXPECT_TRUE(Active(w, "cop"));
  EXPECT_TRUE(Active(w, "cam"));
  EXPECT_TRUE(Active(w, "controls"));
  EXPECT_FALSE(Active(w, "leave"));
  EXPECT_FALSE(Active(w, "double"));
  EXPECT_TRUE(Active(w, "doubleCam")) << "the double's camera is left on";
}

TEST(Script_Holder, TheExitButtonWaitsWhileTheTimeScaleIsZero) {
  PhysicsGameWorld w;
  w.Load(kHangHop);
  w.Frames(1);
  // The holder has not touched the bar here, so the sequence itself does not require being inside
  // the trigger.
  w.Get<Script_Holder>("holder")->animated_Button();
  platform::Time::SetTimeScale(0.0f);
  // Thirty seconds of frames would be more than enough if the wait ran on real time.
  w.Seconds(30.0, 0.1);
  EXPECT_FALSE(Active(w, "leave"));
  platform::Time::SetTimeScale(1.0f);
  // The full 21 seconds are still to come after the pause: nothing at 20.9, the button by 21.1.
  // Had the paused frames counted at all, it would show too early.
  w.Seconds(20.9, 0.1);
  EXPECT_FALSE(Active(w, "leave"));
  w.Seconds(0.2, 0.1);
  EXPECT_TRUE(Active(w, "leave"));
}

}  // namespace
