/*
 * Collects primitive instances during the frame and draws them in one flush, after an optional
 * shadow pass from the sun. Each instance goes by alpha into an opaque queue per mesh and winding,
 * or into one translucent list. The flush culls the opaque ones, packs everything into a single
 * stream, uploads it once and draws batches that are ranges of that buffer, so the shadow and lit
 * draws share one upload. Init has to succeed before anything is drawn, and every flush that gets
 * past its early return ends by emptying the queues.
 */
#include "platform/render/MeshPass.h"
#include "platform/render/VertexAttributes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/Frustum.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/RenderShaders.h"

namespace platform {

namespace {

// Instance attributes take locations 2 to 9: four model columns, three normal columns and the
// colour. The material sits at 12 because 10 and 11 carry the per-vertex uv data.
constexpr GLuint kInstanceFirstAttribute = 2;
// 16 + 9 + 4 + 1 = 30 floats, or 120 bytes. This has to stay equal to sizeof(Instance), since
// Flush uploads that struct as raw memory.
constexpr GLsizei kInstanceStride = static_cast<GLsizei>(sizeof(float) * (16 + 9 + 4 + 1));
constexpr GLuint kInstanceAttributes = 8;
constexpr GLuint kMaterialAttribute = 12;


// Radius of the sphere round each unit primitive (see MeshKind).
constexpr float kUnitRadius[kMeshKindCount] = {0.8661f, 0.5f, 1.0f, 1.1181f, 7.0711f};

}  // namespace

// Tests a sphere round the instance: the centre is the matrix translation, and the radius is the
// unit radius times the longest axis. A unit radius of 0.5 with scales 2, 1 and 3 gives 1.5, so
// uneven scaling can only keep too much, not too little.
bool MeshPass::Inside(const std::array<glm::vec4, 6>& planes, const Instance& i, float unitRadius) {
  const glm::vec3 c(i.model[12], i.model[13], i.model[14]);
  const float sx = glm::length(glm::vec3(i.model[0], i.model[1], i.model[2]));
  const float sy = glm::length(glm::vec3(i.model[4], i.model[5], i.model[6]));
  const float sz = glm::length(glm::vec3(i.model[8], i.model[9], i.model[10]));
  const float r = unitRadius * std::max({sx, sy, sz});
  // Something that is not finite is kept: the GPU clips it as it always did.
  if (!std::isfinite(r) || !std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z)) return true;
  for (const glm::vec4& p : planes)
    if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
  return true;
}

// A name of 0 was never generated, so a pass whose Init did not get that far skips those deletes.
// Otherwise the GL context must still be current here.
MeshPass::~MeshPass() {
  for (MeshBuffers& m : meshes) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vertexBuffer) glDeleteBuffers(1, &m.vertexBuffer);
    if (m.indexBuffer) glDeleteBuffers(1, &m.indexBuffer);
  }
  if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
  if (skyVao) glDeleteVertexArrays(1, &skyVao);
}

// Programs are built first, so a shader error returns before any buffer exists. The instance
// buffer has to be generated before the loop, because each mesh's vertex array is pointed at it.
bool MeshPass::Init(std::string* error) {
  const std::string fragment = std::string(shaders::kMeshFragment) + shaders::kSunShadow;
  if (!meshProgram.Build("mesh", shaders::kMeshVertex, fragment.c_str(), error)) return false;
  if (!skyProgram.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
  if (!shadowProgram.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, error)) return false;
  glGenBuffers(1, &instanceBuffer);
  // The sky has no vertex data, but a core profile refuses to draw without a vertex array bound,
  // so it gets an empty one.
  glGenVertexArrays(1, &skyVao);

  for (int k = 0; k < kMeshKindCount; ++k) {
    const PrimitiveMesh mesh = PrimitiveMesh::Build(static_cast<MeshKind>(k));
    MeshBuffers& m = meshes[static_cast<std::size_t>(k)];
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vertexBuffer);
    glGenBuffers(1, &m.indexBuffer);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), AttributeOffset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), AttributeOffset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(10);
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), AttributeOffset(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(11);
    glVertexAttribPointer(11, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), AttributeOffset(offsetof(MeshVertex, uvUnit)));
    // The vertex array records the element buffer binding, so this must happen while m.vao is
    // bound. The array buffer is instead captured by each glVertexAttribPointer call, which is why
    // instanceBuffer can be bound afterwards.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint16_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    m.indexCount = static_cast<GLsizei>(mesh.indices.size());
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (GLuint a = kInstanceFirstAttribute; a < kInstanceFirstAttribute + kInstanceAttributes; ++a) {
      glEnableVertexAttribArray(a);
      // A divisor of 1 advances these attributes once per instance instead of once per vertex.
      glVertexAttribDivisor(a, 1);
    }
    glEnableVertexAttribArray(kMaterialAttribute);
    glVertexAttribDivisor(kMaterialAttribute, 1);
    PointInstanceAttributes(0);
  }
  glBindVertexArray(0);
  // GL keeps an error until it is read, so one check here covers all the buffer setup above.
  const GLenum status = glGetError();
  if (status != GL_NO_ERROR) {
    if (error) *error = "mesh buffers: GL error " + std::to_string(status);
    return false;
  }
  return true;
}

// Makes the bound vertex array read its instances from index `first` on, by moving the attribute
// offsets; the instanced draw call used here has no base-instance argument. For first = 3 the base
// is 3 * 120 = 360 bytes, and the colour starts at 360 + 25 * 4 = 460. The mesh's vertex array
// must already be bound.
void MeshPass::PointInstanceAttributes(GLint first) const {
  const std::size_t base = static_cast<std::size_t>(first) * static_cast<std::size_t>(kInstanceStride);
  const GLuint a = kInstanceFirstAttribute;
  // Bound here, not once per flush: another pass (the models) may have bound its own buffer between.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  // A matrix attribute fills one location per column. The offsets follow the field order of
  // Instance: floats 0-15 model, 16-24 normal, 25-28 colour, 29 material.
  for (GLuint column = 0; column < 4; ++column) {
    glVertexAttribPointer(a + column, 4, GL_FLOAT, GL_FALSE, kInstanceStride, AttributeOffset(base + column * 4 * sizeof(float)));
  }
  for (GLuint column = 0; column < 3; ++column) {
    glVertexAttribPointer(a + 4 + column, 3, GL_FLOAT, GL_FALSE, kInstanceStride,
                          AttributeOffset(base + (16 + column * 3) * sizeof(float)));
  }
  glVertexAttribPointer(a + 7, 4, GL_FLOAT, GL_FALSE, kInstanceStride, AttributeOffset(base + 25 * sizeof(float)));
  glVertexAttribPointer(kMaterialAttribute, 1, GL_FLOAT, GL_FALSE, kInstanceStride, AttributeOffset(base + 29 * sizeof(float)));
}

void MeshPass::Add(MeshKind kind, const glm::mat4& model, glm::vec4 color, int material) {
  const int k = static_cast<int>(kind);
  // The alpha test is written as a negated comparison so that a NaN alpha is dropped too.
  if (k < 0 || k >= kMeshKindCount || !(color.w > 0.0f)) return;
  const glm::mat3 m(model);
  // The cofactor matrix turns normals like the inverse transpose does, without dividing by the
  // determinant, so flattened (zero-scale) primitives still light their remaining faces.
  glm::mat3 cofactor(glm::cross(m[1], m[2]), glm::cross(m[2], m[0]), glm::cross(m[0], m[1]));
  // A negative determinant means the matrix mirrors. The cofactor is the inverse transpose times
  // the determinant, so its sign must then be flipped. For scale (-1, 1, 1) it comes out as
  // diag(1, -1, -1), and negating gives diag(-1, 1, 1), the true inverse transpose.
  const float det = glm::dot(m[0], cofactor[0]);
  const bool mirrored = det < 0.0f;
  if (mirrored) cofactor = -cofactor;

  Instance instance;
  // glm stores columns one after another, so the translation lands in model[12] to model[14],
  // where Inside and Flush read it.
  std::memcpy(instance.model, glm::value_ptr(model), sizeof(instance.model));
  std::memcpy(instance.normal, glm::value_ptr(cofactor), sizeof(instance.normal));
  // Clamping comes before the opaque test below, so an alpha of 1.5 becomes 1 and is queued as
  // opaque.
  color = glm::clamp(color, glm::vec4(0.0f), glm::vec4(1.0f));
  std::memcpy(instance.color, glm::value_ptr(color), sizeof(instance.color));
  // Shifted by one so that 0 can mean the plain colour: material 3 is stored as 4, while -1 or an
  // index past the end is stored as 0.
  instance.material = material >= 0 && material < kMaterialCount ? static_cast<float>(material + 1) : 0.0f;
  // Kind and winding share one number: kind 2 mirrored is queue 5, and Flush gets them back as 5 /
  // 2 = 2 and 5 % 2 = 1.
  const int queue = k * 2 + (mirrored ? 1 : 0);
  // The distance of a translucent instance stays 0 for now, because the camera is only known in
  // Flush.
  if (color.w >= 1.0f) opaque[static_cast<std::size_t>(queue)].push_back(instance);
  else translucent.push_back({0.0f, queue, static_cast<int>(translucent.size()), instance});
  ++queued;
}

void MeshPass::Clear() {
  for (auto& q : opaque) q.clear();
  translucent.clear();
  queued = 0;
}

// The stream is filled in three stretches: opaque instances the camera sees, then shadow casters,
// then sorted translucent ones. With `others` given the pass runs even when no mesh is queued, so
// that the models still get their shadow and lit draws.
void MeshPass::Flush(const SceneLighting& scene, ShadowMap* shadow, SceneCaster* others) {
  if (queued == 0 && others == nullptr) return;
  stream.clear();
  batches.clear();
  shadowBatches.clear();
  // Only what the camera can see is drawn (and only what the sun's box holds casts): the vertex
  // work of a level's far side costs as much as its near side otherwise.
  const std::array<glm::vec4, 6> view = FrustumPlanes(scene.camera.projection * scene.camera.view);
  // The given map is drawn only if it is the very texture the scene samples; otherwise the lit
  // pass would read a map this flush did not fill.
  const bool shadowsWanted = shadow != nullptr && scene.shadowTexture != 0 && shadow->Texture() == scene.shadowTexture;
  const std::array<glm::vec4, 6> sun = FrustumPlanes(scene.lightViewProjection);
  for (int q = 0; q < kQueues; ++q) {
    const auto& list = opaque[static_cast<std::size_t>(q)];
    if (list.empty()) continue;
    const float unitRadius = kUnitRadius[q / 2];
    const auto first = static_cast<GLint>(stream.size());
    for (const Instance& i : list)
      if (Inside(view, i, unitRadius)) stream.push_back(i);
    // A queue whose instances were all culled adds no batch, so no empty draw is issued.
    if (stream.size() > static_cast<std::size_t>(first))
      batches.push_back({q, first, static_cast<GLsizei>(stream.size() - static_cast<std::size_t>(first)), false});
  }
  // Casters are culled against the sun's volume on their own, because something off screen can
  // still throw a shadow into view. An instance both tests accept is therefore in the stream
  // twice. Only opaque queues are walked, so translucent instances cast nothing.
  if (shadowsWanted) {
    for (int q = 0; q < kQueues; ++q) {
      if (q / 2 == static_cast<int>(MeshKind::Plane)) continue;  // the ground casts nothing on anything
      const auto& list = opaque[static_cast<std::size_t>(q)];
      const float unitRadius = kUnitRadius[q / 2];
      const auto first = static_cast<GLint>(stream.size());
      for (const Instance& i : list)
        if (Inside(sun, i, unitRadius)) stream.push_back(i);
      if (stream.size() > static_cast<std::size_t>(first))
        shadowBatches.push_back({q, first, static_cast<GLsizei>(stream.size() - static_cast<std::size_t>(first)), false});
    }
  }
  const glm::vec3 eye = scene.camera.position;
  // Translucent instances are not culled, only ordered by the distance from the eye to their
  // origin.
  for (Translucent& t : translucent) {
    t.distance = glm::distance(eye, glm::vec3(t.instance.model[12], t.instance.model[13], t.instance.model[14]));
    // A NaN would break the sort's ordering; such an instance draws nowhere sensible anyway.
    if (!std::isfinite(t.distance)) t.distance = 0.0f;
  }
  // Farthest first, with call order breaking ties: distances 5, 9, 5 are drawn as second, first,
  // third.
  std::sort(translucent.begin(), translucent.end(), [](const Translucent& a, const Translucent& b) {
    return a.distance != b.distance ? a.distance > b.distance : a.order < b.order;
  });
  // Only neighbours in the sorted list may share a draw, as joining others would break the
  // far-to-near order. Queues 4, 4, 7, 4 become batches of 2, 1 and 1. The `blended` check keeps a
  // translucent instance from being added to an opaque batch, whose range may be followed by
  // shadow casters in the stream.
  for (const Translucent& t : translucent) {
    if (!batches.empty() && batches.back().blended && batches.back().queue == t.queue) {
      ++batches.back().count;
    } else {
      batches.push_back({t.queue, static_cast<GLint>(stream.size()), 1, true});
    }
    stream.push_back(t.instance);
  }

  const auto bytes = static_cast<GLsizeiptr>(stream.size() * sizeof(Instance));
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  // Orphan the old storage so the driver need not wait for last frame's draws.
  instanceCapacity = std::max(instanceCapacity, bytes);
  // The capacity never shrinks, so the buffer is reallocated at the largest size needed so far and
  // a smaller frame fills only its front.
  glBufferData(GL_ARRAY_BUFFER, instanceCapacity, nullptr, GL_STREAM_DRAW);
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, stream.data());

  const bool shadowsOn = shadowsWanted;
  // This needs the upload above, and has to come before the lit draws that sample the map. It
  // leaves its own program and state bound, so the mesh program is set up after it.
  if (shadowsOn) DrawShadows(scene, *shadow, others);

  UseMeshProgram(scene, shadowsOn);
  bool othersDrawn = others == nullptr;
  for (const Batch& b : batches) {
    // The first blended batch is the point where all opaque meshes are down, so the models go in
    // here, once. DrawLit may change program, textures and state, hence the second setup.
    if (b.blended && !othersDrawn) {
      others->DrawLit(scene, shadowsOn);
      othersDrawn = true;
      UseMeshProgram(scene, shadowsOn);
    }
    const MeshBuffers& m = meshes[static_cast<std::size_t>(b.queue / 2)];
    // A mirroring model matrix turns the winding over; tell GL rather than drawing inside-out.
    glFrontFace(b.queue % 2 ? GL_CW : GL_CCW);
    // Translucent surfaces are still tested against depth but do not write it, so they cannot hide
    // one another where they cross.
    if (b.blended) {
      glEnable(GL_BLEND);
      glDepthMask(GL_FALSE);
    } else {
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
    }
    glBindVertexArray(m.vao);
    PointInstanceAttributes(b.first);
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr, b.count);
  }
  glBindVertexArray(0);
  // With no blended batch the loop never reached the models, so they are drawn now.
  if (!othersDrawn) others->DrawLit(scene, shadowsOn);
  // Depth writes must be on again at the end, because a later depth clear does nothing while the
  // mask is off.
  glDepthMask(GL_TRUE);
  glFrontFace(GL_CCW);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  // Unbinding the shadow map keeps it from being bound for sampling when it is next drawn into.
  // Unit 0 is left active.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
  Clear();
}

// Binds the lit program with the scene's light, fog, materials and shadow, and the state its draws
// start from (again after another pass has drawn in between).
void MeshPass::UseMeshProgram(const SceneLighting& scene, bool shadowsOn) const {
  meshProgram.Use();
  glUniformMatrix4fv(meshProgram.Uniform("uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(scene.shadowMatrix));
  glUniform1f(meshProgram.Uniform("uShadowOn"), shadowsOn ? 1.0f : 0.0f);
  // The size of one shadow texel in texture coordinates: a 2048 map gives about 0.00049. A size of
  // 0 gives 0 instead of a division by zero.
  const float texel = scene.shadowSize > 0 ? 1.0f / static_cast<float>(scene.shadowSize) : 0.0f;
  glUniform2f(meshProgram.Uniform("uShadowTexel"), texel, texel);
  glUniform1fv(meshProgram.Uniform("uTileSize"), kMaterialCount, scene.tileSize);
  glUniform1i(meshProgram.Uniform("uMaterials"), 0);
  glUniform1i(meshProgram.Uniform("uShadowMap"), 1);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D_ARRAY, scene.materialArray);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowsOn ? scene.shadowTexture : 0);
  glActiveTexture(GL_TEXTURE0);
  const glm::mat4 viewProjection = scene.camera.projection * scene.camera.view;
  glUniformMatrix4fv(meshProgram.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(meshProgram.Uniform("uCameraPos"), 1, glm::value_ptr(scene.camera.position));
  // Normalising a zero vector would give NaN, so a light without a usable direction shines from
  // straight above.
  const float lightLength = glm::length(scene.directionToLight);
  const glm::vec3 toLight = lightLength > 1e-6f ? scene.directionToLight / lightLength : glm::vec3(0, 1, 0);
  glUniform3fv(meshProgram.Uniform("uLightDir"), 1, glm::value_ptr(toLight));
  glUniform3fv(meshProgram.Uniform("uLightColor"), 1, glm::value_ptr(scene.lightColor));
  glUniform1f(meshProgram.Uniform("uAmbient"), scene.ambient);
  glUniform3fv(meshProgram.Uniform("uSkyAmbient"), 1, glm::value_ptr(scene.skyAmbient));
  glUniform3fv(meshProgram.Uniform("uGroundAmbient"), 1, glm::value_ptr(scene.groundAmbient));
  glUniform3fv(meshProgram.Uniform("uFogColor"), 1, glm::value_ptr(scene.fogColor));
  // Fog is sent as its start and the reciprocal of its length. An end that is not beyond the start
  // sends 0 instead of an infinite or negative scale.
  const bool fogOn = scene.fogEnd > scene.fogStart;
  glUniform2f(meshProgram.Uniform("uFog"), scene.fogStart, fogOn ? 1.0f / (scene.fogEnd - scene.fogStart) : 0.0f);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // This blend takes the source colour as already multiplied by its alpha.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Draws the caster batches from the sun's view into the shadow map. Flush calls it once the
// instance buffer is filled.
void MeshPass::DrawShadows(const SceneLighting& scene, ShadowMap& shadow, SceneCaster* others) {
  shadow.Begin();
  shadowProgram.Use();
  glUniformMatrix4fv(shadowProgram.Uniform("uLightViewProjection"), 1, GL_FALSE, glm::value_ptr(scene.lightViewProjection));
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // Both faces cast, so open shapes (planes, thin walls) still shadow; the slope bias keeps lit
  // faces from shadowing themselves.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes stored depth away from the sun, by 1.6 times the polygon's depth slope plus 2 of the
  // smallest depth steps.
  glPolygonOffset(1.6f, 2.0f);
  for (const Batch& b : shadowBatches) {
    const MeshBuffers& m = meshes[static_cast<std::size_t>(b.queue / 2)];
    glBindVertexArray(m.vao);
    PointInstanceAttributes(b.first);
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr, b.count);
  }
  glBindVertexArray(0);
  // The models are drawn before the offset is switched off and the map released, so they get the
  // same bias and land in the same map.
  if (others) others->DrawDepth(scene);
  glDisable(GL_POLYGON_OFFSET_FILL);
  shadow.End();
}

ShadowMap::~ShadowMap() {
  if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
  if (depth) glDeleteTextures(1, &depth);
}

// Does nothing when the size is unchanged, so it can be called often. After one failure it keeps
// returning false for every size. The caller's framebuffer is put back on success and failure
// alike.
bool ShadowMap::Ensure(int wanted) {
  if (failed) return false;
  if (wanted == size && framebuffer) return true;
  if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
  if (depth) glDeleteTextures(1, &depth);
  framebuffer = depth = 0;
  size = 0;
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenTextures(1, &depth);
  glBindTexture(GL_TEXTURE_2D, depth);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, wanted, wanted, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Compare mode makes a lookup return the result of "reference <= stored depth" instead of the
  // depth itself, which sampler2DShadow requires.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
  const GLenum none = GL_NONE;
  // There is no colour attachment, so colour drawing and reading are turned off; some GL versions
  // call the framebuffer incomplete otherwise.
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (!complete) {
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &depth);
    framebuffer = depth = 0;
    failed = true;
    return false;
  }
  size = wanted;
  return true;
}

// Begin and End share one set of saved values, so calls must come in pairs and cannot nest. The
// depth mask is turned on before the clear, since a masked clear would leave the old depths.
void ShadowMap::Begin() {
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &savedFramebuffer);
  glGetIntegerv(GL_VIEWPORT, savedViewport);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, size, size);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::End() {
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(savedFramebuffer));
  glViewport(savedViewport[0], savedViewport[1], savedViewport[2], savedViewport[3]);
}

// Paints over the whole viewport without testing or writing depth, so it has to come before the
// meshes, which then draw on top as if nothing were there.
void MeshPass::DrawSky(const Camera3D& camera, glm::vec3 horizon, glm::vec3 zenith, glm::vec3 ground, glm::vec3 toSun,
                       glm::vec3 sunColor, float timeSeconds, GLuint clouds) {
  // The translation of the view does not change a ray's direction, but it costs precision far away.
  glm::mat4 view = camera.view;
  view[3] = glm::vec4(0, 0, 0, 1);
  // The inverse takes clip-space positions back to world-space view rays.
  const glm::mat4 inverse = glm::inverse(camera.projection * view);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  skyProgram.Use();
  glUniformMatrix4fv(skyProgram.Uniform("uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inverse));
  glUniform3fv(skyProgram.Uniform("uHorizon"), 1, glm::value_ptr(horizon));
  glUniform3fv(skyProgram.Uniform("uZenith"), 1, glm::value_ptr(zenith));
  glUniform3fv(skyProgram.Uniform("uGround"), 1, glm::value_ptr(ground));
  const float sunLength = glm::length(toSun);
  const glm::vec3 sun = sunLength > 1e-6f ? toSun / sunLength : glm::vec3(0, 1, 0);
  glUniform3fv(skyProgram.Uniform("uSunDir"), 1, glm::value_ptr(sun));
  glUniform3fv(skyProgram.Uniform("uSunColor"), 1, glm::value_ptr(sunColor));
  glUniform1f(skyProgram.Uniform("uTime"), timeSeconds);
  glUniform1i(skyProgram.Uniform("uClouds"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, clouds);
  glBindVertexArray(skyVao);
  // No attributes are enabled, so the vertex shader has to make the three corners itself.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDepthMask(GL_TRUE);
}

}  // namespace platform
