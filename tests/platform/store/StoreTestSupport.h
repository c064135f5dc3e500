#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "platform/log/Log.h"

namespace platform::testing_store {

namespace fs = std::filesystem;

struct KeyValue {
  std::string key;
  int32_t value;
};

// Keys and values that trip careless code: SQL text, quotes, NUL bytes, extremes.
inline std::vector<KeyValue> AwkwardPairs() {
  using Limits = std::numeric_limits<int32_t>;
  return {
      {"level_1_best", 4711},
      {"negative", -1},
      {"lowest", Limits::min()},
      {"highest", Limits::max()},
      {"zero written", 0},
      {"x'); DROP TABLE prefs; --", 13},
      {"\"double\" and 'single' quotes", 14},
      {"percent % and ?1 and :name and @p", 15},
      {std::string("nul\0inside", 10), 16},
      {"", 17},
      {"unicode \xc3\xa9\xe2\x82\xac", 18},
      {std::string(5000, 'k'), 19},
  };
}

inline std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
  fs::path result = file;
  result += suffix;
  return result;
}

// The warnings logged since the last ClearRecorded.
inline std::vector<std::string> Warnings() {
  std::vector<std::string> warnings;
  for (const LogEntry& entry : Log::Recorded()) {
    if (entry.level == LogLevel::Warning) warnings.push_back(entry.text);
  }
  return warnings;
}

// A fresh folder per test, removed afterwards, and a clean log record.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::UseNoOutput();
    Log::SetRecording(true);
    Log::ClearRecorded();
    // Parameterized test names hold a '/': keep the folder one level deep so TearDown removes it all.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    folder = fs::temp_directory_path() / ("army-store-test-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    file = folder / "progress.db";
  }
  void TearDown() override {
    Log::ClearRecorded();
    fs::remove_all(folder);
  }

  fs::path folder;
  fs::path file;
};

}  // namespace platform::testing_store
