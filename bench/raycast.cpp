// Ray casts through PhysicsWorld::Raycast against the same casts made on the Bullet world directly
// (btCollisionWorld::rayTest with ClosestRayResultCallback), on a course of 1,000 static boxes.
// Each benchmark iteration is the full set of 100,000 rays; the ratio of the two is printed at the end.
// Steadiest figures on a shared machine: raycast --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace {

using platform::PhysicsWorld;

constexpr int kBoxes = 1000;
constexpr int kRays = 100000;

struct Ray {
  glm::vec3 origin;
  glm::vec3 direction;  // unit, up to rounding
  float length;
  btVector3 from;
  btVector3 to;  // the end PhysicsWorld::Raycast computes (Bullet's ray test can flip on a last-bit change)
};

struct Course {
  PhysicsWorld world;
  std::vector<Ray> rays;
};

unsigned seed = 2024;
float Next() {
  seed = seed * 1664525u + 1013904223u;
  return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
}

void AddRay(Course& c, glm::vec3 origin, glm::vec3 direction, float length) {
  const glm::vec3 end = origin + direction * (length / glm::length(direction));
  c.rays.push_back({origin, direction, length, btVector3(origin.x, origin.y, origin.z), btVector3(end.x, end.y, end.z)});
}

// Boxes scattered over 200 m x 200 m like a level's walls and crates; rays as the game casts them:
// line-of-sight rays at chest height, short downward ground probes, and a few long diagonals.
void Build(Course& c) {
  platform::ColliderDesc ground;
  ground.shape.size = {200, 1, 200};
  ground.position = {0, -0.5f, 0};
  c.world.AddCollider(ground);
  for (int i = 1; i < kBoxes; ++i) {
    platform::ColliderDesc d;
    d.shape.size = {0.5f + Next() * 4, 0.5f + Next() * 4, 0.5f + Next() * 4};
    d.position = {Next() * 200 - 100, d.shape.size.y * 0.5f, Next() * 200 - 100};
    d.rotation = glm::angleAxis(Next() * 6.283f, glm::vec3{0, 1, 0});
    d.layer = i % 4;
    c.world.AddCollider(d);
  }
  c.world.Step(1.0f / 60.0f);
  c.rays.reserve(kRays);
  for (int i = 0; i < kRays; ++i) {
    const glm::vec3 origin{Next() * 180 - 90, 1.2f, Next() * 180 - 90};
    switch (i % 10) {
      case 0:
        AddRay(c, origin + glm::vec3{0, 1, 0}, {0, -1, 0}, 20.0f);
        break;
      case 1: {
        const glm::vec3 d = glm::normalize(glm::vec3{Next() - 0.5f, -0.2f, Next() - 0.5f});
        AddRay(c, origin + glm::vec3{0, 20, 0}, d, 200.0f);
        break;
      }
      default: {
        const float a = Next() * 6.283f;
        AddRay(c, origin, {std::cos(a), 0, std::sin(a)}, 30.0f);
        break;
      }
    }
  }
}

Course& TheCourse() {
  static Course course;
  static const bool built = (Build(course), true);
  (void)built;
  return course;
}

void BM_PhysicsWorldRaycast(benchmark::State& state) {
  Course& c = TheCourse();
  std::int64_t hits = 0;
  for (auto _ : state) {
    for (const Ray& r : c.rays) {
      const auto hit = c.world.Raycast(r.origin, r.direction, r.length);
      hits += hit.has_value() ? 1 : 0;
      benchmark::DoNotOptimize(hit);
    }
  }
  state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * kRays);
}

void BM_BulletRayTest(benchmark::State& state) {
  Course& c = TheCourse();
  btDiscreteDynamicsWorld& bullet = c.world.Bullet();
  std::int64_t hits = 0;
  for (auto _ : state) {
    for (const Ray& r : c.rays) {
      btCollisionWorld::ClosestRayResultCallback callback(r.from, r.to);
      bullet.rayTest(r.from, r.to, callback);
      hits += callback.hasHit() ? 1 : 0;
      benchmark::DoNotOptimize(callback.m_hitPointWorld);
    }
  }
  state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * kRays);
}

BENCHMARK(BM_PhysicsWorldRaycast)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BulletRayTest)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Keeps every repetition's time per iteration of each benchmark to print the ratio of the two.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration) times[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, std::vector<double>> times;
};

double Fastest(std::vector<double> v) { return *std::min_element(v.begin(), v.end()); }
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 == 1 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
}

// Both paths must agree ray for ray before their speed means anything.
int CountDisagreements() {
  Course& c = TheCourse();
  int bad = 0;
  for (const Ray& r : c.rays) {
    const auto mine = c.world.Raycast(r.origin, r.direction, r.length);
    btCollisionWorld::ClosestRayResultCallback callback(r.from, r.to);
    c.world.Bullet().rayTest(r.from, r.to, callback);
    if (mine.has_value() != callback.hasHit()) {
      ++bad;
    } else if (mine && mine->collider != static_cast<platform::ColliderId>(callback.m_collisionObject->getUserIndex())) {
      ++bad;
    }
  }
  return bad;
}

// The two paths taken in turn over the same chunks of rays (ABBA), so that a busy machine slows both
// alike; the ratio of the summed times is steadier than one of separate runs.
double PairedRatio(int rounds) {
  Course& c = TheCourse();
  btDiscreteDynamicsWorld& bullet = c.world.Bullet();
  using Clock = std::chrono::steady_clock;
  constexpr std::size_t kChunk = 1000;
  Clock::duration mine{};
  Clock::duration direct{};
  auto castMine = [&](std::size_t begin, std::size_t end) {
    const auto t = Clock::now();
    for (std::size_t i = begin; i < end; ++i) {
      const Ray& r = c.rays[i];
      benchmark::DoNotOptimize(c.world.Raycast(r.origin, r.direction, r.length));
    }
    mine += Clock::now() - t;
  };
  auto castDirect = [&](std::size_t begin, std::size_t end) {
    const auto t = Clock::now();
    for (std::size_t i = begin; i < end; ++i) {
      const Ray& r = c.rays[i];
      btCollisionWorld::ClosestRayResultCallback callback(r.from, r.to);
      bullet.rayTest(r.from, r.to, callback);
      benchmark::DoNotOptimize(callback.m_hitPointWorld);
    }
    direct += Clock::now() - t;
  };
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t begin = 0; begin < c.rays.size(); begin += kChunk) {
      const std::size_t end = std::min(begin + kChunk, c.rays.size());
      if ((begin / kChunk + static_cast<std::size_t>(round)) % 2 == 0) {
        castMine(begin, end);
        castDirect(begin, end);
      } else {
        castDirect(begin, end);
        castMine(begin, end);
      }
    }
  }
  return std::chrono::duration<double>(mine).count() / std::chrono::duration<double>(direct).count();
}

}  // namespace

// PhysicsWorld::Raycast may cost at most this many times Bullet's own ray test.
constexpr double kGoal = 1.1;

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::printf("%d static boxes, %d rays per iteration; disagreements between the two paths: %d\n", kBoxes, kRays,
              CountDisagreements());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const auto mine = reporter.times.find("BM_PhysicsWorldRaycast");
  const auto bullet = reporter.times.find("BM_BulletRayTest");
  if (mine != reporter.times.end() && bullet != reporter.times.end()) {
    const double fastest = Fastest(mine->second) / Fastest(bullet->second);
    const double median = Median(mine->second) / Median(bullet->second);
    std::printf("PhysicsWorld::Raycast / btCollisionWorld::rayTest: %.3fx fastest, %.3fx median of %zu runs\n", fastest,
                median, mine->second.size());
  }
  const double paired = PairedRatio(10);
  std::printf("PhysicsWorld::Raycast / btCollisionWorld::rayTest, taken in turn over 10 x %d rays: %.3fx "
              "(goal: within %.1fx) %s\n",
              kRays, paired, kGoal, paired <= kGoal ? "ok" : "OVER");
  return 0;
}
