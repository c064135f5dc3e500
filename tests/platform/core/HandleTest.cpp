// Object and component handles: they read as none once their target is gone, and only then.
#include "CoreTestTypes.h"

namespace testing_support {
namespace {

// The destroy reaches two levels down: parent owns child, and child owns the mover. All three
// handles are taken while their targets live, so later reads differ only by what the end of the
// frame did.
TEST_F(CoreTest, HandlesReadNoneOnlyOnceDestroyTakesEffectAtTheEndOfTheFrame) {
  GameObject* parent = world().CreateObject("parent");
  GameObject* child = world().CreateObject("child");
  child->transform().SetParent(parent);
  auto* mover = child->AddComponent<Mover>();
  const ObjectRef parentRef{parent};
  const ObjectRef childRef{child};
  const Ref<Mover> moverRef{mover};

  world().Destroy(parent);
  EXPECT_EQ(parentRef.Get(), parent) << "a destroy waits for the end of the frame";
  EXPECT_EQ(moverRef.Get(), mover);
  EXPECT_TRUE(parent->IsBeingDestroyed());
  tw.Frames(1);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef) << "children go with their parent";
  EXPECT_FALSE(moverRef);
  EXPECT_EQ(moverRef.Get(), nullptr);
}

TEST_F(CoreTest, ReusedSlotDoesNotReviveAnOldHandle) {
  GameObject* first = world().CreateObject("first");
  const ObjectRef oldObject{first};
  const Ref<Mover> oldMover{first->AddComponent<Mover>()};
  world().Destroy(first);
  tw.Frames(1);

  GameObject* second = world().CreateObject("second");
  auto* mover = second->AddComponent<Mover>();
  // These two must hold for the test to mean anything. A handle to a slot that stayed empty would
  // read none anyway; only a slot in use again shows that the index alone is not enough to match.
  ASSERT_EQ(second->Handle().index, oldObject.Handle().index) << "the freed slot is taken again";
  ASSERT_EQ(mover->Handle().index, oldMover.Untyped().Handle().index);
  EXPECT_FALSE(oldObject);
  EXPECT_FALSE(oldMover);
  // New handles to the very same slots do resolve, so the old ones are turned away for their age
  // and not for a slot that cannot be read.
  EXPECT_EQ(ObjectRef{second}.Get(), second);
  EXPECT_EQ(Ref<Mover>{mover}.Get(), mover);
}

TEST_F(CoreTest, DestroyedComponentReadsNoneAndItsObjectLivesOn) {
  GameObject* o = world().CreateObject("o");
  auto* probe = o->AddComponent<Probe>();
  const Ref<Probe> ref{probe};
  world().Destroy(probe);
  EXPECT_TRUE(ref);
  tw.Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(o->GetComponent<Probe>(), nullptr);
  EXPECT_TRUE(ObjectRef{o});
  EXPECT_EQ(JournalCount("o.OnDestroy"), 1u);
  // The probe was added outside a frame, so the frame that destroys it is also the first to update
  // it: one Update, then OnDestroy at the end.
  EXPECT_EQ(JournalCount("o.Update"), 1u) << "it lives out the frame it was destroyed in";
}

TEST_F(CoreTest, SceneLoadLeavesHandlesOfPersistentObjectsOnly) {
  // This is the first scene added, so it has build index 0, the one LoadScene names below.
  tw.content().AddScene("empty.json", nlohmann::json::parse(R"({"objects": []})"));
  tw.Load(R"({"objects": [{"name": "stays", "components": [{"type": "Mover"}]},
                          {"name": "goes", "components": [{"type": "Mover"}]}]})");
  GameObject* stays = tw.Find("stays");
  GameObject* goes = tw.Find("goes");
  // Both objects are built alike and only this one is marked, so persistence alone decides which
  // handles live.
  world().DontDestroyOnLoad(stays);
  const ObjectRef staysRef{stays};
  const Ref<Mover> staysMover{stays->GetComponent<Mover>()};
  const ObjectRef goesRef{goes};
  const Ref<Mover> goesMover{goes->GetComponent<Mover>()};
  world().LoadScene(0);
  EXPECT_TRUE(goesRef) << "the load waits for the end of the frame";
  tw.Frames(1);
  EXPECT_EQ(staysRef.Get(), stays);
  EXPECT_TRUE(staysMover);
  EXPECT_FALSE(goesRef);
  EXPECT_FALSE(goesMover);
}

TEST_F(CoreTest, EmptyAndNullHandlesReadNone) {
  EXPECT_FALSE(ObjectRef{});
  EXPECT_FALSE(ObjectRef{static_cast<const GameObject*>(nullptr)});
  EXPECT_FALSE(Ref<Mover>{});
  EXPECT_EQ(Ref<Mover>{}.Get(), nullptr);
  // None has a single form: a handle made from a null pointer compares equal to a default one.
  EXPECT_TRUE(ObjectRef{} == ObjectRef{static_cast<const GameObject*>(nullptr)});
}

TEST_F(CoreTest, HandleFromAnotherWorldNeverMatches) {
  GameObject* mine = world().CreateObject("mine");
  const ObjectRef ref{mine};
  {
    platform::World other(platform::TypeRegistry::Global());
    other.MakeCurrent();
    other.CreateObject("theirs");  // the same slot index in a different world
    EXPECT_FALSE(ref);
    // Handles are looked up in the current world, so the fixture's world has to be current again
    // before the last check can find its object.
    world().MakeCurrent();
  }
  EXPECT_EQ(ref.Get(), mine);
}

}  // namespace
}  // namespace testing_support
