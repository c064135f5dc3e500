#pragma once

#include <array>
#include <string>

#include <epoxy/gl.h>

#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/ShaderProgram.h"

namespace platform {

// Draws a ParticleSystem's particles as one instanced draw of camera-facing quads from the effects
// atlas, depth-tested against the scene but writing no depth. Colours are premultiplied, so alpha
// (smoke, dust) and additive (flashes, sparks) particles share the one blend.
class ParticlePass {
 public:
  ParticlePass() = default;
  ~ParticlePass();
  ParticlePass(const ParticlePass&) = delete;
  ParticlePass& operator=(const ParticlePass&) = delete;

  bool Init(std::string* error);
  // Culls and draws `system` seen by `camera`, with the atlas texture `atlas` (0 draws nothing).
  void Draw(const ParticleSystem& system, const Camera3D& camera, GLuint atlas);

 private:
  ShaderProgram program;
  GLuint vao = 0;
  GLuint cornerBuffer = 0;
  GLuint instanceBuffer = 0;
  std::array<ParticleInstance, ParticleSystem::kCapacity> staging{};
};

}  // namespace platform
