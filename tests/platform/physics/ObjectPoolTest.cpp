// Copies of a template taken from its pool: a copy destroyed and taken again is, to every field, timer
// and physics body, the copy the loader would make fresh, and references to its old self read none.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "PhysicsSceneTest.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Time.h"

namespace platform::testing_physics {
namespace {

// Counts game time and removes its object when the fuse has burnt down.
class Fuse : public Component {
 public:
  float seconds = 1.0f;
  float Elapsed() const { return elapsed_; }
  void Update() {
    elapsed_ += Time::deltaTime();
    if (elapsed_ >= seconds) Destroy(&gameObject());
  }
  static void Describe(TypeBuilder<Fuse>& t) { t.Field<&Fuse::seconds>("seconds").Reusable(); }

 private:
  float elapsed_ = 0.0f;
};

constexpr const char* kShot = R"({"object": {"name": "Shot", "tag": "Projectile", "layer": 3, "scale": [0.5, 0.5, 0.5],
  "components": [{"type": "SphereCollider", "radius": 0.4}, {"type": "Rigidbody", "mass": 2},
                 {"type": "PoolFuse", "seconds": 30}]}})";

class ObjectPoolTest : public ::testing::Test {
 protected:
  ObjectPoolTest() {
    RegisterPhysicsTestTypes();
    TypeRegistry::Global().Register<Fuse>("PoolFuse");
    physics = PhysicsSystem::Install(tw.world());
    tw.content().AddTemplate("shot", "templates/shot.json", nlohmann::json::parse(kShot));
    tw.content().AddTemplate("cluster", "templates/cluster.json", nlohmann::json::parse(R"({"object": {
      "components": [{"type": "PoolFuse"}], "children": [{"name": "part"}]}})"));
    tw.Load(R"({"objects": [{"id": "ground", "position": [0, -0.5, 0],
      "components": [{"type": "BoxCollider", "size": [100, 1, 100]}]}]})");
  }
  ~ObjectPoolTest() override { physics.reset(); }
  GameObject* Copy(const std::string& name, Vec3 at) { return tw.world().Instantiate(name, at, Quat(1, 0, 0, 0)); }
  // A copy the loader builds afresh, bypassing the pool.
  GameObject* Fresh(Vec3 at) {
    return SceneLoader::InstantiateTemplate(tw.world(), tw.content(), "shot", *tw.content().Template("shot"), at,
                                            Quat(1, 0, 0, 0));
  }

  testing_support::TestWorld tw;
  std::unique_ptr<PhysicsSystem> physics;
};

TEST_F(ObjectPoolTest, AReusedCopyIsAFreshCopy) {
  GameObject* first = Copy("shot", {0, 3, 0});
  ASSERT_NE(first, nullptr);
  tw.Seconds(4.0);  // landed and gone to sleep on the ground
  // A shot's life changes what a fresh copy starts with.
  first->SetName("hit");
  first->SetTag("Spent");
  first->transform().SetLocalScale(Vec3{2.0f});
  first->GetComponent<Rigidbody>()->SetMass(9.0f);
  first->GetComponent<SphereCollider>()->SetRadius(2.0f);
  first->GetComponent<Fuse>()->seconds = 99.0f;
  const ObjectRef oldObject(first);
  const Ref<Fuse> oldFuse(first->GetComponent<Fuse>());
  Destroy(first);
  tw.Frames(1);
  EXPECT_EQ(tw.world().Pool().Ready("shot"), 1u);

  GameObject* reused = Copy("shot", {0, 3, 0});
  GameObject* fresh = Fresh({10, 3, 0});
  ASSERT_EQ(reused, first) << "taken from the pool";
  EXPECT_FALSE(oldObject) << "references to the destroyed copy read none";
  EXPECT_FALSE(oldFuse);
  EXPECT_EQ(reused->Name(), fresh->Name());
  EXPECT_EQ(reused->Tag(), fresh->Tag());
  EXPECT_EQ(reused->Layer(), fresh->Layer());
  EXPECT_EQ(reused->transform().LocalScale(), fresh->transform().LocalScale());
  ASSERT_EQ(reused->Components().size(), fresh->Components().size());
  for (std::size_t i = 0; i < fresh->Components().size(); ++i) {
    const Component& a = *reused->Components()[i];
    const Component& b = *fresh->Components()[i];
    ASSERT_EQ(&a.Type(), &b.Type());
    for (const FieldInfo& f : a.Type().fields)
      EXPECT_EQ(f.ops->toJson(f.address(const_cast<Component*>(&a))), f.ops->toJson(f.address(const_cast<Component*>(&b))))
          << a.Type().name << "." << f.name;
    EXPECT_TRUE(a.IsActiveAndEnabled());
  }
  // Side by side they fall alike: the body woke with no velocity left from before (the old copy
  // slept on the ground); then both land and come to rest at the same height.
  auto* reusedBody = reused->GetComponent<Rigidbody>();
  auto* freshBody = fresh->GetComponent<Rigidbody>();
  for (int frame = 0; frame < 30; ++frame) {
    tw.Frames(1);
    ASSERT_NEAR(reused->transform().Position().y, fresh->transform().Position().y, 1e-5f) << "frame " << frame;
    ASSERT_NEAR(glm::length(reusedBody->velocity() - freshBody->velocity()), 0.0f, 1e-5f) << "frame " << frame;
  }
  EXPECT_LT(reused->transform().Position().y, 2.0f) << "it fell";
  tw.Seconds(3.0);
  EXPECT_NEAR(reused->transform().Position().y, fresh->transform().Position().y, 1e-3f);
  EXPECT_FLOAT_EQ(reused->GetComponent<Fuse>()->Elapsed(), fresh->GetComponent<Fuse>()->Elapsed());
}

TEST_F(ObjectPoolTest, OnlyCopiesStillShapedLikeTheTemplateAreKept) {
  GameObject* plain = Copy("shot", {0, 3, 0});
  GameObject* grown = Copy("shot", {2, 3, 0});
  GameObject* parent = Copy("shot", {4, 3, 0});
  grown->AddComponent<Fuse>();
  Copy("shot", {6, 3, 0})->transform().SetParent(parent);
  for (GameObject* o : {plain, grown, parent}) Destroy(o);
  tw.Frames(1);
  // The plain one and the child (a plain copy too) are kept; the one given a component and the one
  // given a child are not the template's shape any more.
  EXPECT_EQ(tw.world().Pool().Ready("shot"), 2u);
  // A template with children is copied fresh every time.
  GameObject* cluster = Copy("cluster", {0, 0, 0});
  ASSERT_NE(cluster, nullptr);
  EXPECT_EQ(cluster->transform().ChildCount(), 1u);
  Destroy(cluster);
  tw.Frames(1);
  EXPECT_EQ(tw.world().Pool().Ready("cluster"), 0u);
  EXPECT_NE(Copy("cluster", {0, 0, 0}), cluster);
}

TEST_F(ObjectPoolTest, ReservedCopiesAreReadyAndTakenWithoutMakingMore) {
  tw.world().ReserveCopies("shot", 5);
  EXPECT_EQ(tw.world().Pool().Ready("shot"), 5u);
  for (int i = 0; i < 5; ++i) Copy("shot", {static_cast<float>(i), 3, 0});
  EXPECT_EQ(tw.world().Pool().Made("shot"), 5u);
  Copy("shot", {9, 3, 0});
  EXPECT_EQ(tw.world().Pool().Made("shot"), 6u) << "an exhausted pool grows";
}

}  // namespace
}  // namespace platform::testing_physics
