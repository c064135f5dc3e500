#pragma once

#include "platform/store/ProgressKeyMap.h"
#include "platform/store/ProgressStore.h"

namespace platform {

// A progress store that lives in memory only: for tests, and for play when no file store can be made.
class MemoryProgressStore final : public ProgressStore {
 public:
  // The value stored under `key`, or 0 if it was never written.
  int32_t GetInt(std::string_view key) override;
  // Stores `value` under `key` until this store is destroyed.
  void SetInt(std::string_view key, int32_t value) override;
  // True once `key` has been written.
  bool HasKey(std::string_view key) override;

 private:
  ProgressKeyMap values;
};

}  // namespace platform
