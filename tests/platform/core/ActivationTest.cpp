// Active flags of objects and the enabled flags of components.
#include <gmock/gmock.h>

#include "CoreTestTypes.h"

namespace testing_support {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Gives each test a parent P and a child C with one Probe each, already awake and started.
class ActivationTest : public CoreTest {
 protected:
  void SetUp() override {
    tw.Load(R"({"objects": [{"name": "P", "components": [{"type": "Probe"}],
                             "children": [{"name": "C", "components": [{"type": "Probe"}]}]}]})");
    parent = tw.Find("P");
    child = tw.Find("C");
    // This frame lets Awake, OnEnable and Start run before the journal is cleared, so tests see
    // just the callbacks they cause themselves.
    tw.Frames(1);
    Journal().clear();
  }
  GameObject* parent = nullptr;
  GameObject* child = nullptr;
};

// Disabling runs parent first and at once, without waiting for a frame. The child's own flag stays
// on; only its state in the hierarchy changes.
TEST_F(ActivationTest, DeactivatingAParentDisablesItsChildrenOnce) {
  parent->SetActive(false);
  EXPECT_THAT(Journal(), ElementsAre("P.OnDisable", "C.OnDisable"));
  EXPECT_FALSE(parent->ActiveInHierarchy());
  EXPECT_TRUE(child->ActiveSelf());
  EXPECT_FALSE(child->ActiveInHierarchy());

  parent->SetActive(false);
  child->SetActive(false);  // already inactive in the hierarchy: nothing more to disable
  tw.Frames(3);
  EXPECT_THAT(Journal(), ElementsAre("P.OnDisable", "C.OnDisable")) << "no frame callbacks while inactive";
}

TEST_F(ActivationTest, ReactivationEnablesWithoutASecondAwakeOrStart) {
  parent->SetActive(false);
  Journal().clear();
  parent->SetActive(true);
  EXPECT_THAT(Journal(), ElementsAre("P.OnEnable", "C.OnEnable"));
  EXPECT_TRUE(child->ActiveInHierarchy());
  Journal().clear();
  world().Frame(0.001);  // too short for a fixed step
  // Start is absent because it ran during SetUp. Callbacks are grouped by phase: both objects get
  // Update before either gets LateUpdate.
  EXPECT_THAT(Journal(), ElementsAre("P.Update", "C.Update", "P.LateUpdate", "C.LateUpdate", "P.OnGUI", "C.OnGUI"));
}

// The child is switched off first, so the parent's later change brings it neither a second
// OnDisable nor an OnEnable.
TEST_F(ActivationTest, ChildStaysInactiveWhenItsOwnFlagIsOff) {
  child->SetActive(false);
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_THAT(Journal(), ElementsAre("C.OnDisable", "P.OnDisable", "P.OnEnable"));
  EXPECT_FALSE(child->ActiveInHierarchy());
}

// Here the component's flag is off while its object stays active, so C drops out of the frame and
// P carries on.
TEST_F(ActivationTest, DisabledComponentGetsNoFrameCallbacks) {
  auto* probe = child->GetComponent<Probe>();
  probe->SetEnabled(false);
  EXPECT_THAT(Journal(), ElementsAre("C.OnDisable"));
  EXPECT_FALSE(probe->enabled());
  EXPECT_FALSE(probe->IsActiveAndEnabled());
  Journal().clear();
  world().Frame(0.001);  // too short for a fixed step
  EXPECT_THAT(Journal(), ElementsAre("P.Update", "P.LateUpdate", "P.OnGUI"));

  // Toggling the parent must not override the component's own flag.
  Journal().clear();
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_THAT(Journal(), ElementsAre("P.OnDisable", "P.OnEnable")) << "a disabled component stays quiet";

  Journal().clear();
  probe->SetEnabled(true);
  EXPECT_THAT(Journal(), ElementsAre("C.OnEnable"));
  EXPECT_TRUE(probe->IsActiveAndEnabled());
}

// Both probes share one object and so write the same "Off." prefix; the counts below tell them
// apart only by number.
TEST_F(CoreTest, ObjectInactiveInTheSceneFileWakesWhenFirstActivated) {
  tw.Load(R"({"objects": [{"name": "Off", "active": false,
                           "components": [{"type": "Probe"}, {"type": "Probe", "enabled": false}]}]})");
  tw.Frames(2);
  EXPECT_THAT(Journal(), IsEmpty());
  GameObject* off = tw.Find("Off");
  ASSERT_NE(off, nullptr);
  EXPECT_FALSE(off->ActiveSelf());
  // Waking happens inside this call, component by component: the first probe is awake and enabled
  // before the second wakes.
  off->SetActive(true);
  // Both wake; only the enabled one is enabled.
  EXPECT_THAT(Journal(), ElementsAre("Off.Awake", "Off.OnEnable", "Off.Awake"));
  world().Frame(0.01);
  // A count of 1 means the disabled probe added no Start or Update of its own.
  EXPECT_EQ(JournalCount("Off.Start"), 1u);
  EXPECT_EQ(JournalCount("Off.Update"), 1u);
}

// Awake does not depend on the enabled flag, but Start waits for it. The two Updates come from the
// second pair of frames; the first pair adds none.
TEST_F(CoreTest, ComponentDisabledBeforeItsFirstFrameStartsWhenEnabled) {
  GameObject* o = world().CreateObject("o");
  auto* probe = o->AddComponent<Probe>();
  probe->SetEnabled(false);
  tw.Frames(2);
  EXPECT_EQ(JournalCount("o.Start"), 0u);
  probe->SetEnabled(true);
  tw.Frames(2);
  EXPECT_EQ(JournalCount("o.Start"), 1u);
  EXPECT_EQ(JournalCount("o.Awake"), 1u);
  EXPECT_EQ(JournalCount("o.Update"), 2u);
}

}  // namespace
}  // namespace testing_support
