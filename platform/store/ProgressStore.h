#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// Persistent integers under string keys (unlocked levels, best times, settings); a key never written
// reads 0. Any byte string is a valid key.
class ProgressStore {
 public:
  virtual ~ProgressStore() = default;
  // The value stored under `key`, or 0 if it was never written.
  virtual int32_t GetInt(std::string_view key) = 0;
  // Stores `value` under `key`; durable when it returns (for stores that persist at all).
  virtual void SetInt(std::string_view key, int32_t value) = 0;
  // True once `key` has been written.
  virtual bool HasKey(std::string_view key) = 0;
};

}  // namespace platform
