/*
 * Resolves a material's name to its layer number by an exact, case-sensitive search through the
 * short name table.
 */
#include "platform/render/RenderTypes.h"

#include <string_view>

namespace platform {

int MaterialIndex(const char* name, std::size_t length) {
  const std::string_view wanted(name, length);
  if (wanted.empty()) return -1;
  for (int i = 0; i < kMaterialCount; ++i)
    if (wanted == kMaterialNames[i]) return i;
  return -1;
}

}  // namespace platform
