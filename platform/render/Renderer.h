#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/render/RenderTypes.h"
#include "platform/render/ModelDrawList.h"

namespace platform {

// Draws the game: lit primitive meshes under a gradient sky with fog, then screen-space rectangles
// and text on top. Knows nothing of game objects; callers hand it meshes, rectangles and strings
// each frame. All calls need the GL context it was created with to be current, and the renderer must
// be destroyed while that context still exists.
//
// A frame: BeginFrame, then any of SetCamera / SetLight / DrawMesh / DrawRect / DrawText, then
// EndFrame, then optionally SavePng, then the window's Swap. Meshes are drawn with the camera and
// light in effect when they were queued. Rectangles and text are drawn after all meshes, in call order.
class Renderer {
 public:
  // Most text textures kept between frames; the least recently drawn go first.
  static constexpr std::size_t kTextCacheEntries = 256;

  // Builds the GL resources and loads the UI font from contentDir/fonts; returns nullptr and sets
  // *error (when given) when there is no current GL context, a shader fails or no font loads.
  static std::unique_ptr<Renderer> Create(const std::string& contentDir, std::string* error);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Starts a frame on a framebuffer of widthPx x heightPx (clamped to at least 1) and clears it to
  // clearColor, which is also the horizon colour of the sky and the fog. The sky gradient is drawn
  // in frames that set a camera.
  void BeginFrame(int widthPx, int heightPx, glm::vec4 clearColor);
  // Sets the camera for the meshes queued after this call.
  void SetCamera(const Camera3D& camera);
  // Sets the sun for the meshes queued after this call: direction towards the light (any length),
  // its colour, and ambient 0..1, the share of light that comes from the sky rather than the sun.
  void SetLight(glm::vec3 directionToLight, glm::vec3 color, float ambient);
  // Sets the fog range in metres from the camera: none before startDistance, all horizon colour from
  // endDistance on; endDistance <= startDistance turns fog off. Default 60..240.
  void SetFog(float startDistance, float endDistance);
  // Sets the sky's zenith colour; by default it is a deeper blue made from the clear colour.
  void SetSkyZenith(glm::vec3 zenithColor);
  // Turns the gradient sky on (the default) or off (the clear colour alone).
  void SetSkyEnabled(bool enabled);
  // Queues one unit primitive (see MeshKind) placed by `model`, coloured `color` (straight alpha;
  // below 1 it is blended after the opaque meshes, far to near). Instanced per kind.
  void DrawMesh(MeshKind kind, const glm::mat4& model, glm::vec4 color);

  // Queues a skinned model placed by `model` and tinted by `tint`; returns where the caller writes its
  // asset.skeleton.Count() skinning matrices. Drawn (opaque) with the meshes, with the camera and light
  // in effect then. The asset must outlive the frame.
  glm::mat4* DrawModel(const ModelAsset& asset, const glm::mat4& model, glm::vec4 tint);
  // The queue DrawModel fills, for callers that build it themselves.
  ModelDrawList& ModelDraws();

  // Queues a rectangle in pixels from the bottom-left corner; `texture` (0 for none) is tinted by
  // `color`, `fillAmount` 0..1 keeps that share from the left (texture cut, not squeezed), and
  // `cornerRadius` in pixels rounds the corners (up to half the shorter side), and `rotation` turns the
  // rectangle counter-clockwise about its centre, in radians.
  void DrawRect(float x, float y, float w, float h, glm::vec4 color, TextureId texture = 0, float fillAmount = 1.0f,
                float cornerRadius = 0, float rotation = 0);
  // Queues UTF-8 text ('\n' breaks lines) placed in the rectangle (x, y, w, h) by `align`; text larger
  // than the rectangle overflows it. Sizes are rounded to whole pixels (1..512). Rendered strings are
  // cached by text and size, so steady frames upload nothing.
  void DrawText(std::string_view text, float x, float y, float w, float h, float fontSizePx, glm::vec4 color,
                TextAlign align);
  // Width and height in pixels that DrawText would cover at fontSizePx.
  glm::vec2 MeasureText(std::string_view text, float fontSizePx);
  // Loads contentDir/textures/<name>.png once and returns its id (the same id on later calls); 0 when
  // it is missing or unreadable (LastError says why).
  TextureId LoadTexture(const std::string& name);

  // Draws everything queued: the rest of the 3D pass, then the 2D pass.
  void EndFrame();
  // Writes the back buffer's bottom-left widthPx x heightPx pixels to a PNG at `path`, top row first;
  // call after EndFrame and before the swap. False when the size is bad or the file cannot be written.
  bool SavePng(const std::string& path, int widthPx, int heightPx);

  // Text textures now cached (at most kTextCacheEntries after EndFrame).
  std::size_t CachedTextCount() const;
  // Why the last LoadTexture or SavePng failed.
  const std::string& LastError() const;

 private:
  struct Impl;
  explicit Renderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl;
};

}  // namespace platform
