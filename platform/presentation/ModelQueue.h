#pragma once
// Builds the frame's list of skinned models: every active ModelRenderer whose bounds the camera can
// see is posed (its clips sampled and blended) and its skinning palette written into the list. Models
// off screen cost one sphere test; headless runs never call this.
#include <vector>

#include "platform/animation/ClipBlender.h"
#include "platform/render/ModelDrawList.h"

namespace platform {

class Component;
class World;

/// What QueueVisibleModels reuses from frame to frame.
struct ModelQueueScratch {
  ClipBlender::Workspace work;
  std::vector<Component*> found;
};

/// Queues the visible models of `world`; `toRenderer` takes the game's world space to the renderer's
/// (the Z mirror), and `frustum` is the camera's, in the renderer's space.
void QueueVisibleModels(World& world, const glm::mat4& toRenderer, const Frustum& frustum, ModelQueueScratch& scratch,
                        ModelDrawList& out);

}  // namespace platform
