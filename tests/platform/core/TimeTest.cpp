// Time scale, delayed calls by operation name and waiting routines.
#include <gmock/gmock.h>

#include "CoreTestTypes.h"

namespace testing_support {
namespace {

using ::testing::ElementsAre;

// 1/64 s frames are exact in binary, so every due time below falls on a frame exactly.
constexpr double kFrame = 1.0 / 64;

// One run checks that four users of game time agree: the clock readings, fixed steps, a waiting
// routine and a delayed call. If one of them counted real time instead, its number would not
// shrink with the scale.
TEST_F(CoreTest, TimeScaleDrivesGameTimeDelayedCallsRoutinesAndFixedSteps) {
  struct Case {
    float scale;
    double gameTime;
    int fixedSteps;
    int ticks;  // a routine waiting 0.25 s at a time
    int pings;  // a call delayed by 0.75 s
  };
  // At scale 0.5 the 2 s of real time give 1 s of game time: 1 / 0.02 = 50 steps, 1 / 0.25 = 4
  // ticks, and the call due at 0.75 s comes once.
  const Case cases[] = {
      {1.0f, 2.0, 100, 8, 1},
      {0.5f, 1.0, 50, 4, 1},
      {0.0f, 0.0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "time scale " << c.scale);
    // Each case needs a new world, so that the clock readings and the component's counters start
    // from zero.
    testing_support::TestWorld w;
    w.Load(R"({"objects": [{"name": "clock", "components": [{"type": "Clock"}]}]})");
    // The scale is set after the load but before the first frame, so the whole run passes at a
    // single rate.
    platform::Time::SetTimeScale(c.scale);
    w.Frames(128, kFrame);  // 2 s of real time
    const auto* clock = w.Find("clock")->GetComponent<Clock>();
    EXPECT_DOUBLE_EQ(platform::Time::time(), c.gameTime);
    EXPECT_DOUBLE_EQ(platform::Time::timeSinceLevelLoad(), c.gameTime);
    EXPECT_DOUBLE_EQ(platform::Time::realtimeSinceStartup(), 2.0) << "real time runs on at any scale";
    EXPECT_FLOAT_EQ(platform::Time::unscaledDeltaTime(), static_cast<float>(kFrame));
    EXPECT_FLOAT_EQ(platform::Time::deltaTime(), static_cast<float>(kFrame) * c.scale);
    EXPECT_EQ(clock->fixedSteps, c.fixedSteps);
    EXPECT_EQ(clock->ticks, c.ticks);
    EXPECT_EQ(clock->pings, c.pings);
  }
}

TEST_F(CoreTest, StoppedClockResumesWhereItStood) {
  tw.Load(R"({"objects": [{"name": "clock", "components": [{"type": "Clock"}]}]})");
  const auto* clock = tw.Find("clock")->GetComponent<Clock>();
  tw.Frames(32, kFrame);  // 0.5 s: two ticks
  platform::Time::SetTimeScale(0.0f);
  tw.Frames(640, kFrame);  // 10 s standing still
  EXPECT_EQ(clock->ticks, 2);
  EXPECT_EQ(clock->pings, 0);
  platform::Time::SetTimeScale(1.0f);
  // The third tick and the delayed call both fall due at 0.75 s, a quarter second after the stop.
  // Neither loses the part of its wait already served, nor gains from the 10 s in between.
  tw.Frames(16, kFrame);  // 0.75 s of game time in all
  EXPECT_EQ(clock->ticks, 3);
  EXPECT_EQ(clock->pings, 1);
}

// NaN compares false with everything, so a plain check for values below zero would let it through.
// Infinity has to read as stopped too, not as very fast.
TEST_F(CoreTest, NegativeOrBrokenTimeScaleReadsAsStopped) {
  for (float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    platform::Time::SetTimeScale(bad);
    EXPECT_EQ(platform::Time::timeScale(), 0.0f) << bad;
  }
}

TEST_F(CoreTest, DelayedCallByOperationName) {
  GameObject* o = world().CreateObject("o");
  auto* probe = o->AddComponent<Probe>();
  probe->Invoke("Ping", 0.5f);
  // 31 frames reach 0.484375 s, still short of the delay; the single frame after them lands on 0.5
  // s exactly.
  tw.Frames(31, kFrame);
  EXPECT_EQ(JournalCount("o.Ping"), 0u);
  tw.Frames(1, kFrame);
  EXPECT_EQ(JournalCount("o.Ping"), 1u);

  probe->Invoke("Ping", 0.25f);
  probe->CancelInvoke();
  // 32 frames are 0.5 s, twice the cancelled delay, so a call that was merely late would show up
  // as well.
  tw.Frames(32, kFrame);
  EXPECT_EQ(JournalCount("o.Ping"), 1u) << "a cancelled call never comes";
  EXPECT_EQ(world().PendingInvokes(), 0u);
}

TEST_F(CoreTest, DelayedCallsThatCannotRunAreRefusedWithAWarning) {
  GameObject* o = world().CreateObject("o");
  auto* clock = o->AddComponent<Clock>();
  // The clock may have a delayed call of its own in the queue, so the refusals are measured
  // against this count and not against zero.
  const std::size_t pending = world().PendingInvokes();
  EXPECT_FALSE(world().ScheduleInvoke(clock, "Nope", 0.1f));
  EXPECT_TRUE(tw.Logged("Invoke: Clock has no operation \"Nope\""));
  EXPECT_FALSE(world().ScheduleInvoke(clock, "Twice", 0.1f));
  EXPECT_TRUE(tw.Logged("Invoke: Clock.Twice takes an argument; delayed calls pass none"));
  // A null component is refused like the others, and nothing is queued for it.
  EXPECT_FALSE(world().ScheduleInvoke(nullptr, "Ping", 0.1f));
  EXPECT_EQ(world().PendingInvokes(), pending);
}

TEST_F(CoreTest, DelayedCallOfADestroyedObjectLapses) {
  GameObject* o = world().CreateObject("o");
  o->AddComponent<Probe>()->Invoke("Ping", 0.1f);
  world().Destroy(o);
  // The object is gone after the first frame, well before the call's 0.1 s may have passed in
  // full. The run goes far beyond the due time, so a call kept for the freed component would have
  // come by then.
  tw.Seconds(0.5);
  EXPECT_EQ(JournalCount("o.Ping"), 0u);
}

// A call queued with no delay while calls are being run has to wait for the next frame. Served in
// the same pass, it would queue itself again and the frame would never end.
TEST_F(CoreTest, CallThatInvokesItselfRunsOncePerFrame) {
  auto* repeater = world().CreateObject("r")->AddComponent<Repeater>();
  repeater->Invoke("Again", 0.0f);
  tw.Frames(5);
  EXPECT_EQ(repeater->calls, 5);
}

TEST_F(CoreTest, RoutineRunsAtOnceToItsFirstWait) {
  GameObject* o = world().CreateObject("o");
  auto* probe = o->AddComponent<Probe>();
  std::vector<std::string> steps;
  // The lambda captures nothing and takes its target as a parameter. Parameters are copied into
  // the coroutine's frame, while captures stay in the lambda object, which a suspended routine
  // could outlive.
  auto routine = [](std::vector<std::string>* out) -> Routine {
    out->push_back("begin");
    co_await platform::WaitForSeconds{0.5f};
    out->push_back("after 0.5 s");
    co_await platform::WaitForNextFrame{};
    out->push_back("next frame");
  };
  // StartCoroutine itself runs the body up to the first wait, so "begin" is there before any
  // frame.
  probe->StartCoroutine(routine(&steps));
  EXPECT_THAT(steps, ElementsAre("begin"));
  tw.Frames(31, kFrame);
  EXPECT_THAT(steps, ElementsAre("begin"));
  tw.Frames(1, kFrame);
  EXPECT_THAT(steps, ElementsAre("begin", "after 0.5 s"));
  // The second wait begins in the frame that ended the first, yet needs a further frame: one pass
  // does not carry a routine through two waits.
  tw.Frames(1, kFrame);
  EXPECT_THAT(steps, ElementsAre("begin", "after 0.5 s", "next frame"));
}

TEST_F(CoreTest, RoutineWithoutAWaitEndsAtOnce) {
  auto* probe = world().CreateObject("o")->AddComponent<Probe>();
  int runs = 0;
  auto once = [](int* n) -> Routine {
    ++*n;
    // Without this keyword the lambda would be an ordinary function that returns no Routine. The
    // body finishes inside StartCoroutine, and the frames that follow must not resume it.
    co_return;
  };
  probe->StartCoroutine(once(&runs));
  tw.Frames(2);
  EXPECT_EQ(runs, 1);
}

TEST_F(CoreTest, RoutineOfADestroyedComponentIsGone) {
  GameObject* o = world().CreateObject("o");
  auto* clock = o->AddComponent<Clock>();
  tw.Frames(16, kFrame);
  ASSERT_EQ(clock->ticks, 1);
  world().Destroy(o);
  // The routine's frame holds `this`; resuming it after the destroy would touch freed memory.
  tw.Frames(64, kFrame);
  // The new clock may take over the slot the old one freed. From here on only fresh may be read,
  // because clock points to a destroyed component.
  GameObject* other = world().CreateObject("other");
  auto* fresh = other->AddComponent<Clock>();
  tw.Frames(16, kFrame);
  EXPECT_EQ(fresh->ticks, 1) << "only the new clock's own routine runs";
}

TEST_F(CoreTest, StopAllCoroutinesEndsThemAndDeactivationStopsThem) {
  GameObject* o = world().CreateObject("o");
  auto* clock = o->AddComponent<Clock>();
  // The clock's own routine is already under way when AddComponent returns, so it can be stopped
  // before it has ticked at all.
  clock->StopAllCoroutines();
  tw.Frames(32, kFrame);
  EXPECT_EQ(clock->ticks, 0);

  clock->StartCoroutine(clock->Tick());
  tw.Frames(16, kFrame);
  EXPECT_EQ(clock->ticks, 1);
  o->SetActive(false);  // an inactive object runs no routines
  tw.Frames(64, kFrame);
  // Switching the object on again does not bring its routines back. The second that follows would
  // otherwise add four ticks.
  o->SetActive(true);
  tw.Frames(64, kFrame);
  EXPECT_EQ(clock->ticks, 1);

  // Two ways to end up with no routine: this one is started and then stopped by the deactivation,
  // the next is never taken on. Either one surviving would tick during the last 16 frames.
  clock->StartCoroutine(clock->Tick());
  o->SetActive(false);
  clock->StartCoroutine(clock->Tick());  // refused on an inactive object
  o->SetActive(true);
  tw.Frames(16, kFrame);
  EXPECT_EQ(clock->ticks, 1);
}

TEST_F(CoreTest, RoutineMayStopItselfOrHideItsObject) {
  GameObject* o = world().CreateObject("o");
  auto* probe = o->AddComponent<Probe>();
  int hideSteps = 0, stopSteps = 0;
  auto hides = [](GameObject* self, int* n) -> Routine {
    ++*n;
    co_await platform::WaitForNextFrame{};
    self->SetActive(false);  // stops this very routine; it runs on to its next wait, then ends
    ++*n;
    co_await platform::WaitForNextFrame{};
    ++*n;
  };
  auto stops = [](Probe* owner, int* n) -> Routine {
    ++*n;
    // This runs inside the first StartCoroutine call, before the routine has reached a wait. It
    // still goes on to the second count, then ends at its wait, which makes 2.
    owner->StopAllCoroutines();
    ++*n;
    co_await platform::WaitForNextFrame{};
    ++*n;
  };
  probe->StartCoroutine(stops(probe, &stopSteps));
  EXPECT_EQ(stopSteps, 2);
  // It has to start after the other routine, whose StopAllCoroutines would otherwise end this one
  // too, at a count of 1.
  probe->StartCoroutine(hides(o, &hideSteps));
  tw.Frames(4);
  EXPECT_EQ(hideSteps, 2);
  EXPECT_EQ(stopSteps, 2);
}

TEST_F(CoreTest, RoutineStartedByARoutineWaitsForTheNextFrame) {
  auto* probe = world().CreateObject("o")->AddComponent<Probe>();
  std::vector<std::string> steps;
  struct Spawn {
    static Routine Inner(std::vector<std::string>* out) {
      out->push_back("inner");
      co_await platform::WaitForNextFrame{};
      out->push_back("inner again");
    }
    static Routine Outer(Probe* owner, std::vector<std::string>* out) {
      co_await platform::WaitForNextFrame{};
      out->push_back("outer");
      // Inner runs to its first wait inside this call, so "inner" is noted before "outer after
      // start". It joins while the frame is still resuming routines, and must not be resumed in
      // that same pass.
      owner->StartCoroutine(Inner(out));
      out->push_back("outer after start");
    }
  };
  probe->StartCoroutine(Spawn::Outer(probe, &steps));
  world().Frame(0.01);
  EXPECT_THAT(steps, ElementsAre("outer", "inner", "outer after start"));
  world().Frame(0.01);
  EXPECT_THAT(steps, ElementsAre("outer", "inner", "outer after start", "inner again"));
}

}  // namespace
}  // namespace testing_support
