#include "platform/physics/PhysicsComponentTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace platform {

void RegisterPhysicsTypes(TypeRegistry& registry) {
  // The base first: the shapes inherit its fields and are found as Colliders.
  registry.Register<Collider>("Collider");
  registry.Register<BoxCollider>("BoxCollider");
  registry.Register<SphereCollider>("SphereCollider");
  registry.Register<CapsuleCollider>("CapsuleCollider");
  registry.Register<Rigidbody>("Rigidbody");
}

}  // namespace platform
