/*
 * Turns queued draw calls into a finished frame. Between BeginFrame and EndFrame callers set the
 * camera, light and fog and queue meshes, models, rectangles and text; the 3D goes into the scene
 * target, which is resolved before sprites and the fade are laid over it. Changing camera, light
 * or fog draws the queued 3D first, so earlier calls keep the state they were made under. Impl
 * holds the passes, queues and flags that all of these share. The GL context must be current from
 * Create through destruction.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/gtc/matrix_transform.hpp>
#include <unordered_map>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include "platform/core/ContentFiles.h"
#include "platform/render/FontSet.h"
#include "platform/render/MeshPass.h"
#include "platform/render/ModelPass.h"
#include "platform/render/ParticlePass.h"
#include "platform/render/SceneTarget.h"
#include "platform/render/SpriteBatch.h"
#include "platform/render/TextCache.h"
#include "platform/render/RenderShaders.h"
#include <tuple>

namespace platform {

namespace {

// Bounds both the frame size and screenshots; at the limit a screenshot's RGBA readback takes
// 16384 * 16384 * 4 bytes, which is 1 GiB.
constexpr int kMaxFramebufferSize = 16384;

// The default clear colour (0.6, 0.8, 1.0) gives (0.29, 0.594, 1.0): blue reaches 1.1 and is
// clamped.
glm::vec3 DefaultZenith(glm::vec3 horizon) {
  // A deeper, bluer version of the horizon: reads as open sky whatever the level's tint.
  return glm::clamp(horizon * glm::vec3(0.45f, 0.68f, 0.98f) + glm::vec3(0.02f, 0.05f, 0.12f), 0.0f, 1.0f);
}

// Metres one tile of each material covers (0: the picture fits each face once).
constexpr float kTileSize[kMaterialCount] = {3.0f, 3.0f, 3.0f, 3.0f, 1.5f, 1.5f, 1.5f, 3.0f, 2.0f, 2.0f,
                                             1.2f, 1.5f, 0.0f, 1.5f, 3.0f, 3.0f, 2.0f, 1.5f, 1.0f};
// With the reach below, one texel covers 2 * 26 / 1024, about 0.05 metres; raising the reach alone
// makes shadow edges coarser.
constexpr int kShadowMapSize = 1024;
constexpr float kShadowReach = 26.0f;  // metres around the point the camera looks at

// Reads a PNG as RGBA8; an empty vector and *error when it cannot.
std::vector<unsigned char> ReadPng(const std::string& path, int& w, int& h, std::string* error) {
  int channels = 0;
  std::string bytes, why;
  if (!ContentFiles::Read(path, bytes, &why)) {
    if (error) *error = "cannot load texture " + path + ": the file " + why;
    return {};
  }
  // The final 4 makes stb expand any file to four channels, so the buffer is w * h * 4 bytes
  // whatever `channels` reports.
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                          &w, &h, &channels, 4);
  if (!pixels) {
    if (error) *error = "cannot load texture " + path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "not a PNG");
    return {};
  }
  std::vector<unsigned char> out(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(pixels);
  return out;
}

// Works on a copy, so the caller's pixels stay as they were, and leaves the active unit's 2D
// binding at 0.
GLuint UploadTexture(const std::vector<unsigned char>& rgba, int w, int h, bool repeat, bool premultiply) {
  std::vector<unsigned char> px = rgba;
  // Adding 127 before dividing by 255 rounds to nearest: colour 200 at alpha 128 becomes (25600 +
  // 127) / 255 = 100.
  if (premultiply)
    for (std::size_t i = 0; i + 3 < px.size(); i += 4)
      for (int c = 0; c < 3; ++c) px[i + static_cast<std::size_t>(c)] = static_cast<unsigned char>((px[i + static_cast<std::size_t>(c)] * px[i + 3] + 127) / 255);
  GLuint gl = 0;
  glGenTextures(1, &gl);
  glBindTexture(GL_TEXTURE_2D, gl);
  // Unpack settings belong to the context and outlast each upload, so they are set here rather
  // than assumed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  return gl;
}

// Every material's texture as one layer of a 2D array (all the same size), or 0 and *error.
GLuint LoadMaterialArray(const std::string& contentDir, std::string* error) {
  // Layers are appended in kMaterialNames order, so the index MaterialIndex returns is also the
  // layer the mesh shader samples.
  std::vector<unsigned char> all;
  int size = 0;
  for (int i = 0; i < kMaterialCount; ++i) {
    const std::string path = contentDir + "/textures/materials/" + kMaterialNames[i] + ".png";
    int w = 0, h = 0;
    std::vector<unsigned char> px = ReadPng(path, w, h, error);
    if (px.empty()) return 0;
    if (i == 0) size = w;
    // The first picture sets the size, and comparing its height with that same size also rejects
    // it when it is not square.
    if (w != size || h != size || w < 4 || w > 1024) {
      if (error) *error = "texture " + path + " is " + std::to_string(w) + "x" + std::to_string(h) + ", but every material must be square and as large as " + std::string(kMaterialNames[0]) + ".png (" + std::to_string(size) + ")";
      return 0;
    }
    all.insert(all.end(), px.begin(), px.end());
  }
  GLuint gl = 0;
  glGenTextures(1, &gl);
  glBindTexture(GL_TEXTURE_2D_ARRAY, gl);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  // Not premultiplied, because alpha here is the material's shininess and not its coverage.
  glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, size, size, kMaterialCount, 0, GL_RGBA, GL_UNSIGNED_BYTE, all.data());
  glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Coordinates grow with the object's scale and pass 1: a wall scaled to 6 metres with a 3 metre
  // tile runs from 0 to 2.
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
  return gl;
}

// Forward slashes inside a name are fine, so "ui/button" passes, but two dots anywhere are
// refused, even in "a..b".
bool SafeTextureName(const std::string& name) {
  return !name.empty() && name.find("..") == std::string::npos && name.front() != '/' && name.find('\\') == std::string::npos;
}

}  // namespace

// The skinned models as the mesh pass sees them: cast, then lit.
struct ModelsInScene final : SceneCaster {
  // Keeps references only, so it must not outlive the pass and the list; FlushMeshes builds one on
  // the stack for a single call.
  ModelsInScene(ModelPass& modelPass, ModelDrawList& draws) : pass(modelPass), list(draws) {}
  void DrawDepth(const SceneLighting& scene) override { pass.DrawDepth(list, scene); }
  void DrawLit(const SceneLighting& scene, bool shadowsOn) override { pass.Flush(list, scene, shadowsOn); }
  ModelPass& pass;
  ModelDrawList& list;
};

// State behind the public class. GL names declared here as plain integers are deleted by
// ~Renderer, with 0 meaning none.
struct Renderer::Impl {
  std::string contentDir;
  std::unique_ptr<FontSet> fonts;
  SceneTarget target;
  MeshPass meshes;
  ModelPass models;
  ModelDrawList modelDraws;
  ParticlePass particlePass;
  ParticleSystem particles;
  ShadowMap shadow;
  SpriteBatch sprites;
  GLuint materialArray = 0;
  GLuint atlas = 0;
  GLuint clouds = 0;
  GLuint fadePicture = 0;
  GLuint fadeVao = 0;
  ShaderProgram fadeProgram;
  // Size of the stored picture, 0 until the first capture; DrawFade compares it with the current
  // frame size.
  int fadeWidth = 0;
  int fadeHeight = 0;
  bool keepPicture = false;
  float fade = 0.0f;
  GraphicsQuality quality = GraphicsQuality::High;
  // Settled once per frame in BeginFrame, so a quality change in mid-frame switches shadows from
  // the next frame on.
  bool shadowsOn = false;
  TextCache texts{kTextCacheEntries};
  std::vector<GLuint> textures;  // TextureId - 1 -> GL texture
  // Holds successful loads only, so a name that failed is tried again, and reports its error
  // again, on the next request.
  std::unordered_map<std::string, TextureId> textureIds;
  // Kept between screenshots so that its memory can be reused.
  std::vector<unsigned char> readback;
  std::string lastError;

  SceneLighting scene;
  glm::vec4 clearColor{0.6f, 0.8f, 1.0f, 1.0f};
  // While empty, the zenith is derived from the current clear colour when the sky is drawn.
  std::optional<glm::vec3> zenith;
  bool skyEnabled = true;
  bool cameraSet = false;  // this frame
  bool skyDrawn = false;   // this frame
  int width = 1;
  int height = 1;
  // Serves both as the sky's clock and as the frame number handed to the text cache.
  std::uint64_t frame = 0;

  void SetQualityNow(GraphicsQuality q) {
    // Any value other than Low counts as High, so `quality` never holds a value outside the enum.
    quality = q == GraphicsQuality::Low ? GraphicsQuality::Low : GraphicsQuality::High;
    const bool high = quality == GraphicsQuality::High;
    target.SetWantedSamples(high ? 4 : 1);
    particles.SetLimit(high ? ParticleSystem::kCapacity : ParticleSystem::kCapacity / 4);
  }

  void Clear() {
    glViewport(0, 0, width, height);
    // glClear obeys the depth mask, so a pass that left depth writes off would otherwise keep the
    // old depth values.
    glDepthMask(GL_TRUE);
    glClearColor(clearColor.x, clearColor.y, clearColor.z, clearColor.w);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  // May run several times in a frame: before a camera, light or fog change when 3D is queued, and
  // once in EndFrame.
  void FlushMeshes() {
    // The sky goes in before the first meshes, once per frame, and needs a camera for its view
    // rays; without one the plain clear colour stays.
    if (cameraSet && skyEnabled && !skyDrawn) {
      const glm::vec3 horizon(clearColor);
      // Cloud time counts frames at a nominal 60 per second, so the drift follows the real frame
      // rate; frame 3600 gives 60.
      meshes.DrawSky(scene.camera, horizon, zenith.value_or(DefaultZenith(horizon)), horizon * 0.88f, scene.directionToLight,
                     scene.lightColor, static_cast<float>(frame) / 60.0f, clouds);
      skyDrawn = true;
    }
    // The models cast into the sun's shadow map with the meshes, and draw lit before the translucent
    // primitives, so those blend over them.
    ModelsInScene others{models, modelDraws};
    meshes.Flush(scene, shadowsOn ? &shadow : nullptr, &others);
  }

  // Fits the sun's view around what the camera looks at: a square kShadowReach metres each side of a
  // point ahead of the eye, moved in whole texels so that edges do not crawl as the camera moves.
  void PlaceShadow() {
    // Zeroed when shadows are off, so the scene does not carry a shadow texture from an earlier
    // frame.
    scene.shadowTexture = shadowsOn ? shadow.Texture() : 0;
    scene.shadowSize = shadowsOn ? shadow.Size() : 0;
    if (!shadowsOn) return;
    const glm::mat4& view = scene.camera.view;
    // The third row of the view's rotation is the camera's backward axis in world space; negated,
    // it is the look direction.
    const glm::vec3 forward = -glm::vec3(view[0][2], view[1][2], view[2][2]);
    // 26 * 0.6 puts the centre 15.6 metres ahead, which still leaves about 10 metres covered
    // behind the eye.
    glm::vec3 centre = scene.camera.position + forward * (kShadowReach * 0.6f);
    // A zero-length direction cannot be normalised, so the sun is taken to stand straight
    // overhead.
    const float len = glm::length(scene.directionToLight);
    const glm::vec3 toLight = len > 1e-6f ? scene.directionToLight / len : glm::vec3(0, 1, 0);
    // lookAt needs an up vector that is not parallel to the view direction, so a nearly vertical
    // sun uses Z instead.
    const glm::vec3 up = std::abs(toLight.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // The eye stays at the origin, making this a pure rotation. The texel grid below is then fixed
    // in the world instead of moving with the camera, which the snapping depends on.
    glm::mat4 lightView = glm::lookAt(glm::vec3(0.0f), -toLight, up);
    const float texel = 2.0f * kShadowReach / static_cast<float>(shadow.Size());
    glm::vec3 c = glm::vec3(lightView * glm::vec4(centre, 1.0f));
    // With texels of 0.0508 metres, 1.0 falls in texel 19 and snaps to 0.965; it stays there until
    // the camera has moved a whole texel.
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    // The light looks down its negative Z, so the centre lies at depth -c.z; 120 metres each way
    // lets tall or distant casters towards the sun reach the map.
    const glm::mat4 ortho = glm::ortho(c.x - kShadowReach, c.x + kShadowReach, c.y - kShadowReach, c.y + kShadowReach,
                                       -c.z - 120.0f, -c.z + 120.0f);
    scene.lightViewProjection = ortho * lightView;
    // Halves and shifts each axis, taking clip space -1..1 to the 0..1 that SunShadow samples
    // with; the last four numbers are the translation column.
    const glm::mat4 bias(0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1.0f);
    scene.shadowMatrix = bias * scene.lightViewProjection;
  }

  void DrawFade() {
    // A picture taken at another frame size is not stretched; the dissolve is skipped instead.
    if (fade <= 0.0f || fadePicture == 0 || fadeWidth != width || fadeHeight != height) return;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // The shader has already multiplied the picture by uAlpha, hence GL_ONE: at 0.25 a pixel is a
    // quarter old picture and three quarters new.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    fadeProgram.Use();
    glUniform1f(fadeProgram.Uniform("uAlpha"), std::clamp(fade, 0.0f, 1.0f));
    glUniform1i(fadeProgram.Uniform("uPicture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fadePicture);
    // This vertex array has no attributes, as the shader builds its triangle from gl_VertexID, but
    // a core profile still needs one bound to draw.
    glBindVertexArray(fadeVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_BLEND);
  }

  // Copies from the default framebuffer, so it must run after the resolve and the 2D drawing and
  // before the window swaps buffers.
  void CapturePicture() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    if (!fadePicture) glGenTextures(1, &fadePicture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fadePicture);
    // Storage is made anew only when the size changes; the first call always gets here because
    // width is at least 1 and fadeWidth starts at 0.
    if (fadeWidth != width || fadeHeight != height) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      // The picture has no mipmaps, and GL's default minifying filter would treat it as
      // incomplete.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      fadeWidth = width;
      fadeHeight = height;
    }
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  // Sprites are not counted, since a change of camera, light or fog does not affect them.
  bool Queued() const { return !meshes.Empty() || !modelDraws.Empty(); }
};

// Inside the initialiser, `impl` in std::move names the parameter, not the member.
Renderer::Renderer(std::unique_ptr<Impl> impl) : impl(std::move(impl)) {}

// Runs before Impl's own members are destroyed, and needs the context current for the deletes.
Renderer::~Renderer() {
  for (GLuint t : impl->textures) {
    if (t) glDeleteTextures(1, &t);
  }
  for (GLuint t : {impl->materialArray, impl->atlas, impl->clouds, impl->fadePicture})
    if (t) glDeleteTextures(1, &t);
  if (impl->fadeVao) glDeleteVertexArrays(1, &impl->fadeVao);
}

// Stops at the first failure and returns null, leaving the reason in *error when the caller passed
// one.
std::unique_ptr<Renderer> Renderer::Create(const std::string& contentDir, std::string* error) {
  if (!SDL_GL_GetCurrentContext()) {
    if (error) *error = "the renderer needs a current OpenGL context (create the Window first)";
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->contentDir = contentDir;
  impl->fonts = FontSet::Load(contentDir, error);
  if (!impl->fonts) return nullptr;
  // The || stops at the first pass that fails, so later ones do not run and cannot overwrite its
  // error.
  if (!impl->meshes.Init(error) || !impl->models.Init(error) || !impl->sprites.Init(error) || !impl->particlePass.Init(error))
    return nullptr;
  if (!impl->fadeProgram.Build("fade", shaders::kFadeVertex, shaders::kFadeFragment, error)) return nullptr;
  glGenVertexArrays(1, &impl->fadeVao);
  impl->materialArray = LoadMaterialArray(contentDir, error);
  if (!impl->materialArray) return nullptr;
  // Clouds repeat because their coordinates drift without end; the effects atlas clamps. Both are
  // premultiplied, unlike the materials.
  for (auto [name, slot, repeat] : {std::tuple{"effects", &impl->atlas, false}, std::tuple{"clouds", &impl->clouds, true}}) {
    int w = 0, h = 0;
    const std::vector<unsigned char> px = ReadPng(contentDir + "/textures/" + name + ".png", w, h, error);
    if (px.empty()) return nullptr;
    *slot = UploadTexture(px, w, h, repeat, true);
  }
  impl->scene.materialArray = impl->materialArray;
  std::copy(std::begin(kTileSize), std::end(kTileSize), impl->scene.tileSize);
  // Applies the sample count and particle limit before the first frame, which the `quality`
  // default alone would not do.
  impl->SetQualityNow(GraphicsQuality::High);
  impl->scene.fogColor = glm::vec3(impl->clearColor);
  return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

void Renderer::BeginFrame(int widthPx, int heightPx, glm::vec4 clearColor) {
  Impl& r = *impl;
  // A window reported as 0 by 0 still gets a 1 by 1 frame, so later sizes and divisions stay
  // valid.
  r.width = std::clamp(widthPx, 1, kMaxFramebufferSize);
  r.height = std::clamp(heightPx, 1, kMaxFramebufferSize);
  r.clearColor = glm::clamp(clearColor, glm::vec4(0.0f), glm::vec4(1.0f));
  // Fog fades to the clear colour, which is also the sky's horizon, so distant objects melt into
  // the background.
  r.scene.fogColor = glm::vec3(r.clearColor);
  // Shadowed sides take a little of the sky's hue from above and a warm ground bounce from below;
  // only the hue is taken, so a dark clear colour does not darken the scene.
  const glm::vec3 horizon(r.clearColor);
  // The 0.01 floor avoids dividing by zero on a black clear colour. For (0.6, 0.8, 1.0) the sky
  // light becomes (0.9, 0.95, 1.0).
  const float brightest = std::max({horizon.x, horizon.y, horizon.z, 0.01f});
  r.scene.skyAmbient = glm::mix(glm::vec3(1.0f), horizon / brightest, 0.25f);
  r.scene.groundAmbient = glm::vec3(0.74f, 0.7f, 0.6f);
  // The camera has to be set again each frame; without it neither sky nor particles are drawn.
  r.cameraSet = false;
  r.skyDrawn = false;
  ++r.frame;
  // Anything queued before BeginFrame is dropped, so draw calls belong after it.
  r.meshes.Clear();
  r.modelDraws.Clear();
  r.sprites.Clear();
  // At low quality Ensure is not called at all; if it fails at high quality, this frame goes
  // without shadows and the next one tries again.
  r.shadowsOn = r.quality == GraphicsQuality::High && r.shadow.Ensure(kShadowMapSize);
  // Comes before Clear, which acts on whatever framebuffer is bound.
  r.target.Begin(r.width, r.height);
  r.Clear();
}

void Renderer::SetCamera(const Camera3D& camera) {
  // Draws what was queued under the previous camera before that camera is replaced.
  if (impl->Queued()) impl->FlushMeshes();
  impl->scene.camera = camera;
  impl->cameraSet = true;
  impl->PlaceShadow();
}

void Renderer::SetLight(glm::vec3 directionToLight, glm::vec3 color, float ambient) {
  if (impl->Queued()) impl->FlushMeshes();
  impl->scene.directionToLight = directionToLight;
  impl->scene.lightColor = glm::max(color, glm::vec3(0.0f));
  // A NaN or infinite ambient falls back to 0.35, because clamp would let NaN through.
  impl->scene.ambient = std::isfinite(ambient) ? std::clamp(ambient, 0.0f, 1.0f) : 0.35f;
  // Without a camera there is nothing to fit the shadow around; SetCamera will place it later, so
  // the two calls may come in either order.
  if (impl->cameraSet) impl->PlaceShadow();
}

void Renderer::SetFog(float startDistance, float endDistance) {
  if (impl->Queued()) impl->FlushMeshes();
  // One non-finite distance resets both, so the stored pair is always finite.
  if (!std::isfinite(startDistance) || !std::isfinite(endDistance)) startDistance = endDistance = 0.0f;
  impl->scene.fogStart = startDistance;
  impl->scene.fogEnd = endDistance;
}

// Read when the sky is drawn, so a change after the frame's first flush with a camera shows only
// in the next frame.
void Renderer::SetSkyZenith(glm::vec3 zenithColor) { impl->zenith = glm::clamp(zenithColor, 0.0f, 1.0f); }

void Renderer::SetSkyEnabled(bool enabled) { impl->skyEnabled = enabled; }

void Renderer::DrawMesh(MeshKind kind, const glm::mat4& model, glm::vec4 color) { impl->meshes.Add(kind, model, color); }

void Renderer::DrawMesh(MeshKind kind, const glm::mat4& model, glm::vec4 color, int material) {
  impl->meshes.Add(kind, model, color, material);
}

// BeginFrame does not empty this system, so particles live on from frame to frame.
ParticleSystem& Renderer::Particles() { return impl->particles; }

void Renderer::SetQuality(GraphicsQuality quality) { impl->SetQualityNow(quality); }

GraphicsQuality Renderer::Quality() const { return impl->quality; }

bool Renderer::ShadowsOn() const { return impl->shadowsOn; }

// Only raises a flag; EndFrame takes the picture once the frame is complete and lowers the flag
// again. Nothing shows until SetFade gives an opacity above 0.
void Renderer::KeepPictureForFade() { impl->keepPicture = true; }

// The opacity stays as set across frames, so the caller has to step it down to make the picture
// dissolve.
void Renderer::SetFade(float opacity) { impl->fade = std::isfinite(opacity) ? std::clamp(opacity, 0.0f, 1.0f) : 0.0f; }

const SceneLighting& Renderer::Lighting() const { return impl->scene; }

void Renderer::DrawRect(float x, float y, float w, float h, glm::vec4 color, TextureId texture, float fillAmount,
                        float cornerRadius, float rotation) {
  GLuint gl = 0;
  // Unknown ids draw as plain colour rather than binding a name GL never gave us.
  if (texture != 0 && texture <= impl->textures.size()) gl = impl->textures[texture - 1];
  impl->sprites.Add(x, y, w, h, color, gl, fillAmount, cornerRadius, rotation);
}

void Renderer::DrawText(std::string_view text, float x, float y, float w, float h, float fontSizePx, glm::vec4 color,
                        TextAlign align) {
  // Written as !(w > 0) so that a NaN alpha is dropped along with zero and negative ones.
  if (text.empty() || !(color.w > 0.0f) || !std::isfinite(x) || !std::isfinite(y)) return;
  const TextCache::Entry& e = impl->texts.Get(text, FontSet::PixelSize(fontSizePx), align, *impl->fonts, impl->frame);
  if (!e.texture) return;
  if (!std::isfinite(w)) w = 0.0f;
  if (!std::isfinite(h)) h = 0.0f;
  const auto tw = static_cast<float>(e.width);
  const auto th = static_cast<float>(e.height);
  // With x 100, w 200 and text 80 wide, centred text starts at 160 and right-aligned text at 220.
  // Text wider than its rectangle sticks out; it is not clipped here.
  float left = x;
  float bottom = y;
  switch (align) {
    case TextAlign::UpperCenter:
    case TextAlign::MiddleCenter:
    case TextAlign::LowerCenter: left = x + 0.5f * (w - tw); break;
    case TextAlign::UpperRight:
    case TextAlign::MiddleRight:
    case TextAlign::LowerRight: left = x + w - tw; break;
    default: break;
  }
  // Y grows upwards, so upper alignment lifts the bottom edge: y 50, h 40 and text 16 high give
  // 74.
  switch (align) {
    case TextAlign::UpperLeft:
    case TextAlign::UpperCenter:
    case TextAlign::UpperRight: bottom = y + h - th; break;
    case TextAlign::MiddleLeft:
    case TextAlign::MiddleCenter:
    case TextAlign::MiddleRight: bottom = y + 0.5f * (h - th); break;
    default: break;
  }
  // Whole pixels keep the glyphs as sharp as SDL2_ttf drew them.
  impl->sprites.Add(std::round(left), std::round(bottom), tw, th, color, e.texture, 1.0f, 0.0f);
}

glm::vec2 Renderer::MeasureText(std::string_view text, float fontSizePx) { return impl->fonts->Measure(text, fontSizePx); }

// Returns the same id for a name already loaded, and 0 with LastError set on failure.
TextureId Renderer::LoadTexture(const std::string& name) {
  Impl& r = *impl;
  if (auto it = r.textureIds.find(name); it != r.textureIds.end()) return it->second;
  if (!SafeTextureName(name)) {
    r.lastError = "bad texture name '" + name + "'";
    return 0;
  }
  const std::string path = r.contentDir + "/textures/" + name + ".png";
  int w = 0, h = 0, channels = 0;
  std::string bytes, why;
  if (!ContentFiles::Read(path, bytes, &why)) {
    r.lastError = "cannot load texture " + path + ": the file " + why;
    return 0;
  }
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                          &w, &h, &channels, 4);
  if (!pixels) {
    r.lastError = "cannot load texture " + path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown");
    return 0;
  }
  // The driver's limit can be tested only after decoding, when the size is known; this exit must
  // free the pixels itself.
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (w > maxSize || h > maxSize) {
    stbi_image_free(pixels);
    r.lastError = "texture " + path + " is larger than " + std::to_string(maxSize) + " pixels";
    return 0;
  }
  // Premultiplied, so that filtering never bleeds the colour of transparent texels into the edges.
  const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  for (std::size_t i = 0; i < count; ++i) {
    stbi_uc* p = pixels + i * 4;
    for (int c = 0; c < 3; ++c) p[c] = static_cast<stbi_uc>((p[c] * p[3] + 127) / 255);
  }
  GLuint gl = 0;
  glGenTextures(1, &gl);
  glBindTexture(GL_TEXTURE_2D, gl);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  stbi_image_free(pixels);
  // Pushing first makes ids start at 1, leaving 0 for "none": the first texture has id 1 and sits
  // at index 0. Entries are never removed, so ids stay valid.
  r.textures.push_back(gl);
  const auto id = static_cast<TextureId>(r.textures.size());
  r.textureIds.emplace(name, id);
  return id;
}

glm::mat4* Renderer::DrawModel(const ModelAsset& asset, const glm::mat4& model, glm::vec4 tint) {
  return impl->modelDraws.Add(asset, model, tint);
}

ModelDrawList& Renderer::ModelDraws() { return impl->modelDraws; }

void Renderer::EndFrame() {
  Impl& r = *impl;
  // Called even with empty queues, because it also draws the sky.
  r.FlushMeshes();
  // Particles follow the meshes and models, so they blend over the finished 3D scene.
  if (r.cameraSet) r.particlePass.Draw(r.particles, r.scene.camera, r.atlas);
  // A refused resolve loses this frame's 3D; the clear colour is a better picture than garbage.
  if (!r.target.Resolve()) r.Clear();
  // Sprites wait until after the resolve, so they go straight onto the final picture.
  r.sprites.Flush(r.width, r.height);
  r.DrawFade();
  // Taken after the fade, so a dissolve still under way becomes part of the new picture.
  if (r.keepPicture) r.CapturePicture();
  r.keepPicture = false;
  // Queued sprites refer to cached text textures by name, so trimming has to wait until they have
  // been flushed.
  r.texts.TrimAll();
}

// Reads the back buffer, so call it after EndFrame and before the swap, with the size of the frame
// just drawn.
bool Renderer::SavePng(const std::string& path, int widthPx, int heightPx) {
  Impl& r = *impl;
  if (widthPx <= 0 || heightPx <= 0 || widthPx > kMaxFramebufferSize || heightPx > kMaxFramebufferSize) {
    r.lastError = "bad screenshot size " + std::to_string(widthPx) + "x" + std::to_string(heightPx);
    return false;
  }
  const std::size_t w = static_cast<std::size_t>(widthPx);
  const std::size_t h = static_cast<std::size_t>(heightPx);
  r.readback.resize(w * h * 4);
  // Clears errors left by earlier calls, so the check after the read reports this read alone.
  while (glGetError() != GL_NO_ERROR) {
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  // RGBA is the one read format every GL and GLES driver must take.
  glReadPixels(0, 0, widthPx, heightPx, GL_RGBA, GL_UNSIGNED_BYTE, r.readback.data());
  if (glGetError() != GL_NO_ERROR) {
    r.lastError = "cannot read the back buffer";
    return false;
  }
  // Packs RGBA into RGB in place. Going forwards works because the write position never passes the
  // read position: pixel 2 moves from bytes 8-10 to 6-8.
  for (std::size_t i = 0; i < w * h; ++i) {
    for (std::size_t c = 0; c < 3; ++c) r.readback[i * 3 + c] = r.readback[i * 4 + c];
  }
  // GL returns the bottom row first and PNG stores the top row first. The flag is global to stb,
  // so it is put back afterwards.
  stbi_flip_vertically_on_write(1);
  const int ok = stbi_write_png(path.c_str(), widthPx, heightPx, 3, r.readback.data(), widthPx * 3);
  stbi_flip_vertically_on_write(0);
  if (!ok) {
    r.lastError = "cannot write " + path;
    return false;
  }
  return true;
}

std::size_t Renderer::CachedTextCount() const { return impl->texts.Size(); }

// Keeps the latest failure; a later success does not clear it, so check a call's return value
// first.
const std::string& Renderer::LastError() const { return impl->lastError; }

}  // namespace platform
