// One frame of combat level 10 with 10, 100 and 1,000 enemies: enemy behaviour, the player's input and
// weapon (lock-on searching every frame and drawing its markers), the enemy overlay (a bar or an arrow
// per enemy), the level clock and the camera. The scene is the game's own scene 4; the extra enemies are
// copies of the game's enemy template. Idle runs (fighting:0) spread them over a grid in front of the
// player, out of reach, and keep them from noticing anyone; fighting runs (fighting:1) put them on rings
// around the player, where they notice it, take cover and shoot, and the player cannot die. The level's
// time limit is moved out of reach.
//
// Global operator new is replaced to count heap allocations in steady frames: allocs_per_frame is the
// worst frame, allocs_mean the mean. Each run reports the time per frame and the cost per enemy.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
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
    const int extra = enemies - static_cast<int>(world.CountWithTag("Enemy"));
    for (int i = 0; i < extra; ++i) {
      platform::Vec3 place;
      if (fighting) {
        // On rings 12 to 26 m around the player, inside the range at which they notice and shoot.
        const float angle = static_cast<float>(i) * 2.39996f;
        const float radius = 12.0f + static_cast<float>(i % 8) * 2.0f;
        place = at + platform::Vec3{std::cos(angle) * radius, 0.0f, std::sin(angle) * radius};
      } else {
        // The level's own enemies stay; the rest stand on a grid 40 m and more ahead, half of them
        // beside the view, so that both bars and arrows are in use.
        place = {static_cast<float>((i % 40) - 20) * 6.0f, 0.0f, 80.0f + static_cast<float>(i / 40) * 6.0f};
      }
      world.Instantiate("enemy_rifleman", place, platform::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    std::vector<platform::Component*> ais;
    world.FindObjectsOfType(platform::TypeOf<platform::EnemyAI>(), ais);
    if (fighting) {
      // They notice the player and shoot at it; the player lives through the whole run, so that every
      // frame measured is one of a fight.
      if (player != nullptr)
        if (auto* health = player->GetComponent<platform::CharacterHealth>()) health->maxHealth = health->health = 1e30f;
    } else {
      for (platform::Component* c : ais) static_cast<platform::EnemyAI*>(c)->noticeRange = 0.0f;
    }
    // The level clock keeps counting and printing, but a long run must not reach the level's time limit:
    // the failure it triggers (panel, analytics, ads) is the end of the level, not a steady frame.
    if (game::UIController* ui = game::UIController::instance.Get()) ui->minMax = 100000.0f;
    for (int i = 0; i < 300; ++i) world.Frame(kFrame);  // warm-up: camera settled, markers made, lists grown

    std::size_t worst = 0;
    std::size_t total = 0;
    for (auto _ : state) {
      testing_support::AllocationScope allocations;
      world.Frame(kFrame);
      const std::size_t made = allocations.Count();
      worst = std::max(worst, made);
      total += made;
    }
    // Level 10 brings 13 enemies of its own, so the smallest run has more than it asked for.
    const auto present = static_cast<double>(world.CountWithTag("Enemy"));
    state.counters["enemies"] = present;
    state.counters["per_enemy"] = benchmark::Counter(static_cast<double>(state.iterations()) * present,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(worst);
    // Fighting enemies make a muzzle flash per shot (an object copied from its template).
    state.counters["allocs_mean"] = static_cast<double>(total) / static_cast<double>(state.iterations());
  }
}

// Enemies standing idle, then enemies that notice the player and fight.
BENCHMARK(CombatFrame)
    ->ArgNames({"enemies", "fighting"})
    ->ArgsProduct({{10, 100, 1000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
