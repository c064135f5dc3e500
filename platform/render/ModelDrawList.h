#pragma once
// Skinned models queued for the 3D pass: each draw names its model, its placement, a tint and its
// skinning palette. Pure CPU data (no GL), so building it can be measured and tested headless.
// Clearing keeps the capacity, so steady frames do not allocate.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/assets/ModelAsset.h"
#include "platform/render/Frustum.h"

namespace platform {

struct ModelDraw {
  const ModelAsset* asset = nullptr;
  glm::mat4 model{1.0f};
  glm::vec4 tint{1.0f};
  std::uint32_t firstJoint = 0;  // into ModelDrawList::Palettes()
  int jointCount = 0;
};

class ModelDrawList {
 public:
  /// Queues `asset` placed by `model`; returns where its skeleton.Count() skinning matrices go.
  glm::mat4* Add(const ModelAsset& asset, const glm::mat4& model, glm::vec4 tint);
  void Clear();
  bool Empty() const { return draws_.empty(); }
  const std::vector<ModelDraw>& Draws() const { return draws_; }
  const std::vector<glm::mat4>& Palettes() const { return palettes_; }

 private:
  std::vector<ModelDraw> draws_;
  std::vector<glm::mat4> palettes_;
};

}  // namespace platform
