#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

// Hashes std::string and std::string_view alike, so lookups by string_view allocate nothing.
struct ProgressKeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

// Key to value, looked up by string_view without building a std::string.
using ProgressKeyMap = std::unordered_map<std::string, int32_t, ProgressKeyHash, std::equal_to<>>;

}  // namespace platform
