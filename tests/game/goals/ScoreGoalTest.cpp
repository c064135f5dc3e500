// The score goal: hits on glass add points to the one keeper, five points win the level two seconds of
// game time later.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "PhysicsGameWorld.h"
#include "game/play/Count_Score.h"
#include "game/play/Game_Manager.h"
#include "game/play/UIController.h"
#include "platform/analytics/Analytics.h"
#include "platform/core/Collision.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Text.h"

namespace {

using game::Count_Score;
using game::Game_Manager;
using testing_support::PhysicsGameWorld;

long Completions() {
  const auto& sent = platform::Analytics::Sent();
  return std::count(sent.begin(), sent.end(), "Completed_Level0");
}

// A glass pane on the ground and a ball with Count_Score 2 m above it; the keeper, its label and the
// level controller.
std::string ScoreScene(int value) {
  return R"({"objects": [
  {"id": "ui", "components": [{"type": "UIController", "sucess": "success"}]},
  {"id": "success", "active": false},
  {"id": "keeper", "components": [{"type": "Game_Manager", "scoreTextObject": "label"}]},
  {"id": "label", "components": [{"type": "Text"}]},
  {"id": "glass", "tag": "BreakableGlass", "components": [{"type": "BoxCollider", "size": [4, 0.2, 4]}]},
  {"id": "wall", "position": [20, 0, 0], "components": [{"type": "BoxCollider", "size": [4, 0.2, 4]}]},
  {"id": "ball", "position": [0, 2, 0], "components": [
    {"type": "SphereCollider", "radius": 0.2}, {"type": "Rigidbody"}, {"type": "Count_Score", "value": )" +
         std::to_string(value) + R"(}]}
]})";
}

std::string Label(PhysicsGameWorld& w) { return w.Get<platform::Text>("label")->text; }

// One contact of the ball with an object, as the physics system reports it.
void Hit(PhysicsGameWorld& w, const std::string& target) {
  platform::Collision contact;
  contact.gameObject = w.Find(target);
  contact.collider = contact.gameObject->GetComponent<platform::Collider>();
  w.Get<Count_Score>("ball")->OnCollisionEnter(contact);
}

TEST(ScoreGoal, FiveHitsOfOneWinTwoSecondsAfterTheFifth) {
  PhysicsGameWorld w;
  w.Load(ScoreScene(1));
  w.Get<platform::Rigidbody>("ball")->SetUseGravity(false);
  w.Frames(2);
  Hit(w, "wall");
  EXPECT_EQ(w.Count("Count Score"), 0) << "only glass counts";
  for (int i = 0; i < 4; ++i) Hit(w, "glass");
  EXPECT_EQ(Label(w), "Score: 4");
  w.Seconds(3.0);
  EXPECT_FALSE(w.Find("success")->ActiveSelf()) << "the fourth hit does not end the level";
  EXPECT_EQ(w.Count("Game Finsihed"), 0);

  Hit(w, "glass");
  EXPECT_EQ(Label(w), "Score: 5");
  EXPECT_EQ(w.Count("Count Score"), 5);
  EXPECT_EQ(w.Count("Game Finsihed"), 1);
  w.Seconds(1.9);
  EXPECT_FALSE(w.Find("success")->ActiveSelf());
  w.Seconds(0.2);
  EXPECT_TRUE(w.Find("success")->ActiveSelf());
  EXPECT_EQ(Completions(), 1);
}

TEST(ScoreGoal, TheWinWaitsWhileTheTimeScaleIsZero) {
  PhysicsGameWorld w;
  w.Load(ScoreScene(1));
  w.Get<platform::Rigidbody>("ball")->SetUseGravity(false);
  w.Frames(2);
  // A counting clock puts the time scale back to 1 every frame; a paused one does not.
  game::UIController::instance->PauseButtonPressed();
  for (int i = 0; i < 5; ++i) Hit(w, "glass");
  platform::Time::SetTimeScale(0.0f);
  w.Seconds(5.0);
  EXPECT_FALSE(w.Find("success")->ActiveSelf());
  platform::Time::SetTimeScale(1.0f);
  w.Seconds(2.1);
  EXPECT_TRUE(w.Find("success")->ActiveSelf());
}

TEST(ScoreGoal, ABallOfFiveLandingOnGlassWinsAtOnce) {
  PhysicsGameWorld w;
  w.Load(ScoreScene(5));
  w.Seconds(1.0);
  EXPECT_EQ(w.Count("Count Score"), 1);
  EXPECT_EQ(Label(w), "Score: 5");
  EXPECT_EQ(w.Count("Game Finsihed"), 1);
  w.Seconds(2.1);
  EXPECT_TRUE(w.Find("success")->ActiveSelf());
  EXPECT_EQ(Completions(), 1);
}

TEST(ScoreGoal, EveryHitPastTheGoalWinsAgain) {
  PhysicsGameWorld w;
  w.Load(ScoreScene(5));
  w.Get<platform::Rigidbody>("ball")->SetUseGravity(false);
  w.Frames(2);
  Hit(w, "glass");
  Hit(w, "glass");
  EXPECT_EQ(Label(w), "Score: 10");
  w.Seconds(2.1);
  EXPECT_EQ(Completions(), 2);
}

TEST(ScoreGoal, ASecondKeeperRemovesItselfAndTheNextSceneRegistersAnew) {
  PhysicsGameWorld w;
  w.Load(R"({"objects": [
    {"id": "first", "components": [{"type": "Game_Manager"}]},
    {"id": "second", "components": [{"type": "Game_Manager"}]}]})");
  Game_Manager* first = w.Get<Game_Manager>("first");
  EXPECT_EQ(Game_Manager::instance.Get(), first);
  w.Frames(1);
  EXPECT_EQ(w.Find("second"), nullptr);
  EXPECT_EQ(Game_Manager::instance.Get(), first);

  // The old keeper goes with its scene, so the next scene's keeper counts.
  w.Load(R"({"objects": [{"id": "next", "components": [{"type": "Game_Manager"}]}]})");
  EXPECT_EQ(Game_Manager::instance.Get(), w.Get<Game_Manager>("next"));
}

}  // namespace
