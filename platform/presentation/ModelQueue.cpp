#include "platform/presentation/ModelQueue.h"

#include "platform/core/World.h"
#include "platform/presentation/ModelRenderer.h"

namespace platform {

void QueueVisibleModels(World& world, const glm::mat4& toRenderer, const Frustum& frustum, ModelQueueScratch& scratch,
                        ModelDrawList& out) {
  world.FindObjectsOfType(TypeOf<ModelRenderer>(), scratch.found);
  for (Component* c : scratch.found) {
    auto* mr = static_cast<ModelRenderer*>(c);
    const ModelAsset* asset = mr->Asset();
    if (asset == nullptr || !(mr->color.w > 0.0f)) continue;
    const glm::mat4 model = toRenderer * mr->transform().LocalToWorld();
    // Clips move limbs beyond the rest pose's box (a raised arm, a body lying down), so the sphere
    // is taken generously round it.
    const glm::vec3 centre = (asset->boundsMin + asset->boundsMax) * 0.5f;
    const float scale = glm::max(glm::length(glm::vec3(model[0])), glm::max(glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))));
    const float radius = glm::length(asset->boundsMax - asset->boundsMin) * 0.75f * scale;
    if (!frustum.SphereVisible(glm::vec3(model * glm::vec4(centre, 1.0f)), radius)) continue;
    mr->Animation().Evaluate(scratch.work, out.Add(*asset, model, mr->color));
  }
}

}  // namespace platform
