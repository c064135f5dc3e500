#pragma once

#include <array>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "platform/render/RenderTypes.h"
#include "platform/render/ShaderProgram.h"

namespace platform {

// What the 3D pass is lit and seen with.
struct SceneLighting {
  Camera3D camera;
  glm::vec3 directionToLight{0.3f, 1.0f, 0.4f};
  glm::vec3 lightColor{1.0f};
  float ambient = 0.35f;
  glm::vec3 skyAmbient{1.0f};
  glm::vec3 groundAmbient{0.7f};
  glm::vec3 fogColor{0.7f, 0.85f, 1.0f};
  float fogStart = 60.0f;
  float fogEnd = 240.0f;
  // The material textures (a 2D array, one layer per kMaterialNames entry; 0 = none loaded) and
  // each material's tile size in metres (0: fit each face once).
  GLuint materialArray = 0;
  float tileSize[kMaterialCount] = {};
  // The sun's shadow: a depth texture with compare mode on, sampled with sampler2DShadow, and the
  // matrix from world space to its 0..1 texture coordinates and depth. Other passes (skinned
  // models) sample the same map with the same matrix; shadowTexture is 0 when shadows are off.
  GLuint shadowTexture = 0;
  glm::mat4 lightViewProjection{1.0f};  // world to the sun's clip space (for drawing casters)
  glm::mat4 shadowMatrix{1.0f};         // world to shadow-map texture space
  int shadowSize = 0;
};

// The sun's shadow map: a square depth texture and the framebuffer that draws into it.
class ShadowMap {
 public:
  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;
  // (Re)allocates at size x size; false when the driver refuses (shadows then stay off).
  bool Ensure(int size);
  // Binds the map for drawing depth and clears it; End puts back the framebuffer and viewport that
  // were bound before.
  void Begin();
  void End();
  GLuint Texture() const { return depth; }
  int Size() const { return size; }

 private:
  GLuint framebuffer = 0;
  GLuint depth = 0;
  int size = 0;
  bool failed = false;
  GLint savedFramebuffer = 0;
  GLint savedViewport[4] = {0, 0, 1, 1};
};

// Something drawn in the same pass as the meshes (the skinned models): into the sun's shadow map while
// it is bound, then lit after the opaque meshes and before the translucent ones, so these blend over it.
class SceneCaster {
 public:
  virtual void DrawDepth(const SceneLighting& scene) = 0;
  virtual void DrawLit(const SceneLighting& scene, bool shadowsOn) = 0;

 protected:
  ~SceneCaster() = default;
};

// The renderer's 3D pass: queues primitive instances and draws them instanced, one draw per mesh kind
// (and winding) for the opaque ones, then the translucent ones far to near. Also draws the sky.
// Queues keep their capacity, so steady frames do not allocate.
class MeshPass {
 public:
  MeshPass() = default;
  ~MeshPass();
  MeshPass(const MeshPass&) = delete;
  MeshPass& operator=(const MeshPass&) = delete;

  // Builds the meshes and programs; false with a message when GL refuses.
  bool Init(std::string* error);
  // Queues one instance; invisible colours and unknown kinds are dropped. `material` indexes
  // kMaterialNames (-1: the plain colour).
  void Add(MeshKind kind, const glm::mat4& model, glm::vec4 color, int material = -1);
  // True when nothing is queued.
  bool Empty() const { return queued == 0; }
  // Draws and forgets everything queued, with depth testing, into the current viewport. With a
  // shadow map given (and scene.shadowTexture set) the opaque meshes, and `others`, are first drawn
  // into it; `others` is drawn lit between the opaque and the translucent meshes.
  void Flush(const SceneLighting& scene, ShadowMap* shadow = nullptr, SceneCaster* others = nullptr);
  // Drops everything queued without drawing.
  void Clear();
  // Fills the viewport with the sky gradient seen from `camera`.
  void DrawSky(const Camera3D& camera, glm::vec3 horizon, glm::vec3 zenith, glm::vec3 ground, glm::vec3 toSun,
               glm::vec3 sunColor, float timeSeconds, GLuint clouds);

 private:
  struct Instance {
    float model[16];
    float normal[9];
    float color[4];
    float material;  // index + 1; 0 for the plain colour
  };
  struct Translucent {
    float distance;
    int queue;
    int order;  // call order, to keep equal distances stable without stable_sort's buffer
    Instance instance;
  };
  struct Batch {
    int queue;  // kind * 2 + mirrored
    GLint first;
    GLsizei count;
    bool blended;
  };
  struct MeshBuffers {
    GLuint vao = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
  };
  static constexpr int kQueues = kMeshKindCount * 2;

  void PointInstanceAttributes(GLint first) const;
  void DrawShadows(const SceneLighting& scene, ShadowMap& shadow, SceneCaster* others);
  void UseMeshProgram(const SceneLighting& scene, bool shadowsOn) const;
  static bool Inside(const std::array<glm::vec4, 6>& planes, const Instance& instance, float unitRadius);

  std::array<MeshBuffers, kMeshKindCount> meshes{};
  std::array<std::vector<Instance>, kQueues> opaque;
  std::vector<Translucent> translucent;
  std::vector<Instance> stream;
  std::vector<Batch> batches;
  std::vector<Batch> shadowBatches;
  std::size_t queued = 0;
  GLuint instanceBuffer = 0;
  GLsizeiptr instanceCapacity = 0;
  ShaderProgram meshProgram;
  ShaderProgram skyProgram;
  ShaderProgram shadowProgram;
  GLuint skyVao = 0;
};

}  // namespace platform
