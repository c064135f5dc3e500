#pragma once

namespace platform {

class TypeRegistry;

/// Registers the physics components: Collider, BoxCollider, SphereCollider, CapsuleCollider, Rigidbody.
void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace platform
