/*
 * Packs the skinning matrices of all queued models into one array, where each draw keeps its
 * offset and count.
 */
#include "platform/render/ModelDrawList.h"

namespace platform {

glm::mat4* ModelDrawList::Add(const ModelAsset& asset, const glm::mat4& model, glm::vec4 tint) {
  ModelDraw d;
  d.asset = &asset;
  d.model = model;
  d.tint = tint;
  d.firstJoint = static_cast<std::uint32_t>(palettes_.size());
  d.jointCount = asset.skeleton.Count();
  draws_.push_back(d);
  palettes_.resize(palettes_.size() + static_cast<std::size_t>(d.jointCount), glm::mat4(1.0f));
  // Valid only until the next Add, which may move the array.
  return palettes_.data() + d.firstJoint;
}

void ModelDrawList::Clear() {
  draws_.clear();
  palettes_.clear();
}

}  // namespace platform
