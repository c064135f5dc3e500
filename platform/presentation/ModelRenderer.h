#pragma once
#include <string>

#include "platform/animation/ClipBlender.h"
#include "platform/core/AssetRefs.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

/// Draws a skinned model from content/models at its object's transform, posed by its clip blender.
/// Without a component driving the blender it loops `clip` by itself.
class ModelRenderer : public Component {
 public:
  ModelRef model;                          // "models/NAME.glb"
  Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};      // tint over the model's texture
  std::string clip = "idle";               // what it plays when nothing drives it; empty holds the rest pose

  void Awake();
  void Update();

  /// The loaded model (nullptr when the world has no content or no model is named).
  const ModelAsset* Asset() const { return asset_; }
  /// The blender that poses it; a driving component plays clips on it and sets Driven.
  ClipBlender& Animation() { return blender_; }
  const ClipBlender& Animation() const { return blender_; }
  /// Marks the blender as driven by another component, which then also advances it.
  void SetDriven(bool driven) { driven_ = driven; }

  static void Describe(TypeBuilder<ModelRenderer>& t);

 private:
  const ModelAsset* asset_ = nullptr;
  ClipBlender blender_;
  bool driven_ = false;
};

}  // namespace platform
