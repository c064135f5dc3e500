#pragma once

#include <cstddef>

namespace platform {

/// Bullet's memory comes from the engine: small blocks are kept on free lists by size when Bullet
/// gives them back and handed out again, so that the broadphase moving a body between its trees (as
/// the body falls asleep and wakes) or a contact pair coming and going does not touch the heap once
/// the world has run for a while. Larger blocks (Bullet's growing arrays) go to the heap as they come.
/// Installed as Bullet's allocator before main, when the program uses the physics world.
struct BulletMemory {
  /// Blocks taken from the heap for Bullet since the program started: what a steady step must not add to.
  static std::size_t HeapAllocations();
  /// Whether Bullet allocates through this pool (false only in a program that never uses the physics world).
  static bool Installed();
};

}  // namespace platform
