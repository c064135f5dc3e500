// One frame of combat level 10 with 10, 100 and 1,000 enemies: enemy behaviour, the player's input and
// weapon (lock-on searching every frame and drawing its markers), the enemy overlay (a bar or an arrow
// per enemy), the level clock and the camera. The scene is the game's own scene 4; the extra enemies are
// copies of the game's enemy template. Idle runs (fighting:0) spread them over a grid in front of the
// player, out of reach, and keep them from noticing anyone or going after the player; fighting runs
// (fighting:1) put them (the level's own enemies too) on rings around the player, where they notice it,
// take cover, shoot and move up.
// The player cannot die and the level's time limit is moved out of reach.
//
// Heap allocations are counted in steady frames: allocs_per_frame is the worst frame, allocs_mean the
// mean. Each run reports the time per frame and the cost per enemy; the goals checked are printed last.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "game/runtime/GameRuntime.h"
#include "platform/store/ProgressStore.h"
#include "game/play/UIController.h"
#include "platform/core/ContentLibrary.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/kits/CharacterHealth.h"
#include "platform/kits/EnemyAI.h"
#include "platform/kits/TouchControls.h"
#include "platform/log/Log.h"
#include "platform/store/MemoryProgressStore.h"
#include "platform/store/PlayerPrefs.h"

#include "tests/support/AllocationCounter.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
// Linear in enemies: the cost per enemy with 1,000 of them within this factor of the cost with 100.
constexpr double kLinearGoal = 1.5;

struct Figures {
  std::size_t worstAllocations = 0;
  double perEnemyUs = 0.0;
};
std::map<std::pair<int, int>, Figures> gFigures;  // by (enemies asked for, fighting)

void CombatFrame(benchmark::State& state) {
  const int enemies = static_cast<int>(state.range(0));
  platform::Log::SetRecording(false);
  {
    // The game's runtime as the headless runner starts it, with progress in memory and, as before,
    // no physics system and no audio device: the frame of the game's own components is measured.
    game::RuntimeOptions options;
    options.memoryStore = true;
    options.headless = true;
    options.physics = false;
    options.audio = game::RuntimeOptions::Audio::None;
    game::GameRuntime runtime(options);
    std::vector<std::string> errors;
    if (!runtime.Start(errors)) {
      state.SkipWithError("content does not load");
      return;
    }
    runtime.store().SetInt("Mode", 2);
    runtime.store().SetInt("CCurrentLevel", 10);
    platform::World& world = runtime.world();
    world.LoadSceneNow(4);
    world.Frame(kFrame);
    const bool fighting = state.range(1) != 0;
    platform::GameObject* player = world.FindWithTag("Player");
    const platform::Vec3 at = player != nullptr ? player->transform().Position() : platform::Vec3{0.0f};
    // On rings 12 to 26 m around the player, inside the range at which they notice and shoot.
    const auto ring = [at](int i) {
      const float angle = static_cast<float>(i) * 2.39996f;
      const float radius = 12.0f + static_cast<float>(i % 8) * 2.0f;
      return at + platform::Vec3{std::cos(angle) * radius, 0.0f, std::sin(angle) * radius};
    };
    const int extra = enemies - static_cast<int>(world.CountWithTag("Enemy"));
    for (int i = 0; i < extra; ++i) {
      platform::Vec3 place;
      if (fighting) {
        place = ring(i);
      } else {
        // The level's own enemies stay; the rest stand on a grid 40 m and more ahead, half of them
        // beside the view, so that both bars and arrows are in use.
        place = {static_cast<float>((i % 40) - 20) * 6.0f, 0.0f, 80.0f + static_cast<float>(i / 40) * 6.0f};
      }
      world.Instantiate("enemy_rifleman", place, platform::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    std::vector<platform::Component*> ais;
    world.FindObjectsOfType(platform::TypeOf<platform::EnemyAI>(), ais);
    // The player lives through the whole run, so that every frame measured is one of the same level.
    if (player != nullptr)
      if (auto* health = player->GetComponent<platform::CharacterHealth>()) health->maxHealth = health->health = 1e30f;
    if (fighting) {
      // The level's own enemies too, so that the smallest run is a fight from its first frames.
      for (std::size_t i = 0; i < ais.size(); ++i) ais[i]->transform().SetPosition(ring(static_cast<int>(i)));
    } else {
      // Idle: they neither notice the player nor, after a while, go looking for it.
      for (platform::Component* c : ais) {
        static_cast<platform::EnemyAI*>(c)->noticeRange = 0.0f;
        static_cast<platform::EnemyAI*>(c)->advanceAfter = 0.0f;
      }
    }
    // The level clock keeps counting and printing, but a long run must not reach the level's time limit:
    // the failure it triggers (panel, analytics, ads) is the end of the level, not a steady frame.
    if (game::UIController* ui = game::UIController::instance.Get()) ui->minMax = 100000.0f;
    // Warm-up: camera settled, markers made, lists grown, and (after the 8 s the level's own enemies
    // wait before going after the player) every kind of shot fired once.
    for (int i = 0; i < 720; ++i) world.Frame(kFrame);

    std::size_t worst = 0;
    std::size_t total = 0;
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
      testing_support::AllocationScope allocations;
      world.Frame(kFrame);
      const std::size_t made = allocations.Count();
      worst = std::max(worst, made);
      total += made;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Level 10 brings 13 enemies of its own, so the smallest run has more than it asked for.
    const auto present = static_cast<double>(world.CountWithTag("Enemy"));
    state.counters["enemies"] = present;
    state.counters["per_enemy"] = benchmark::Counter(static_cast<double>(state.iterations()) * present,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(worst);
    // Fighting enemies make a muzzle flash per shot (a copy of its template, taken from its pool).
    state.counters["allocs_mean"] = static_cast<double>(total) / static_cast<double>(state.iterations());
    Figures& f = gFigures[{enemies, fighting ? 1 : 0}];
    f.worstAllocations = worst;
    f.perEnemyUs = state.iterations() > 0 && present > 0.0
                       ? 1e6 * seconds / (static_cast<double>(state.iterations()) * present)
                       : 0.0;
  }
}

// Enemies standing idle, then enemies that notice the player and fight.
BENCHMARK(CombatFrame)
    ->ArgNames({"enemies", "fighting"})
    ->ArgsProduct({{10, 100, 1000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

const char* Held(bool held) { return held ? "held" : "not held"; }

void PrintGoals() {
  for (int fighting = 0; fighting < 2; ++fighting) {
    const char* what = fighting ? "fighting" : "idle";
    bool ran = false;
    std::size_t worst = 0;
    for (const auto& [key, f] : gFigures)
      if (key.second == fighting) {
        ran = true;
        worst = std::max(worst, f.worstAllocations);
      }
    if (!ran) continue;
    std::printf("goal: 0 allocations per steady frame %s: %s (worst frame %zu)\n", what, Held(worst == 0), worst);
    const auto few = gFigures.find({100, fighting});
    const auto many = gFigures.find({1000, fighting});
    if (few != gFigures.end() && many != gFigures.end() && few->second.perEnemyUs > 0.0) {
      const double ratio = many->second.perEnemyUs / few->second.perEnemyUs;
      std::printf("goal: linear in enemies %s (per enemy at 1,000 within %.1fx of 100): %s (%.2f us, %.2f us, %.2fx)\n",
                  what, kLinearGoal, Held(ratio <= kLinearGoal), few->second.perEnemyUs, many->second.perEnemyUs, ratio);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\n");
  PrintGoals();
  return 0;
}
