// The engine's per-frame dispatch against the floor: a hand-written loop over the same components.
//
// 10,000 objects each carry one component with a small Update. The engine runs World::Frame (every
// phase of the frame, with only the Update list populated); the hand loop is what a programmer would
// write without an engine: a std::vector<T*> over the very same component objects, calling Update()
// directly (the compiler sees and may inline the call). Two Updates: one reads Time::deltaTime() as game
// code does, one adds a member step (the cheapest possible body, so the dispatch cost shows most).
//
// Global operator new is replaced here to count heap allocations in steady frames (must be 0).
// At the end the program prints the ratio engine frame / hand loop twice: from the fastest separate run
// of each, and from the two timed in turns on one scene (steadier on a busy machine); and the most
// allocations per engine frame seen in any run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

#include "tests/support/AllocationCounter.h"

namespace {

using platform::Component;
using platform::World;

constexpr int kComponents = 10000;

/// Turns by its speed each frame, scaled by the frame time, as game code is written.
class Spinner : public Component {
 public:
  float angle = 0.0f;
  float speed = 90.0f;
  void Update() { angle += speed * platform::Time::deltaTime(); }
};

/// Adds a fixed step each frame: the least work an Update can do.
class Stepper : public Component {
 public:
  float value = 0.0f;
  float step = 0.5f;
  void Update() { value += step; }
};

/// No callbacks at all.
class Inert : public Component {
 public:
  float value = 0.0f;
};

struct Figures {
  double engineNs = 0.0;
  double handNs = 0.0;
  double allocsPerFrame = 0.0;
};
Figures gSpinner, gStepper, gSpinnerPaired, gStepperPaired;

/// A world of `count` objects with a T each, past its first frames.
template <class T>
struct Scene {
  std::unique_ptr<World> world = std::make_unique<World>(platform::TypeRegistry::Global());
  std::vector<T*> components;
  explicit Scene(int count) {
    world->MakeCurrent();
    components.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) components.push_back(world->CreateObject("o")->AddComponent<T>());
    for (int i = 0; i < 4; ++i) world->Frame(1.0 / 60);  // Start, then steady
  }
};

// The fastest run of a benchmark: other work on the machine only ever makes a run slower.
void KeepFastest(double& figure, std::chrono::steady_clock::time_point start, benchmark::State& state) {
  const auto elapsed = std::chrono::steady_clock::now() - start;
  const double ns = std::chrono::duration<double, std::nano>(elapsed).count() / static_cast<double>(state.iterations());
  if (figure <= 0.0 || ns < figure) figure = ns;
}

template <class T>
void EngineFrame(benchmark::State& state, Figures& figures) {
  Scene<T> scene(kComponents);
  testing_support::AllocationScope allocations;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    scene.world->Frame(1.0 / 60);
    benchmark::ClobberMemory();
  }
  KeepFastest(figures.engineNs, start, state);
  const double allocs = static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
  figures.allocsPerFrame = std::max(figures.allocsPerFrame, allocs);
  state.counters["allocs_per_frame"] = allocs;
}

template <class T>
void HandLoop(benchmark::State& state, Figures& figures) {
  Scene<T> scene(kComponents);
  // Game time moves on as in the engine's frames, so Time::deltaTime() reads the same value.
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (T* c : scene.components) c->Update();
    benchmark::ClobberMemory();
  }
  KeepFastest(figures.handNs, start, state);
}

// Engine frame and hand loop in turns on one scene, each timed on its own, so that load from other work
// on the machine falls on both alike; the ratio printed at the end comes from these pairs.
template <class T>
void Paired(benchmark::State& state, Figures& figures) {
  Scene<T> scene(kComponents);
  using Clock = std::chrono::steady_clock;
  Clock::duration engine{}, hand{};
  std::size_t allocations = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    {
      testing_support::AllocationScope scope;
      scene.world->Frame(1.0 / 60);
      allocations += scope.Count();
    }
    benchmark::ClobberMemory();
    const auto t1 = Clock::now();
    for (T* c : scene.components) c->Update();
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    engine += t1 - t0;
    hand += t2 - t1;
  }
  const double n = static_cast<double>(state.iterations());
  figures.engineNs = std::chrono::duration<double, std::nano>(engine).count() / n;
  figures.handNs = std::chrono::duration<double, std::nano>(hand).count() / n;
  figures.allocsPerFrame = std::max(figures.allocsPerFrame, static_cast<double>(allocations) / n);
  state.counters["engine_us"] = figures.engineNs / 1000.0;
  state.counters["hand_us"] = figures.handNs / 1000.0;
  state.counters["ratio"] = figures.engineNs / figures.handNs;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
}

void BM_EngineFrame_TimeScaledUpdate(benchmark::State& state) { EngineFrame<Spinner>(state, gSpinner); }
void BM_HandLoop_TimeScaledUpdate(benchmark::State& state) { HandLoop<Spinner>(state, gSpinner); }
void BM_EngineFrame_MemberStepUpdate(benchmark::State& state) { EngineFrame<Stepper>(state, gStepper); }
void BM_HandLoop_MemberStepUpdate(benchmark::State& state) { HandLoop<Stepper>(state, gStepper); }
void BM_Paired_TimeScaledUpdate(benchmark::State& state) { Paired<Spinner>(state, gSpinnerPaired); }
void BM_Paired_MemberStepUpdate(benchmark::State& state) { Paired<Stepper>(state, gStepperPaired); }

// A frame's cost must not grow with objects that have nothing to do.
void BM_EngineFrame_IdleObjects(benchmark::State& state) {
  Scene<Inert> scene(static_cast<int>(state.range(0)));
  for (auto _ : state) scene.world->Frame(1.0 / 60);
}

const bool kRegistered = [] {
  auto& registry = platform::TypeRegistry::Global();
  registry.Register<Spinner>("Spinner");
  registry.Register<Stepper>("Stepper");
  registry.Register<Inert>("Inert");
  return true;
}();

BENCHMARK(BM_EngineFrame_TimeScaledUpdate);
BENCHMARK(BM_HandLoop_TimeScaledUpdate);
BENCHMARK(BM_EngineFrame_MemberStepUpdate);
BENCHMARK(BM_HandLoop_MemberStepUpdate);
BENCHMARK(BM_Paired_TimeScaledUpdate)->MinTime(1.0);
BENCHMARK(BM_Paired_MemberStepUpdate)->MinTime(1.0);
BENCHMARK(BM_EngineFrame_IdleObjects)->Arg(0)->Arg(10000)->Arg(100000);

// The engine's frame may cost at most this many times a hand-written loop over the same components.
constexpr double kGoal = 1.2;

void PrintRatio(const char* name, const Figures& f) {
  if (f.engineNs <= 0.0 || f.handNs <= 0.0) return;  // filtered out
  const double ratio = f.engineNs / f.handNs;
  std::printf("%-34s engine frame %7.1f us, hand loop %7.1f us, ratio %.2f (goal <= %.1f: %s), allocations per frame %.3f\n",
              name, f.engineNs / 1000.0, f.handNs / 1000.0, ratio, kGoal, ratio <= kGoal ? "ok" : "OVER", f.allocsPerFrame);
}

}  // namespace

int main(int argc, char** argv) {
  if (!kRegistered) return 1;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\n%d components, one Update each; separate runs, fastest of each:\n", kComponents);
  PrintRatio("Update reading Time::deltaTime():", gSpinner);
  PrintRatio("Update adding a member step:", gStepper);
  std::printf("in turns on one scene (the steadier figure under load):\n");
  PrintRatio("Update reading Time::deltaTime():", gSpinnerPaired);
  PrintRatio("Update adding a member step:", gStepperPaired);
  return 0;
}
