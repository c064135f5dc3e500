// The order of one frame, the fixed-step accumulator, and that only defined callbacks are called.
#include <gmock/gmock.h>

#include "AllocationCounter.h"
#include "CoreTestTypes.h"

namespace testing_support {
namespace {

using ::testing::ElementsAre;

TEST_F(CoreTest, FrameRunsCallbacksInEngineOrderThenDestroysThenLoads) {
  tw.content().AddScene("next.json", nlohmann::json::parse(R"({"objects": [{"name": "B",
      "components": [{"type": "Probe"}]}]})"));
  tw.Load(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "pingAfter": 0.02,
      "routineOnStart": true, "destroyOnFrame": 3, "loadSceneOnFrame": 3}]}]})");
  world().AddEndOfFrameHook([] { Journal().push_back("end-hook"); });
  // Creation and enable happen as the scene loads, before any frame.
  EXPECT_THAT(Journal(), ElementsAre("A.Awake", "A.OnEnable"));

  // 0.03 s frames: the first spends one 0.02 s step and keeps 0.01, the second spends two.
  std::size_t mark = Journal().size();
  world().Frame(0.03);
  EXPECT_THAT(JournalFrom(mark), ElementsAre("A.Start", "A.routine-begin", "A.FixedUpdate", "A.Update",
                                             "A.LateUpdate", "A.OnGUI", "end-hook"));
  mark = Journal().size();
  world().Frame(0.03);
  EXPECT_THAT(JournalFrom(mark), ElementsAre("A.FixedUpdate", "A.FixedUpdate", "A.Update", "A.Ping",
                                             "A.routine-resume", "A.LateUpdate", "A.OnGUI", "end-hook"));
  // Frame 3 destroys A and asks for scene 0 from Update; both wait for the end of the frame.
  mark = Journal().size();
  world().Frame(0.03);
  EXPECT_THAT(JournalFrom(mark), ElementsAre("A.FixedUpdate", "A.Update", "A.LateUpdate", "A.OnGUI", "end-hook",
                                             "A.OnDisable", "A.OnDestroy", "B.Awake", "B.OnEnable"));
  EXPECT_EQ(world().ActiveSceneIndex(), 0);
  mark = Journal().size();
  world().Frame(0.03);
  EXPECT_THAT(JournalFrom(mark), ElementsAre("B.Start", "B.FixedUpdate", "B.FixedUpdate", "B.Update",
                                             "B.LateUpdate", "B.OnGUI", "end-hook"));
}

TEST_F(CoreTest, ListsRunTypeByTypeInTheOrderTheTypesJoined) {
  tw.Load(R"({"objects": [{"name": "p1", "components": [{"type": "Probe"}]},
                          {"name": "e1", "components": [{"type": "Echo", "pingAfter": 5}]},
                          {"name": "p2", "components": [{"type": "Probe"}]}]})");
  world().Frame(0.005);
  Journal().clear();
  world().Frame(0.005);
  EXPECT_THAT(Journal(), ElementsAre("p1.Update", "p2.Update", "e1.Update", "p1.LateUpdate", "p2.LateUpdate",
                                     "e1.LateUpdate", "p1.OnGUI", "p2.OnGUI", "e1.OnGUI"));
  EXPECT_EQ(tw.Find("e1")->GetComponent<Echo>()->pingAfter, 5.0f) << "the base type's fields load";
  EXPECT_EQ(tw.Find("e1")->GetComponent(platform::TypeOf<Probe>())->gameObject().Name(), "e1");
}

TEST_F(CoreTest, ComponentAddedDuringAFrameStartsOnTheNextFrame) {
  tw.Load(R"({"objects": []})");
  world().Frame(0.005);
  GameObject* o = world().CreateObject("Late");
  o->AddComponent<Probe>();
  EXPECT_THAT(Journal(), ElementsAre("Late.Awake", "Late.OnEnable"));
  Journal().clear();
  world().Frame(0.005);  // too short for a fixed step
  EXPECT_THAT(Journal(), ElementsAre("Late.Start", "Late.Update", "Late.LateUpdate", "Late.OnGUI"));
}

TEST_F(CoreTest, FixedStepsSpendAccumulatedScaledTime) {
  struct Case {
    double frame;
    float scale;
    int frames;
    int steps;
  };
  // 1/64 s frames are exact in binary, so the counts are exact too.
  const Case cases[] = {
      {0.03, 1.0f, 10, 15},           // 0.3 s in 0.02 s steps, leftovers carried over
      {1.0 / 64, 1.0f, 128, 100},     // 2 s
      {1.0 / 64, 0.5f, 128, 50},      // 1 s of game time
      {1.0 / 64, 2.0f, 64, 100},      // several steps in one frame
      {0.01, 1.0f, 1, 0},             // not yet a whole step
      {1.0 / 64, 0.0f, 128, 0},       // game time stands still
  };
  for (const Case& c : cases) {
    testing_support::TestWorld w;
    w.Load(R"({"objects": [{"name": "P", "components": [{"type": "Probe"}]}]})");
    platform::Time::SetTimeScale(c.scale);
    Journal().clear();
    w.Frames(c.frames, c.frame);
    EXPECT_EQ(JournalCount("P.FixedUpdate"), static_cast<std::size_t>(c.steps))
        << c.frames << " frames of " << c.frame << " s at scale " << c.scale;
    EXPECT_EQ(JournalCount("P.Update"), static_cast<std::size_t>(c.frames));
  }
}

TEST_F(CoreTest, HitchIsCappedAndKeepsTheLeftoverOfAStep) {
  tw.Load(R"({"objects": [{"name": "P", "components": [{"type": "Probe"}]}]})");
  world().Frame(5.0);  // counted as maximumDeltaTime (1/3 s): 16 steps and 0.0133 s left
  EXPECT_EQ(JournalCount("P.FixedUpdate"), 16u);
  EXPECT_NEAR(world().time().deltaTime, 1.0f / 3.0f, 1e-6);
  EXPECT_NEAR(world().time().realtimeSinceStartup, 5.0, 1e-9);
  world().Frame(0.01);  // the leftover and this frame make one more step
  EXPECT_EQ(JournalCount("P.FixedUpdate"), 17u);
}

TEST_F(CoreTest, OnlyDefinedCallbacksAreRegistered) {
  const platform::Callbacks& late = platform::TypeOf<LateOnly>().callbacks;
  EXPECT_NE(late.lateUpdate, nullptr);
  EXPECT_EQ(late.update, nullptr);
  EXPECT_EQ(late.fixedUpdate, nullptr);
  EXPECT_EQ(late.onGUI, nullptr);
  EXPECT_EQ(late.awake, nullptr);

  GameObject* o = world().CreateObject("L");
  auto* l = o->AddComponent<LateOnly>();
  tw.Frames(3);
  EXPECT_EQ(l->lateCalls, 3);
}

TEST_F(CoreTest, TenThousandObjectsWithNothingToDoLeaveASteadyFrameUntouched) {
  tw.Load(R"({"objects": [{"name": "P", "components": [{"type": "Probe"}]}]})");
  std::vector<Idle*> idle;
  for (int i = 0; i < 10000; ++i) idle.push_back(world().CreateObject("idle")->AddComponent<Idle>());
  tw.Frames(2);  // the first frames drain the start queue
  Journal().clear();
  Journal().reserve(16);  // the probe's short lines then need no heap either
  AllocationScope scope;
  world().Frame(1.0 / 60);
  EXPECT_EQ(scope.Count(), 0u);
  // The probe still gets its frame, and nothing touched the idle components.
  EXPECT_THAT(Journal(), ElementsAre("P.FixedUpdate", "P.Update", "P.LateUpdate", "P.OnGUI"));
  EXPECT_TRUE(std::all_of(idle.begin(), idle.end(), [](const Idle* c) { return c->value == 0.0f; }));
}

TEST_F(CoreTest, SteadyFrameWithCallbacksRoutinesAndTagLookupsDoesNotAllocate) {
  struct Busy : Component {
    float t = 0.0f;
    void Update() {
      t += platform::Time::deltaTime();
      if (platform::FindWithTag("NoSuchTagWithAVeryLongNameIndeed") != nullptr) t = 0.0f;
      if (platform::FindWithTag("Player") == nullptr) t = -1.0f;
    }
    void FixedUpdate() { t += 1.0f; }
    void LateUpdate() { t *= 0.5f; }
    void OnGUI() { t -= 0.1f; }
    Routine Blink() {
      while (true) co_await platform::WaitForNextFrame{};
    }
  };
  platform::TypeRegistry::Global().Register<Busy>("BusyForAllocationTest");
  GameObject* player = world().CreateObject("player");
  player->SetTag("Player");
  for (int i = 0; i < 100; ++i) {
    auto* b = world().CreateObject("busy")->AddComponent<Busy>();
    b->StartCoroutine(b->Blink());
  }
  tw.Frames(4);
  AllocationScope scope;
  tw.Frames(10, 0.03);
  EXPECT_EQ(scope.Count(), 0u);
}

TEST_F(CoreTest, TogglingComponentsWhilePhysicsStandsStillDoesNotGrowTheLists) {
  struct Stepper : Component {
    int steps = 0;
    void FixedUpdate() { ++steps; }
  };
  platform::TypeRegistry::Global().Register<Stepper>("StepperForToggleTest");
  auto* stepper = world().CreateObject("s")->AddComponent<Stepper>();
  tw.Frames(2);
  platform::Time::SetTimeScale(0.0f);  // the fixed-step list does not run at all now
  for (int i = 0; i < 100; ++i) {
    stepper->SetEnabled(false);
    stepper->SetEnabled(true);
    world().Frame(1.0 / 60);
  }
  AllocationScope scope;
  for (int i = 0; i < 10000; ++i) {
    stepper->SetEnabled(false);
    stepper->SetEnabled(true);
    world().Frame(1.0 / 60);
  }
  EXPECT_EQ(scope.Count(), 0u);
  platform::Time::SetTimeScale(1.0f);
  const int before = stepper->steps;
  tw.Frames(3, 0.02);
  EXPECT_EQ(stepper->steps, before + 3) << "one entry, one call a step";
}

}  // namespace
}  // namespace testing_support
