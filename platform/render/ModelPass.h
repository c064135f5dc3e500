#pragma once
// The skinned-model pass: draws every queued model with its joint palette on the GPU (one matrix per
// joint in uniforms, within OpenGL ES 3.0's limits), textured and lit like the rest of the scene.
// Each model's buffers and texture go to the GPU the first time it is drawn and stay there.
#include <string>
#include <unordered_map>

#include <epoxy/gl.h>

#include "platform/render/MeshPass.h"
#include "platform/render/ModelDrawList.h"
#include "platform/render/ShaderProgram.h"

namespace platform {

class ModelPass {
 public:
  ModelPass() = default;
  ~ModelPass();
  ModelPass(const ModelPass&) = delete;
  ModelPass& operator=(const ModelPass&) = delete;

  /// Builds the program; false with a message when GL refuses.
  bool Init(std::string* error);
  /// Draws the depth of everything in `list` as the sun sees it (scene.lightViewProjection), into
  /// whatever depth target is bound; the list stays as it is.
  void DrawDepth(const ModelDrawList& list, const SceneLighting& scene);
  /// Draws everything in `list` with depth testing into the current viewport, then clears the list.
  /// With `shadowsOn` (and scene.shadowTexture set) the models sample the sun's shadow map.
  void Flush(ModelDrawList& list, const SceneLighting& scene, bool shadowsOn = false);

 private:
  struct Gpu {
    GLuint vao = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLuint texture = 0;
    GLsizei indexCount = 0;
  };
  const Gpu& Upload(const ModelAsset& asset);

  ShaderProgram program_;
  ShaderProgram depthProgram_;
  std::unordered_map<const ModelAsset*, Gpu> gpu_;
  GLint uViewProjection_ = -1, uModel_ = -1, uNormal_ = -1, uJoints_ = -1, uTint_ = -1, uTexture_ = -1;
  GLint uCameraPos_ = -1, uLightDir_ = -1, uLightColor_ = -1, uAmbient_ = -1, uSkyAmbient_ = -1, uGroundAmbient_ = -1;
  GLint uFogColor_ = -1, uFog_ = -1;
  GLint uShadowMatrix_ = -1, uShadowOn_ = -1, uShadowTexel_ = -1, uShadowMap_ = -1;
  GLint uDepthLightViewProjection_ = -1, uDepthModel_ = -1, uDepthJoints_ = -1;
};

}  // namespace platform
