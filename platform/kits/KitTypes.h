#pragma once
namespace platform {
class TypeRegistry;
/// Registers the kits' component types (touch controls, characters, weapons).
void RegisterKitTypes(TypeRegistry& registry);
}  // namespace platform
