// Scene loads, objects that survive them, tag and type queries, templates and delayed destroys.
#include <gmock/gmock.h>

#include "CoreTestTypes.h"

namespace testing_support {
namespace {

using ::testing::ElementsAre;
using platform::Quat;

// Each test starts inside first.json at build index 0, with second.json ready at index 1. The
// Crate template is only registered; no copy exists until a test makes one.
class SceneTest : public CoreTest {
 protected:
  void SetUp() override {
    tw.content().AddScene("first.json", nlohmann::json::parse(R"({"objects": [
        {"name": "keeper", "tag": "Keeper", "components": [{"type": "Mover", "speed": 1}],
         "children": [{"name": "keeperChild", "tag": "Enemy"}]},
        {"name": "enemyA", "tag": "Enemy", "components": [{"type": "Mover", "speed": 2}]},
        {"name": "enemyB", "tag": "Enemy"},
        {"name": "hidden", "tag": "Enemy", "active": false}]})"));
    tw.content().AddScene("second.json", nlohmann::json::parse(R"({"objects": [
        {"name": "enemyC", "tag": "Enemy", "components": [{"type": "Mover", "speed": 3}]}]})"));
    // The template's own position is far from any pose the tests pass in, so a copy that kept it
    // would stand out.
    tw.content().AddTemplate("Crate", "templates/Crate.json", nlohmann::json::parse(R"({"object":
        {"name": "Crate", "tag": "Crate", "position": [9, 9, 9], "components": [{"type": "Probe"}],
         "children": [{"name": "Lid", "position": [0, 1, 0]}]}})"));
    // The immediate load lets tests look up objects without running a frame first, which would
    // move the clocks. A fatal failure in SetUp also keeps the test body from running on a world
    // with no scene.
    ASSERT_TRUE(world().LoadSceneNow(0));
  }
};

TEST_F(SceneTest, PersistentObjectsSurviveALoadAtTheEndOfTheFrame) {
  GameObject* keeper = tw.Find("keeper");
  world().DontDestroyOnLoad(tw.Find("keeperChild"));  // a child keeps its whole root alive
  EXPECT_EQ(keeper->Scene(), GameObject::kPersistentScene);
  world().LoadScene(1);
  EXPECT_TRUE(world().SceneLoadPending());
  EXPECT_NE(tw.Find("enemyA"), nullptr) << "nothing goes before the end of the frame";
  tw.Frames(1);
  EXPECT_FALSE(world().SceneLoadPending());
  EXPECT_EQ(world().ActiveSceneIndex(), 1);
  EXPECT_EQ(tw.Find("keeper"), keeper);
  EXPECT_NE(tw.Find("keeperChild"), nullptr);
  EXPECT_EQ(tw.Find("enemyA"), nullptr);
  EXPECT_EQ(tw.Find("hidden"), nullptr);
  EXPECT_NE(tw.Find("enemyC"), nullptr);
}

// Which scene an object belongs to is settled by its root, so a move to another parent has to
// carry the whole subtree along, in both directions.
TEST_F(SceneTest, ReparentedObjectsFollowTheirNewRootAcrossALoad) {
  GameObject* keeper = tw.Find("keeper");
  world().DontDestroyOnLoad(keeper);
  GameObject* enemyA = tw.Find("enemyA");
  GameObject* carried = world().CreateObject("carried");
  // The order matters: carried hangs below enemyA before enemyA moves, so the change of scene has
  // to reach an object two levels under the keeper.
  carried->transform().SetParent(enemyA);
  enemyA->transform().SetParent(keeper);  // enemyA and what it carries now survive with the keeper
  // keeperChild became persistent along with its root above. Under enemyB it has to lose that
  // again, or it would outlive the scene.
  GameObject* keeperChild = tw.Find("keeperChild");
  keeperChild->transform().SetParent(tw.Find("enemyB"));  // and this one now goes with its scene
  EXPECT_EQ(carried->Scene(), GameObject::kPersistentScene);
  world().LoadScene(1);
  tw.Frames(1);
  EXPECT_EQ(tw.Find("enemyA"), enemyA);
  EXPECT_EQ(tw.Find("carried"), carried);
  EXPECT_EQ(tw.Find("keeperChild"), nullptr);
}

// Objects can be created while the end-of-frame load is tearing the old scene down. They have to
// count as the old scene's and be removed before second.json is in place, or they would be left
// standing beside enemyC.
TEST_F(SceneTest, ObjectsMadeWhileTheOldSceneGoesGoWithIt) {
  world().CreateObject("barrel")->AddComponent<Barrel>();
  world().LoadScene(1);
  tw.Frames(1);
  EXPECT_EQ(tw.Find("barrel"), nullptr);
  EXPECT_EQ(tw.Find("debris"), nullptr) << "debris of the old scene must not land in the new one";
  EXPECT_NE(tw.Find("enemyC"), nullptr);
}

// Only indices 0 and 1 exist. The index is checked when the load is asked for, so nothing is left
// pending and the frame that follows keeps the running scene.
TEST_F(SceneTest, UnknownBuildIndexIsLoggedAndIgnored) {
  world().LoadScene(7);
  EXPECT_FALSE(world().SceneLoadPending());
  EXPECT_TRUE(tw.Logged("LoadScene: no scene with build index 7"));
  tw.Frames(1);
  EXPECT_EQ(world().ActiveSceneIndex(), 0);
  EXPECT_NE(tw.Find("enemyA"), nullptr);
}

TEST_F(SceneTest, TagQueriesCountActiveLiveObjectsOnly) {
  EXPECT_EQ(world().CountWithTag("Enemy"), 3u);  // keeperChild, enemyA, enemyB; not the inactive one
  EXPECT_EQ(world().CountWithTag("Nobody"), 0u);
  EXPECT_EQ(world().FindWithTag("Nobody"), nullptr);
  std::vector<GameObject*> enemies;
  world().FindAllWithTag("Enemy", enemies);
  EXPECT_EQ(enemies.size(), 3u);

  GameObject* enemyA = tw.Find("enemyA");
  // A new tag takes effect at once in the queries, without waiting for a frame: Enemy drops from 3
  // to 2 and Friend finds the object.
  enemyA->SetTag("Friend");
  EXPECT_EQ(world().CountWithTag("Enemy"), 2u);
  EXPECT_EQ(world().FindWithTag("Friend"), enemyA);
  EXPECT_TRUE(enemyA->CompareTag("Friend"));

  // The last two enemies go by different routes. enemyB is switched off, while keeperChild goes
  // with the destroyed keeper, so the count falls from 2 to 0.
  tw.Find("enemyB")->SetActive(false);
  world().Destroy(tw.Find("keeper"));
  EXPECT_EQ(world().CountWithTag("Keeper"), 0u) << "an object being destroyed is not found";
  tw.Frames(1);
  EXPECT_EQ(world().CountWithTag("Enemy"), 0u);
  EXPECT_EQ(platform::FindWithTag("Enemy"), nullptr);
}

TEST_F(SceneTest, FindObjectOfTypeLooksInTheActiveSceneFirst) {
  // Making the keeper persistent takes its Mover out of the active scene, which leaves enemyA's as
  // the first one there.
  world().DontDestroyOnLoad(tw.Find("keeper"));
  auto* found = world().FindObjectOfType<Mover>();
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->gameObject().Name(), "enemyA") << "the persistent keeper came first in the file";

  world().LoadScene(1);
  tw.Frames(1);
  EXPECT_EQ(world().FindObjectOfType<Mover>()->gameObject().Name(), "enemyC");
  // With enemyC gone the active scene holds no Mover at all, so the search has to move on to the
  // persistent objects.
  world().Destroy(tw.Find("enemyC"));
  tw.Frames(1);
  found = platform::FindObjectOfType<Mover>();
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->gameObject().Name(), "keeper") << "then the persistent ones";

  found->SetEnabled(false);
  EXPECT_EQ(world().FindObjectOfType<Mover>(), nullptr);
  // A disabled component is passed over by default; the true argument lets the search return it as
  // well.
  EXPECT_EQ(world().FindObjectOfType<Mover>(true), found);
}

TEST_F(SceneTest, TemplateCopiesTakeThePoseAndBelongToTheScene) {
  const Quat turn = platform::Euler({0.0f, 90.0f, 0.0f});
  GameObject* crate = world().Instantiate("Crate", {1.0f, 2.0f, 3.0f}, turn);
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->Scene(), world().ActiveSceneSerial());
  EXPECT_EQ(crate->transform().Position(), Vec3(1.0f, 2.0f, 3.0f));
  ASSERT_EQ(crate->transform().ChildCount(), 1u);
  // The lid sits one unit above the crate, whatever the crate's turn about the vertical.
  const Vec3 lid = crate->transform().Child(0)->transform().Position();
  // The lid's offset (0, 1, 0) lies on the axis of the turn and so stays as it is: (1, 2 + 1, 3).
  // The tolerance is there because the offset passes through a rotation in floating point.
  EXPECT_NEAR(lid.x, 1.0f, 1e-5f);
  EXPECT_NEAR(lid.y, 3.0f, 1e-5f);
  EXPECT_NEAR(lid.z, 3.0f, 1e-5f);
  EXPECT_NEAR(platform::Angle(crate->transform().Rotation(), turn), 0.0f, 1e-3f);
  // No object in first.json has a Probe, so the journal holds only the copy's lines. Start is not
  // among them, as it waits for the next frame.
  EXPECT_THAT(Journal(), ElementsAre("Crate.Awake", "Crate.OnEnable")) << "copies wake at once";

  // The free function takes a reference by name and has to reach the same template in the current
  // world, giving a separate object each time.
  platform::TemplateRef ref{"Crate"};
  GameObject* second = platform::Instantiate(ref, {}, Quat{1, 0, 0, 0});
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, crate);
  EXPECT_EQ(world().CountWithTag("Crate"), 2u);

  world().LoadScene(1);
  tw.Frames(1);
  EXPECT_EQ(world().CountWithTag("Crate"), 0u) << "copies go with the scene they were made in";
}

TEST_F(SceneTest, UnknownTemplateGivesNoneAndAWarning) {
  EXPECT_EQ(world().Instantiate("Barrel", {}, Quat{1, 0, 0, 0}), nullptr);
  EXPECT_TRUE(tw.Logged("Instantiate: no template named \"Barrel\""));
  // A reference that names no template gives none too, so callers must be ready for a null result.
  EXPECT_EQ(platform::Instantiate(platform::TemplateRef{}, {}, Quat{1, 0, 0, 0}), nullptr);
}

TEST_F(SceneTest, DestroyWithDelayWaitsForGameTime) {
  GameObject* enemy = tw.Find("enemyA");
  const ObjectRef ref{enemy};
  platform::Destroy(enemy, 0.5f);
  // 31 frames come to 0.484375 s, one frame short of the 0.5 s delay.
  tw.Frames(31, 1.0 / 64);
  EXPECT_TRUE(ref);
  // The object is not marked as going when the delayed destroy is requested, only once the delay
  // has run out.
  EXPECT_FALSE(enemy->IsBeingDestroyed());
  platform::Time::SetTimeScale(0.0f);
  tw.Frames(100, 1.0 / 64);
  EXPECT_TRUE(ref) << "a stopped clock holds the destroy back";
  platform::Time::SetTimeScale(1.0f);
  // This is the 32nd frame of running time, so the clock reaches exactly 0.5 s. The destroy falls
  // due and is carried out within the same frame.
  tw.Frames(1, 1.0 / 64);
  EXPECT_FALSE(ref);
}

TEST_F(SceneTest, TimeSinceLevelLoadRestartsWithEachLoad) {
  tw.Frames(10, 1.0 / 64);
  world().LoadScene(1);
  tw.Frames(1, 1.0 / 64);
  // The load happens at the end of the 11th frame, after that frame's time was counted, so the new
  // scene starts from exactly zero.
  EXPECT_DOUBLE_EQ(platform::Time::timeSinceLevelLoad(), 0.0);
  tw.Frames(4, 1.0 / 64);
  EXPECT_DOUBLE_EQ(platform::Time::timeSinceLevelLoad(), 4.0 / 64);
  // Total game time is not reset by a load: 10 + 1 + 4 frames make 15/64 s.
  EXPECT_DOUBLE_EQ(platform::Time::time(), 15.0 / 64);
}

}  // namespace
}  // namespace testing_support
