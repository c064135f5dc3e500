/*
 * Draws skinned models as a depth pass into the sun's shadow map and as a lit pass with the same
 * light, fog and shadow values as the meshes. Both walk the same draw list and skin each vertex in
 * the shader from four weighted joint matrices. A model's buffers and texture are uploaded the
 * first time either pass meets it and are then reused. The depth pass has to come first, because
 * the lit one empties the list.
 */
#include "platform/render/ModelPass.h"
#include "platform/render/VertexAttributes.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/RenderShaders.h"

namespace platform {

namespace {

// Joints arrive as small whole numbers in floats, which every GLSL ES 3.00 driver indexes alike.
constexpr const char* kSkinnedVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aJoints;
layout(location = 4) in vec4 aWeights;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormal;
uniform mat4 uJoints[48];
uniform mat4 uShadowMatrix;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vShadow;
void main() {
  mat4 skin = uJoints[int(aJoints.x)] * aWeights.x + uJoints[int(aJoints.y)] * aWeights.y +
              uJoints[int(aJoints.z)] * aWeights.z + uJoints[int(aJoints.w)] * aWeights.w;
  vec4 local = skin * vec4(aPosition, 1.0);
  vec4 world = uModel * local;
  vWorldPos = world.xyz;
  vNormal = uNormal * (mat3(skin) * aNormal);
  vUv = aUv;
  vShadow = uShadowMatrix * vec4(world.xyz + normalize(vNormal) * 0.03, 1.0);
  gl_Position = uViewProjection * world;
}
)";

// The same skinning, depth only, from the sun.
constexpr const char* kSkinnedDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aJoints;
layout(location = 4) in vec4 aWeights;
uniform mat4 uLightViewProjection;
uniform mat4 uModel;
uniform mat4 uJoints[48];
void main() {
  mat4 skin = uJoints[int(aJoints.x)] * aWeights.x + uJoints[int(aJoints.y)] * aWeights.y +
              uJoints[int(aJoints.z)] * aWeights.z + uJoints[int(aJoints.w)] * aWeights.w;
  gl_Position = uLightViewProjection * (uModel * (skin * vec4(aPosition, 1.0)));
}
)";

// The scene's light: the sun (Lambert, in or out of the shadow map's shadow), a sky/ground hemisphere share, a soft rim, a small highlight
// and fog towards the horizon colour, over the model's painted texture.
constexpr const char* kSkinnedFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vShadow;
uniform sampler2D uTexture;
uniform vec4 uTint;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 fragColor;
float SunShadow(vec4 shadowCoord);
void main() {
  vec3 albedo = texture(uTexture, vUv).rgb * uTint.rgb;
  vec3 n = normalize(vNormal);
  vec3 l = normalize(uLightDir);
  vec3 toEye = uCameraPos - vWorldPos;
  float dist = length(toEye);
  vec3 v = toEye / max(dist, 1e-4);
  float ndl = dot(n, l);
  float sun = max(ndl, 0.0) * SunShadow(vShadow);
  vec3 hemi = mix(uGroundAmbient, uSkyAmbient, 0.5 + 0.5 * n.y);
  vec3 light = uLightColor * sun * (1.0 - uAmbient) + hemi * uAmbient * 1.1;
  vec3 color = albedo * light;
  float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.22;
  color += rim * mix(albedo, uSkyAmbient, 0.5);
  vec3 h = normalize(l + v);
  color += pow(max(dot(n, h), 0.0), 32.0) * 0.1 * sun * uLightColor;
  float fog = uFog.y > 0.0 ? clamp((dist - uFog.x) * uFog.y, 0.0, 1.0) : 0.0;
  fragColor = vec4(mix(color, uFogColor, fog), 1.0);
}
)";

}  // namespace

// Frees what Upload made for each model, so the GL context must still be current. The assets
// themselves are not touched.
ModelPass::~ModelPass() {
  for (auto& [asset, g] : gpu_) {
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    if (g.vertexBuffer) glDeleteBuffers(1, &g.vertexBuffer);
    if (g.indexBuffer) glDeleteBuffers(1, &g.indexBuffer);
    if (g.texture) glDeleteTextures(1, &g.texture);
  }
}

// Builds both programs and looks up their uniform locations once, so the draw loops need no
// lookups by name. On failure it returns at once, with the message left to Build.
bool ModelPass::Init(std::string* error) {
  // The fragment source only declares SunShadow; its body is in the text appended here, and the
  // program would not link without it.
  const std::string fragment = std::string(kSkinnedFragment) + shaders::kSunShadow;
  if (!program_.Build("skinned model", kSkinnedVertex, fragment.c_str(), error)) return false;
  uViewProjection_ = program_.Uniform("uViewProjection");
  uModel_ = program_.Uniform("uModel");
  uNormal_ = program_.Uniform("uNormal");
  uJoints_ = program_.Uniform("uJoints");
  uTint_ = program_.Uniform("uTint");
  uTexture_ = program_.Uniform("uTexture");
  uCameraPos_ = program_.Uniform("uCameraPos");
  uLightDir_ = program_.Uniform("uLightDir");
  uLightColor_ = program_.Uniform("uLightColor");
  uAmbient_ = program_.Uniform("uAmbient");
  uSkyAmbient_ = program_.Uniform("uSkyAmbient");
  uGroundAmbient_ = program_.Uniform("uGroundAmbient");
  uFogColor_ = program_.Uniform("uFogColor");
  uFog_ = program_.Uniform("uFog");
  uShadowMatrix_ = program_.Uniform("uShadowMatrix");
  uShadowOn_ = program_.Uniform("uShadowOn");
  uShadowTexel_ = program_.Uniform("uShadowTexel");
  uShadowMap_ = program_.Uniform("uShadowMap");
  if (!depthProgram_.Build("skinned model depth", kSkinnedDepthVertex, shaders::kShadowFragment, error)) return false;
  uDepthLightViewProjection_ = depthProgram_.Uniform("uLightViewProjection");
  uDepthModel_ = depthProgram_.Uniform("uModel");
  uDepthJoints_ = depthProgram_.Uniform("uJoints");
  return true;
}

// Returns the GL objects of a model, creating them on first use. The cache key is the asset's
// address and its contents are read only once, so an asset must stay where it is and later changes
// to its vertices or pixels do not reach the GPU.
const ModelPass::Gpu& ModelPass::Upload(const ModelAsset& asset) {
  auto it = gpu_.find(&asset);
  if (it != gpu_.end()) return it->second;
  Gpu g;
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vertexBuffer);
  glGenBuffers(1, &g.indexBuffer);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(asset.vertices.size() * sizeof(SkinnedVertex)),
               asset.vertices.data(), GL_STATIC_DRAW);
  constexpr auto kStride = static_cast<GLsizei>(sizeof(SkinnedVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, AttributeOffset(offsetof(SkinnedVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride, AttributeOffset(offsetof(SkinnedVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kStride, AttributeOffset(offsetof(SkinnedVertex, uv)));
  glEnableVertexAttribArray(3);
  // Joint numbers are stored as bytes and passed unnormalised, so joint 7 reaches the shader as
  // 7.0 and int() gives the right index. With GL_TRUE it would arrive as 7 / 255 and every joint
  // would become 0 or 1.
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_FALSE, kStride, AttributeOffset(offsetof(SkinnedVertex, joints)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, kStride, AttributeOffset(offsetof(SkinnedVertex, weights)));
  // The vertex array remembers this binding, so it has to be made before the array is unbound
  // below.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(asset.indices.size() * sizeof(std::uint32_t)),
               asset.indices.data(), GL_STATIC_DRAW);
  g.indexCount = static_cast<GLsizei>(asset.indices.size());
  glBindVertexArray(0);

  glGenTextures(1, &g.texture);
  glBindTexture(GL_TEXTURE_2D, g.texture);
  // A model without a texture gets a single white texel, so the shader's product of texture and
  // tint is just the tint.
  static const std::uint8_t kWhite[4] = {255, 255, 255, 255};
  const bool textured = asset.textureWidth > 0 && asset.textureHeight > 0;
  // Rows are read as tightly packed bytes. The default of 4 is put back afterwards, as this
  // setting is global and would affect other uploads.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, textured ? asset.textureWidth : 1, textured ? asset.textureHeight : 1, 0,
               GL_RGBA, GL_UNSIGNED_BYTE, textured ? asset.texturePixels.data() : kWhite);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // The minifying filter reads mipmaps, and without the full chain the texture would be incomplete
  // and sample as black.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  return gpu_.emplace(&asset, g).first->second;
}

// Draws every queued model's depth from the sun. It sets no framebuffer, depth or bias state, and
// relies on the caller having bound the shadow map and set these. The list is left as it is, since
// Flush still needs it.
void ModelPass::DrawDepth(const ModelDrawList& list, const SceneLighting& scene) {
  if (list.Empty()) return;
  depthProgram_.Use();
  glUniformMatrix4fv(uDepthLightViewProjection_, 1, GL_FALSE, glm::value_ptr(scene.lightViewProjection));
  const glm::mat4* palettes = list.Palettes().data();
  for (const ModelDraw& d : list.Draws()) {
    const Gpu& g = Upload(*d.asset);
    glUniformMatrix4fv(uDepthModel_, 1, GL_FALSE, glm::value_ptr(d.model));
    // All palettes lie in one array. With models of 20 and 30 joints, the second has firstJoint 20
    // and sends matrices 20 to 49.
    glUniformMatrix4fv(uDepthJoints_, d.jointCount, GL_FALSE, glm::value_ptr(palettes[d.firstJoint]));
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
  }
  glBindVertexArray(0);
}

// Draws every queued model lit into the current framebuffer, then empties the list. It sets all
// the state it needs and switches off depth testing and culling at the end, so a pass that follows
// has to set its own again.
void ModelPass::Flush(ModelDrawList& list, const SceneLighting& scene, bool shadowsOn) {
  if (list.Empty()) return;
  program_.Use();
  const glm::mat4 viewProjection = scene.camera.projection * scene.camera.view;
  glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(uCameraPos_, 1, glm::value_ptr(scene.camera.position));
  // A light direction of almost no length cannot be normalised without NaN, so straight up is used
  // instead.
  const float lightLength = glm::length(scene.directionToLight);
  const glm::vec3 toLight = lightLength > 1e-6f ? scene.directionToLight / lightLength : glm::vec3(0, 1, 0);
  glUniform3fv(uLightDir_, 1, glm::value_ptr(toLight));
  glUniform3fv(uLightColor_, 1, glm::value_ptr(scene.lightColor));
  glUniform1f(uAmbient_, scene.ambient);
  glUniform3fv(uSkyAmbient_, 1, glm::value_ptr(scene.skyAmbient));
  glUniform3fv(uGroundAmbient_, 1, glm::value_ptr(scene.groundAmbient));
  glUniform3fv(uFogColor_, 1, glm::value_ptr(scene.fogColor));
  // The shader computes (distance - start) * scale, clamped to 0..1. With start 60 and end 240 the
  // scale is 1 / 180, so a point 150 away is half fogged. A scale of 0 turns fog off in the
  // shader, and covers an end that is not beyond the start.
  const bool fogOn = scene.fogEnd > scene.fogStart;
  glUniform2f(uFog_, scene.fogStart, fogOn ? 1.0f / (scene.fogEnd - scene.fogStart) : 0.0f);
  // The caller's wish counts only if the scene has a shadow texture; otherwise the shader would be
  // told to sample an empty unit.
  shadowsOn = shadowsOn && scene.shadowTexture != 0;
  glUniformMatrix4fv(uShadowMatrix_, 1, GL_FALSE, glm::value_ptr(scene.shadowMatrix));
  glUniform1f(uShadowOn_, shadowsOn ? 1.0f : 0.0f);
  const float texel = scene.shadowSize > 0 ? 1.0f / static_cast<float>(scene.shadowSize) : 0.0f;
  glUniform2f(uShadowTexel_, texel, texel);
  glUniform1i(uShadowMap_, 1);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowsOn ? scene.shadowTexture : 0);
  glUniform1i(uTexture_, 0);
  // Unit 0 must be active before the loop: Upload and the draws bind model textures to the active
  // unit, and on unit 1 they would replace the shadow map.
  glActiveTexture(GL_TEXTURE0);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Models are drawn as solid surfaces: depth is written and blending is off, and the fragment
  // shader outputs an alpha of 1 whatever the tint's alpha is.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  const glm::mat4* palettes = list.Palettes().data();
  for (const ModelDraw& d : list.Draws()) {
    const Gpu& g = Upload(*d.asset);
    // Only the upper 3x3 part matters for normals. For scale (2, 1, 1) the cofactor is diag(1, 2,
    // 2), which turns the normal (1, 1, 0) into (1, 2, 0). That has the direction the inverse
    // transpose gives, and the shader normalises away the length.
    const glm::mat3 m(d.model);
    // The cofactor turns normals like the inverse transpose without the divide; a mirroring
    // placement flips the winding, which GL must be told.
    glm::mat3 cofactor(glm::cross(m[1], m[2]), glm::cross(m[2], m[0]), glm::cross(m[0], m[1]));
    const bool mirrored = glm::dot(m[0], cofactor[0]) < 0.0f;
    // A mirroring matrix has a negative determinant, which leaves the cofactor pointing normals
    // inwards, so the sign is flipped back.
    if (mirrored) cofactor = -cofactor;
    glFrontFace(mirrored ? GL_CW : GL_CCW);
    glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(d.model));
    glUniformMatrix3fv(uNormal_, 1, GL_FALSE, glm::value_ptr(cofactor));
    glUniform4fv(uTint_, 1, glm::value_ptr(d.tint));
    glUniformMatrix4fv(uJoints_, d.jointCount, GL_FALSE, glm::value_ptr(palettes[d.firstJoint]));
    glBindTexture(GL_TEXTURE_2D, g.texture);
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
  }
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  // The shadow map is released so that it is not still bound for sampling when it is next drawn
  // into, and unit 0 is made active again for later passes.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  // The last model may have been mirrored, so the usual winding is put back.
  glFrontFace(GL_CCW);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  // Emptied only after the loop, because the draws and palettes are read straight from the list.
  list.Clear();
}

}  // namespace platform
