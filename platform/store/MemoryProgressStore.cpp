/*
 * Keeps values in a hash map searched by string_view, so reading an unknown key yields 0 without
 * inserting it.
 */
#include "platform/store/MemoryProgressStore.h"

#include <string>

namespace platform {

int32_t MemoryProgressStore::GetInt(std::string_view key) {
  auto it = values.find(key);
  return it == values.end() ? 0 : it->second;
}

void MemoryProgressStore::SetInt(std::string_view key, int32_t value) {
  auto it = values.find(key);
  if (it != values.end()) {
    it->second = value;
  } else {
    // Only a key's first write builds a std::string.
    values.emplace(std::string(key), value);
  }
}

bool MemoryProgressStore::HasKey(std::string_view key) { return values.find(key) != values.end(); }

}  // namespace platform
