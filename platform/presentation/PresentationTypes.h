#pragma once
namespace platform {
class TypeRegistry;
/// Registers Camera and MeshRenderer.
void RegisterPresentationTypes(TypeRegistry& registry);
}  // namespace platform
