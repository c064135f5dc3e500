#pragma once
#include <cstdint>
#include <string_view>

namespace platform {

class ProgressStore;

/// The game's access to the progress store of this run (set by the app or a test).
class PlayerPrefs {
 public:
  static void SetStore(ProgressStore* store);
  static ProgressStore* Store();
  /// The integer under `key`; 0 when never written (or when no store is set).
  static std::int32_t GetInt(std::string_view key);
  /// Writes `value` under `key`; durable when it returns.
  static void SetInt(std::string_view key, std::int32_t value);
  static bool HasKey(std::string_view key);
};

}  // namespace platform
