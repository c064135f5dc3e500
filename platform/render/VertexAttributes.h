#pragma once
#include <cstddef>

namespace platform {

/// A byte offset into the bound vertex buffer, in the pointer form glVertexAttribPointer takes.
inline const void* AttributeOffset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace platform
