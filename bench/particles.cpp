// The particle system's CPU work per frame: emitting a combat's worth of effects, moving every
// particle on, and culling and packing the visible ones for the GPU.
#include <array>

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/ParticleSystem.h"

namespace {

using platform::ParticleInstance;
using platform::ParticleSystem;

std::array<glm::vec4, 6> View() {
  const glm::mat4 view = glm::lookAt(glm::vec3(0, 3, 10), glm::vec3(0), glm::vec3(0, 1, 0));
  return platform::FrustumPlanes(glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 500.0f) * view);
}

// `shooters` soldiers firing every fourth frame (a flash, a tracer and a casing each, and an
// impact where the shot lands), a blast every second: steady state after a warm-up.
void BM_ParticleFrame(benchmark::State& state) {
  static ParticleSystem p;
  static std::array<ParticleInstance, ParticleSystem::kCapacity> out{};
  p.Clear();
  const auto frustum = View();
  const int shooters = static_cast<int>(state.range(0));
  int frame = 0;
  auto step = [&]() {
    for (int s = 0; s < shooters; ++s) {
      if ((frame + s) % 4 != 0) continue;
      const glm::vec3 at(static_cast<float>(s % 20) - 10.0f, 1.4f, -static_cast<float>(s / 20) * 3.0f);
      p.MuzzleFlash(at, {0, 0, 1});
      p.Tracer(at, {0, 0, 60});
      p.Casing(at, {1, 0, 0});
      p.Impact(at + glm::vec3(0, 0, 12), {0, 0, -1}, s % 3 == 0);
    }
    if (frame % 60 == 0) p.Explosion({0, 0, -8}, 5.0f);
    p.Update(1.0f / 60.0f);
    ++frame;
    return p.Collect(frustum, out.data(), out.size());
  };
  for (int i = 0; i < 120; ++i) step();
  std::size_t drawn = 0;
  for (auto _ : state) {
    drawn = step();
    benchmark::DoNotOptimize(drawn);
  }
  state.counters["alive"] = static_cast<double>(p.Alive());
  state.counters["drawn"] = static_cast<double>(drawn);
}
BENCHMARK(BM_ParticleFrame)->Arg(13)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
