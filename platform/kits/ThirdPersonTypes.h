#pragma once

namespace platform {

class TypeRegistry;

/// Registers the third-person character kit's components (character, camera, health, action
/// triggers, harm and breakables, autoplay waypoints).
void RegisterThirdPersonTypes(TypeRegistry& registry);

}  // namespace platform
