/*
 * Awake resolves the model and binds the blender before Update advances it, unless another
 * component drives it.
 */
#include "platform/presentation/ModelRenderer.h"

#include "platform/core/ContentLibrary.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace platform {

void ModelRenderer::Awake() {
  const World* world = World::Current();
  const ContentLibrary* content = world != nullptr ? world->Content() : nullptr;
  // With no world, content or model name the asset is null; it is still bound, but no clip starts.
  asset_ = content != nullptr && model ? content->Model(model.path) : nullptr;
  blender_.Bind(asset_);
  if (asset_ != nullptr && !clip.empty()) blender_.Play(asset_->FindClip(clip), true, 0.0f);
}

void ModelRenderer::Update() {
  if (!driven_) blender_.Advance(Time::deltaTime());
}

void ModelRenderer::Describe(TypeBuilder<ModelRenderer>& t) {
  t.Field<&ModelRenderer::model>("model").Field<&ModelRenderer::color>("color").Field<&ModelRenderer::clip>("clip");
}

}  // namespace platform
