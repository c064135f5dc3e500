// Latency of the progress store: a durable SetInt (one WAL commit with synchronous=FULL) and GetInt
// from the cache and through to SQLite. Set ARMY_BENCH_DIR to measure on a particular disk (default:
// the system temp folder); tmpfs makes the sync free and the figures meaningless.
#include "platform/store/SqliteProgressStore.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::SqliteProgressStore;

constexpr int kKeys = 64;

fs::path BenchFolder() {
  const char* chosen = std::getenv("ARMY_BENCH_DIR");
  const fs::path base = chosen && *chosen ? fs::path(chosen) : fs::temp_directory_path();
  return base / ("army-store-bench-" + std::to_string(getpid()));
}

std::vector<std::string> Keys(const char* prefix) {
  std::vector<std::string> keys;
  for (int i = 0; i < kKeys; ++i) keys.push_back(std::string(prefix) + std::to_string(i));
  return keys;
}

// A store of its own per run, with the written keys already present.
struct BenchStore {
  fs::path folder = BenchFolder();
  std::unique_ptr<SqliteProgressStore> store;
  std::vector<std::string> keys = Keys("level_best_");

  explicit BenchStore(benchmark::State& state) {
    fs::remove_all(folder);
    std::string error;
    store = SqliteProgressStore::Open(folder / "progress.db", &error);
    if (!store) {
      state.SkipWithError(error.c_str());
      return;
    }
    for (const std::string& key : keys) store->SetInt(key, 1);
  }
  ~BenchStore() {
    store.reset();
    fs::remove_all(folder);
  }
};

double PercentileMicros(std::vector<double>& samples, double fraction) {
  if (samples.empty()) return 0.0;
  const size_t index = std::min(samples.size() - 1, static_cast<size_t>(fraction * static_cast<double>(samples.size())));
  std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(index), samples.end());
  return samples[index];
}

void BM_SetInt(benchmark::State& state) {
  BenchStore bench(state);
  if (!bench.store) return;
  std::vector<double> micros;
  micros.reserve(100000);
  int32_t value = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    bench.store->SetInt(bench.keys[static_cast<size_t>(value) % kKeys], value);
    const auto end = std::chrono::steady_clock::now();
    micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    ++value;
  }
  // Per-call figures: the benchmark's own time is a mean, and fsync latency has a long tail.
  state.counters["p50_us"] = PercentileMicros(micros, 0.50);
  state.counters["p90_us"] = PercentileMicros(micros, 0.90);
  state.counters["p99_us"] = PercentileMicros(micros, 0.99);
}
BENCHMARK(BM_SetInt)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_GetIntCached(benchmark::State& state) {
  BenchStore bench(state);
  if (!bench.store) return;
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(bench.store->GetInt(bench.keys[i++ % kKeys]));
  }
}
BENCHMARK(BM_GetIntCached)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_GetIntNeverWritten(benchmark::State& state) {
  BenchStore bench(state);
  if (!bench.store) return;
  const std::vector<std::string> absent = Keys("never_written_");
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(bench.store->GetInt(absent[i++ % kKeys]));
  }
}
BENCHMARK(BM_GetIntNeverWritten)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
