/*
 * Streams the live particles to the GPU and draws them in one call. Init builds the shader, a
 * four-corner strip and a per-instance buffer, and has to succeed before Draw is of use. Each Draw
 * lets the system's Collect cull into the staging array, uploads just the filled part and issues
 * one quad per instance. It leaves depth testing, blending and face culling off and depth writes
 * on, so whatever draws next must set the state it needs.
 */
#include "platform/render/ParticlePass.h"
#include "platform/render/VertexAttributes.h"

#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/RenderShaders.h"

namespace platform {

ParticlePass::~ParticlePass() {
  if (vao) glDeleteVertexArrays(1, &vao);
  if (cornerBuffer) glDeleteBuffers(1, &cornerBuffer);
  if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
}

bool ParticlePass::Init(std::string* error) {
  if (!program.Build("particles", shaders::kParticleVertex, shaders::kParticleFragment, error)) return false;
  const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &cornerBuffer);
  glGenBuffers(1, &instanceBuffer);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  // glVertexAttribPointer records the buffer bound at the time of the call, so this bind has to
  // come after the corner pointer and before the instance ones.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(ParticleInstance) * ParticleSystem::kCapacity), nullptr,
               GL_STREAM_DRAW);
  constexpr auto stride = static_cast<GLsizei>(sizeof(ParticleInstance));
  const std::size_t offsets[4] = {offsetof(ParticleInstance, centre), offsetof(ParticleInstance, velocity),
                                  offsetof(ParticleInstance, color), offsetof(ParticleInstance, cellAngle)};
  // Location a reads offsets[a - 1]; location 4 is the two-float cellAngle, the others are vec4.
  // Divisor 1 steps them once per quad, while location 0 steps per corner.
  for (GLuint a = 1; a <= 4; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, a == 4 ? 2 : 4, GL_FLOAT, GL_FALSE, stride, AttributeOffset(offsets[a - 1]));
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  const GLenum status = glGetError();
  if (status != GL_NO_ERROR) {
    if (error) *error = "particle buffers: GL error " + std::to_string(status);
    return false;
  }
  return true;
}

void ParticlePass::Draw(const ParticleSystem& system, const Camera3D& camera, GLuint atlas) {
  if (atlas == 0 || system.Alive() == 0) return;
  const glm::mat4 viewProjection = camera.projection * camera.view;
  const std::size_t n = system.Collect(FrustumPlanes(viewProjection), staging.data(), staging.size());
  if (n == 0) return;
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  // Respecifying the whole store lets the driver hand out fresh memory instead of waiting for an
  // earlier draw that still reads the old one.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(ParticleInstance) * ParticleSystem::kCapacity), nullptr,
               GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(sizeof(ParticleInstance) * n), staging.data());
  program.Use();
  glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  // The view matrix's rows are the camera's axes in world space.
  const glm::vec3 right(camera.view[0][0], camera.view[1][0], camera.view[2][0]);
  const glm::vec3 up(camera.view[0][1], camera.view[1][1], camera.view[2][1]);
  glUniform3fv(program.Uniform("uCameraRight"), 1, glm::value_ptr(right));
  glUniform3fv(program.Uniform("uCameraUp"), 1, glm::value_ptr(up));
  glUniform3fv(program.Uniform("uCameraPos"), 1, glm::value_ptr(camera.position));
  glUniform1i(program.Uniform("uAtlas"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Particles come unsorted, so a depth write would let one translucent quad cut out another
  // behind it that draws later.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(vao);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(n));
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace platform
