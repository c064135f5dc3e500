#pragma once
namespace platform {
class TypeRegistry;
}

namespace game {
/// Registers every component type of the game (and the engine's UI types) with the registry.
void RegisterGameTypes(platform::TypeRegistry& registry);
}  // namespace game
