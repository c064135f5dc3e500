// The renderer's CPU work for the soldiers of combat level 10 with 13, 100 and 1,000 soldiers:
// finding the models, culling them against the camera, sampling and blending their clips, building
// their skinning palettes and queueing their draws (everything the skinned-model pass does before GL
// takes over). The scene is the game's own scene 4; the extra soldiers are copies of the game's enemy
// template spread over a grid in front of the player, all in view, walking animations running.
//
// The world's own frame (behaviour, physics) runs between iterations outside the timing, so the
// clocks move as in play. Reports the time per frame, the cost per soldier drawn and the heap
// allocations in steady frames (expected 0).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "game/GameTypes.h"
#include "game/play/UIController.h"
#include "platform/core/ContentLibrary.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/kits/EnemyAI.h"
#include "platform/kits/TouchControls.h"
#include "platform/log/Log.h"
#include "platform/presentation/Camera.h"
#include "platform/presentation/ModelQueue.h"
#include "platform/store/MemoryProgressStore.h"
#include "platform/store/PlayerPrefs.h"

#include "tests/support/AllocationCounter.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

void ModelRenderFrame(benchmark::State& state) {
  const int soldiers = static_cast<int>(state.range(0));
  platform::TypeRegistry& registry = platform::TypeRegistry::Global();
  game::RegisterGameTypes(registry);
  registry.ResetAllStatics();
  std::vector<std::string> errors;
  auto content = platform::ContentLibrary::Load(ARMY_CONTENT_DIR, errors);
  if (!content || !errors.empty()) {
    state.SkipWithError("content does not load");
    return;
  }
  platform::MemoryProgressStore store;
  platform::PlayerPrefs::SetStore(&store);
  store.SetInt("Mode", 2);
  store.SetInt("CCurrentLevel", 10);
  platform::Screen::SetSize(1920, 1080);
  platform::Random::InitState(1);
  platform::Log::SetRecording(false);
  {
    platform::World world(registry);
    world.MakeCurrent();
    world.SetContent(content.get());
    world.AddFrameHook([](double) { platform::TouchControls::BeginFrame(); });
    world.LoadSceneNow(4);
    world.Frame(kFrame);
    // Level 10's own enemies stay; the rest stand in rows from 15 m ahead, inside the view.
    const int extra = soldiers - static_cast<int>(world.CountWithTag("Enemy"));
    for (int i = 0; i < extra; ++i) {
      const float x = static_cast<float>((i % 25) - 12) * 2.5f;
      const float z = 15.0f + static_cast<float>(i / 25) * 2.5f;
      world.Instantiate("enemy_rifleman", {x, 0.0f, z}, platform::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    std::vector<platform::Component*> ais;
    world.FindObjectsOfType(platform::TypeOf<platform::EnemyAI>(), ais);
    for (platform::Component* c : ais) static_cast<platform::EnemyAI*>(c)->noticeRange = 0.0f;
    if (game::UIController* ui = game::UIController::instance.Get()) ui->minMax = 100000.0f;
    for (int i = 0; i < 120; ++i) world.Frame(kFrame);

    // The camera as the scene renderer takes it: the game's left-handed world mirrored in Z.
    const glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    platform::ModelQueueScratch scratch;
    platform::ModelDrawList list;
    auto queue = [&]() {
      platform::Camera* cam = platform::Camera::main();
      const glm::mat4 view = flip * cam->ViewMatrix() * flip;
      const glm::mat4 projection = glm::perspectiveRH_NO(glm::radians(cam->fieldOfView), 1920.0f / 1080.0f,
                                                         cam->nearClipPlane, cam->farClipPlane);
      list.Clear();
      platform::QueueVisibleModels(world, flip, platform::Frustum::FromMatrix(projection * view), scratch, list);
    };
    for (int i = 0; i < 30; ++i) queue();  // lists grown to their size

    std::size_t worst = 0;
    std::size_t drawn = 0;
    for (auto _ : state) {
      state.PauseTiming();
      world.Frame(kFrame);
      state.ResumeTiming();
      testing_support::AllocationScope allocations;
      queue();
      worst = std::max(worst, allocations.Count());
      drawn = list.Draws().size();
    }
    state.counters["soldiers"] = static_cast<double>(world.CountWithTag("Enemy")) + 1.0;
    state.counters["drawn"] = static_cast<double>(drawn);
    state.counters["per_drawn"] = benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(drawn),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(worst);
  }
  platform::PlayerPrefs::SetStore(nullptr);
}

BENCHMARK(ModelRenderFrame)->Arg(13)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
