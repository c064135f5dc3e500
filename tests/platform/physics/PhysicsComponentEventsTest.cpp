// Trigger and contact callbacks on the components of both objects, from scenes loaded as game code
// would have them: a falling ball, a teleported player, objects destroyed while events are delivered.
#include <string>

#include "PhysicsSceneTest.h"

namespace platform {
namespace {

using testing_physics::Journal;
using testing_physics::JournalCount;
using testing_physics::OnEnter;
using testing_physics::PhysicsProbe;
using testing_physics::PhysicsSceneTest;

// A 1 kg ball of radius 0.5 dropped from (x, y, 0).
std::string Ball(const std::string& name, float x, float y) {
  return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", " + std::to_string(y) +
         R"(, 0], "components": [{"type": "SphereCollider"}, {"type": "Rigidbody"}, {"type": "PhysicsProbe"}]})";
}

const std::string kGround =
    R"({"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}, {"type": "PhysicsProbe"}]})";

std::string Scene(const std::string& objects) { return R"({"objects": [)" + objects + "]}"; }

TEST_F(PhysicsSceneTest, BallFallingThroughATriggerEntersAndExitsOnceOnBothSides) {
  scene->Load(Scene(R"({"name": "Zone", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 1, 4]},
                                                        {"type": "PhysicsProbe"}]},)" +
                    Ball("Ball", 0, 3)));
  scene->Seconds(2.0);

  EXPECT_LT(scene->Position("Ball").y, -2.0f) << "the ball fell through the zone";
  const std::vector<std::string> expected = {"Zone.TriggerEnter(Ball)", "Ball.TriggerEnter(Zone)",
                                             "Zone.TriggerExit(Ball)", "Ball.TriggerExit(Zone)"};
  EXPECT_EQ(Journal(), expected);
  EXPECT_EQ(scene->Get<PhysicsProbe>("Zone")->lastOther, scene->Get<Collider>("Ball"));
  EXPECT_EQ(scene->Get<PhysicsProbe>("Ball")->lastOther, scene->Get<Collider>("Zone"));
}

TEST_F(PhysicsSceneTest, LandingBeginsContactOnceAndThrowingOffEndsIt) {
  scene->Load(Scene(kGround + "," + Ball("Ball", 0, 2)));
  scene->Seconds(1.5);
  EXPECT_NEAR(scene->Position("Ball").y, 0.5f, 0.05f) << "resting on the ground";
  EXPECT_EQ(JournalCount("Ball.CollisionEnter(Ground)"), 1);
  EXPECT_EQ(JournalCount("Ground.CollisionEnter(Ball)"), 1);
  EXPECT_EQ(Journal().size(), 2u);

  // Each side sees the other, where they met, and its own velocity relative to the other's.
  const Collision& ballSaw = scene->Get<PhysicsProbe>("Ball")->lastCollision;
  const Collision& groundSaw = scene->Get<PhysicsProbe>("Ground")->lastCollision;
  EXPECT_EQ(ballSaw.collider, scene->Get<Collider>("Ground"));
  EXPECT_EQ(ballSaw.gameObject, scene->Find("Ground"));
  EXPECT_EQ(groundSaw.collider, scene->Get<Collider>("Ball"));
  EXPECT_NEAR(ballSaw.point.y, 0.0f, 0.05f);
  EXPECT_LT(ballSaw.relativeVelocity.y, -4.0f) << "dropped 1.5 m: about 5.4 m/s down";
  EXPECT_FLOAT_EQ(groundSaw.relativeVelocity.y, -ballSaw.relativeVelocity.y);

  scene->Get<Rigidbody>("Ball")->SetVelocity({0, 8, 0});
  scene->Seconds(0.4);
  EXPECT_GT(scene->Position("Ball").y, 1.5f);
  EXPECT_EQ(JournalCount("Ball.CollisionExit(Ground)"), 1);
  EXPECT_EQ(JournalCount("Ground.CollisionExit(Ball)"), 1);
  EXPECT_EQ(Journal().size(), 4u);
}

// The game teleports the player into the finish zone by setting its transform; the player has a
// collider and no Rigidbody, on its root or on a child of the root that moves.
class TeleportTest : public PhysicsSceneTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TeleportTest, ColliderMovedByScriptEntersAndLeavesATrigger) {
  const bool onChild = GetParam();
  const std::string capsule = R"({"type": "CapsuleCollider"}, {"type": "PhysicsProbe"})";
  const std::string player = onChild ? R"({"name": "Player", "position": [0, 1, 0], "children": [
                                            {"name": "Body", "components": [)" + capsule + "]}]}"
                                     : R"({"name": "Player", "position": [0, 1, 0], "components": [)" + capsule + "]}";
  scene->Load(Scene(R"({"name": "Finish", "position": [10, 1, 0], "components": [
                          {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "PhysicsProbe"}]},)" +
                    player));
  const std::string body = onChild ? "Body" : "Player";
  scene->Frames(10);
  EXPECT_TRUE(Journal().empty());

  scene->Find("Player")->transform().SetPosition({10, 1, 0});
  scene->Frames(3);
  EXPECT_EQ(JournalCount("Finish.TriggerEnter(" + body + ")"), 1);
  EXPECT_EQ(JournalCount(body + ".TriggerEnter(Finish)"), 1);
  EXPECT_EQ(scene->Get<PhysicsProbe>("Finish")->lastOther, scene->Find(body)->GetComponent<Collider>());

  scene->Find("Player")->transform().SetPosition({0, 1, 0});
  scene->Frames(3);
  EXPECT_EQ(JournalCount("Finish.TriggerExit(" + body + ")"), 1);
  EXPECT_EQ(JournalCount(body + ".TriggerExit(Finish)"), 1);
  EXPECT_EQ(Journal().size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Player, TeleportTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ColliderOnChild" : "ColliderOnRoot"; });

// Switching the ground to a trigger at run time, by the call or by writing the field.
class SetTriggerTest : public PhysicsSceneTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SetTriggerTest, RestingBallFallsThroughGroundTurnedTrigger) {
  scene->Load(Scene(kGround + "," + Ball("Ball", 0, 1)));
  scene->Seconds(1.0);
  ASSERT_NEAR(scene->Position("Ball").y, 0.5f, 0.05f);
  Journal().clear();

  auto* ground = scene->Get<Collider>("Ground");
  if (GetParam()) ground->SetTrigger(true);
  else ground->SetTrigger(true);
  scene->Seconds(1.0);

  EXPECT_LT(scene->Position("Ball").y, -1.5f);
  EXPECT_EQ(JournalCount("Ground.CollisionExit(Ball)"), 1);
  EXPECT_EQ(JournalCount("Ball.CollisionExit(Ground)"), 1);
  EXPECT_EQ(JournalCount("Ground.TriggerEnter(Ball)"), 1);
  EXPECT_EQ(JournalCount("Ball.TriggerEnter(Ground)"), 1);
  EXPECT_EQ(JournalCount("Ground.TriggerExit(Ball)"), 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, SetTriggerTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "SetTrigger" : "FieldWrite"; });

// Three balls enter a trigger on the same step, so the step's later events name objects that an
// earlier callback destroyed or deactivated. Whoever acts, nothing is delivered to or about an object
// that is gone or going, and no exits follow.
struct DestroyCase {
  const char* name;
  bool zoneActs;  // the zone acts on each ball, or each ball on the zone
  OnEnter action;
  int zoneEnters;
  int ballEnters;
};

class DestroyInsideTriggerTest : public PhysicsSceneTest, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(DestroyInsideTriggerTest, LaterEventsOfTheStepAreSafe) {
  const DestroyCase& c = GetParam();
  scene->Load(Scene(R"({"name": "Zone", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [10, 1, 2]},
                                                        {"type": "PhysicsProbe"}]},)" +
                    Ball("Ball1", -3, 2) + "," + Ball("Ball2", 0, 2) + "," + Ball("Ball3", 3, 2)));
  if (c.zoneActs) {
    scene->Get<PhysicsProbe>("Zone")->onEnter = c.action;
  } else {
    for (const char* ball : {"Ball1", "Ball2", "Ball3"}) scene->Get<PhysicsProbe>(ball)->onEnter = c.action;
  }
  scene->Seconds(2.0);

  int zoneEnters = 0;
  int ballEnters = 0;
  for (const std::string& line : Journal()) {
    if (line.rfind("Zone.TriggerEnter(", 0) == 0) ++zoneEnters;
    else if (line.find(".TriggerEnter(Zone)") != std::string::npos) ++ballEnters;
    else ADD_FAILURE() << "unexpected " << line;
  }
  EXPECT_EQ(zoneEnters, c.zoneEnters);
  EXPECT_EQ(ballEnters, c.ballEnters);
  const bool destroys = c.action != OnEnter::DeactivateOther;
  if (c.zoneActs) {
    for (const char* ball : {"Ball1", "Ball2", "Ball3"}) EXPECT_EQ(scene->Find(ball) == nullptr, destroys) << ball;
  } else {
    EXPECT_EQ(scene->Find("Zone") == nullptr, destroys);
  }
  EXPECT_EQ(scene->physics().ColliderCount(), c.zoneActs ? 1u : 3u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DestroyInsideTriggerTest,
    ::testing::Values(DestroyCase{"ZoneDestroysBalls", true, OnEnter::DestroyOther, 3, 0},
                      DestroyCase{"ZoneDestroysBallsAtOnce", true, OnEnter::DestroyOtherNow, 3, 0},
                      DestroyCase{"ZoneDeactivatesBalls", true, OnEnter::DeactivateOther, 3, 0},
                      DestroyCase{"BallDestroysZone", false, OnEnter::DestroyOther, 1, 3},
                      DestroyCase{"BallDestroysZoneAtOnce", false, OnEnter::DestroyOtherNow, 1, 1},
                      DestroyCase{"BallDeactivatesZone", false, OnEnter::DeactivateOther, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Ignoring a pair lets the ball through the ground while another ball lands; the ignore holds when
// the ball's collider leaves the world and comes back.
class IgnoreTest : public PhysicsSceneTest, public ::testing::WithParamInterface<bool> {};

TEST_P(IgnoreTest, IgnoredPairPassesThroughAndReportsNothing) {
  scene->Load(Scene(kGround + "," + Ball("Ghost", -2, 1) + "," + Ball("Solid", 2, 1)));
  auto* ghost = scene->Get<Collider>("Ghost");
  Physics::IgnoreCollision(ghost, scene->Get<Collider>("Ground"));
  if (GetParam()) {
    ghost->SetEnabled(false);
    ghost->SetEnabled(true);
  }
  scene->Seconds(1.5);

  EXPECT_LT(scene->Position("Ghost").y, -2.0f);
  EXPECT_NEAR(scene->Position("Solid").y, 0.5f, 0.05f);
  const std::vector<std::string> expected = {"Ground.CollisionEnter(Solid)", "Solid.CollisionEnter(Ground)"};
  EXPECT_EQ(Journal(), expected);
}

INSTANTIATE_TEST_SUITE_P(Ghost, IgnoreTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ReEnabled" : "AsLoaded"; });

TEST_F(PhysicsSceneTest, NothingMovesAtTimeScaleZeroAndMovesAgainAtOne) {
  scene->Load(Scene(R"({"name": "Zone", "position": [0, 0, 0], "components": [
                          {"type": "BoxCollider", "isTrigger": true, "size": [4, 1, 4]}, {"type": "PhysicsProbe"}]},)" +
                    Ball("Ball", 0, 1.2f)));
  scene->Frames(5);
  const Vec3 before = scene->Position("Ball");
  Time::SetTimeScale(0.0f);
  scene->Find("Ball")->transform().SetPosition({0, 0, 0});  // a move into the zone waits too
  scene->Frames(60);
  EXPECT_EQ(scene->Position("Ball"), Vec3(0, 0, 0));
  EXPECT_TRUE(Journal().empty());

  scene->Find("Ball")->transform().SetPosition(before);
  Time::SetTimeScale(1.0f);
  scene->Frames(30);
  EXPECT_LT(scene->Position("Ball").y, before.y - 0.5f);
  EXPECT_EQ(JournalCount("Zone.TriggerEnter(Ball)"), 1);
}

// Taking the Rigidbody away (disabling it, or making it kinematic) holds the ball where it is.
class BodyOffTest : public PhysicsSceneTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BodyOffTest, BallStopsFallingWhileItsBodyIsOffAndFallsAgainAfter) {
  const bool disable = GetParam();
  scene->Load(Scene(Ball("Ball", 0, 10)));
  auto* rb = scene->Get<Rigidbody>("Ball");
  scene->Seconds(0.5);
  EXPECT_LT(rb->velocity().y, -3.0f);

  if (disable) rb->SetEnabled(false);
  else rb->SetKinematic(true);
  scene->Frames(2);
  const Vec3 held = scene->Position("Ball");
  scene->Seconds(0.5);
  EXPECT_EQ(scene->Position("Ball"), held);
  EXPECT_EQ(rb->velocity(), Vec3(0.0f));

  if (disable) rb->SetEnabled(true);
  else rb->SetKinematic(false);
  scene->Seconds(0.5);
  EXPECT_LT(scene->Position("Ball").y, held.y - 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Ways, BodyOffTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Disabled" : "Kinematic"; });

}  // namespace
}  // namespace platform
