/*
 * Ties three component classes to their type names in the caller's registry; ModelRenderer is
 * included alongside Camera and MeshRenderer.
 */
#include "platform/presentation/PresentationTypes.h"

#include "platform/presentation/Camera.h"
#include "platform/presentation/MeshRenderer.h"
#include "platform/presentation/ModelRenderer.h"

namespace platform {

void RegisterPresentationTypes(TypeRegistry& registry) {
  registry.Register<Camera>("Camera");
  registry.Register<MeshRenderer>("MeshRenderer");
  registry.Register<ModelRenderer>("ModelRenderer");
}

}  // namespace platform
