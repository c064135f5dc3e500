// Turning transforms about one axis or any axis, and the world's root and tag lists keeping their order
// while many objects come and go.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "CoreTestTypes.h"

namespace testing_support {
namespace {

// 0 for the same rotation (q and -q are the same), growing with the angle between them.
float Apart(platform::Quat a, platform::Quat b) {
  // The dot product is the cosine of half the angle between the rotations, so 90 degrees apart
  // gives 1 - 0.707 = 0.293. The 1e-6 limit used below allows about 0.16 degrees.
  return 1.0f - std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
}

TEST_F(CoreTest, RotateTurnsAsTheFullEulerProductInLocalAndWorldAxes) {
  GameObject* parent = world().CreateObject("parent");
  // A tilted parent makes the world rotation differ from the local one, so a world turn applied
  // straight to the local rotation would miss the expected value.
  parent->transform().SetLocalRotation(platform::Euler({10, 20, 30}));
  GameObject* o = world().CreateObject("o");
  o->transform().SetParent(parent);
  // Covers single axes in both directions, no turn, and two or three axes together. 400 degrees
  // passes a full circle and equals a turn of 40, though its quaternion has the opposite sign.
  const platform::Vec3 turns[] = {{0, 37, 0}, {-12.5f, 0, 0}, {0, 0, 400}, {0, 0, 0}, {5, 7, 0}, {3, -4, 9}};
  for (const platform::Vec3& turn : turns) {
    for (bool worldSpace : {false, true}) {
      SCOPED_TRACE(std::to_string(turn.x) + " " + std::to_string(turn.y) + " " + std::to_string(turn.z) +
                   (worldSpace ? " world" : " local"));
      const platform::Quat start = platform::Euler({40, -70, 15});
      // Starting afresh keeps one turn's result and rounding out of the next.
      o->transform().SetLocalRotation(start);
      const platform::Quat before = o->transform().Rotation();
      o->transform().Rotate(turn, worldSpace);
      // Multiplying on the left turns about the world's axes, on the right about the object's own.
      const platform::Quat expected = worldSpace ? platform::Euler(turn) * before : before * platform::Euler(turn);
      EXPECT_LT(Apart(o->transform().Rotation(), expected), 1e-6f);
    }
  }
}

TEST_F(CoreTest, RotateAboutTurnsAboutAnyAxisAndIgnoresAZeroOrBadOne) {
  GameObject* o = world().CreateObject("o");
  o->transform().RotateAbout({0, 2, 0}, 90);  // any length
  EXPECT_LT(Apart(o->transform().LocalRotation(), platform::Euler({0, 90, 0})), 1e-6f);
  // The object has no parent, so its local rotation is also its world rotation and the world turn
  // goes on the left.
  o->transform().RotateAbout({1, 0, 0}, 90, true);
  EXPECT_LT(Apart(o->transform().LocalRotation(), platform::Euler({90, 0, 0}) * platform::Euler({0, 90, 0})), 1e-6f);
  const platform::Quat kept = o->transform().LocalRotation();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (platform::Vec3 axis : {platform::Vec3{0, 0, 0}, platform::Vec3{nan, 0, 1}}) o->transform().RotateAbout(axis, 45);
  o->transform().RotateAbout({0, 1, 0}, nan);
  // Exact equality: a rejected turn must not even renormalize the rotation. A NaN that leaked in
  // would fail as well, since it never equals itself.
  EXPECT_EQ(o->transform().LocalRotation(), kept);
}

TEST_F(CoreTest, RootAndTagListsKeepCreationOrderWhileManyObjectsComeAndGo) {
  std::vector<GameObject*> made;
  for (int i = 0; i < 200; ++i) {
    GameObject* o = world().CreateObject("o" + std::to_string(i));
    o->SetTag(i % 2 == 0 ? "Even" : "Untagged");
    made.push_back(o);
  }
  // Destroy most of the front, re-parent some, so that the lists get gaps and close them.
  for (int i = 0; i < 150; ++i)
    if (i % 5 != 0) world().DestroyImmediate(made[static_cast<std::size_t>(i)]);
  // Leaving the roots and coming back puts the object at the end of the list, not in its old
  // place.
  made[190]->transform().SetParent(made[195]);
  made[190]->transform().SetParent(nullptr);  // a root again, now the last one

  // 30 survivors from the first 150, 49 of the last 50, then o190: 80 names.
  std::vector<std::string> expected;
  for (int i = 0; i < 200; ++i)
    if ((i >= 150 || i % 5 == 0) && i != 190) expected.push_back("o" + std::to_string(i));
  expected.push_back("o190");
  std::vector<GameObject*> roots;
  world().RootObjects(roots);
  std::vector<std::string> names;
  for (GameObject* r : roots) names.push_back(r->Name());
  EXPECT_EQ(names, expected);

  std::vector<GameObject*> even;
  world().FindAllWithTag("Even", even);
  ASSERT_FALSE(even.empty());
  EXPECT_EQ(even.front()->Name(), "o0");
  EXPECT_EQ(world().CountWithTag("Even"), 15u + 25u);  // 0, 10, ... 140 and the evens from 150 on
  // Retagging must take o0 out of the list; o2 to o8 are destroyed, so o10 is the next even one.
  made[0]->SetTag("Other");
  EXPECT_EQ(world().FindWithTag("Even")->Name(), "o10");
}

// The root's Dropper destroys the child, and the grandchild with it, while the root's own
// destruction is still under way, so both removals cover the same objects.
TEST_F(CoreTest, AnOnDestroyThatDestroysPartOfTheDyingSubtreeAtOnceLeavesEverythingSound) {
  for (bool unload : {false, true}) {
    SCOPED_TRACE(unload ? "scene unload" : "destroy now");
    GameObject* root = world().CreateObject("root");
    root->AddComponent<Dropper>();
    GameObject* child = world().CreateObject("child");
    child->transform().SetParent(root);
    child->AddComponent<Probe>();
    GameObject* grandchild = world().CreateObject("grandchild");
    grandchild->transform().SetParent(child);
    // Taken while the objects live, because the raw pointers may not be used once they are
    // destroyed.
    const ObjectRef refs[] = {root, child, grandchild};
    // Loading an empty scene takes the old objects down by the unload path and adds none, so both
    // paths must leave the same empty world.
    if (unload) world().LoadSceneFromText(R"({"objects": []})", "empty", nullptr);
    else world().DestroyImmediate(root);
    for (const ObjectRef& r : refs) EXPECT_FALSE(r);
    EXPECT_EQ(world().FindObjectOfType<Probe>(true), nullptr);
    std::vector<GameObject*> roots;
    world().RootObjects(roots);
    EXPECT_TRUE(roots.empty());
    // The freed slots serve new objects.
    GameObject* fresh = world().CreateObject("fresh");
    EXPECT_EQ(ObjectRef{fresh}.Get(), fresh);
    // Leaves the world empty again; otherwise the next pass would find this object among the
    // roots.
    world().DestroyImmediate(fresh);
  }
}

}  // namespace
}  // namespace testing_support
