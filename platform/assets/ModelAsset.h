#pragma once
// A skinned model as the game uses it: one triangle mesh whose vertices follow up to four joints,
// the skeleton (parents before children), the animation clips and the base-colour texture.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

/// Most joints one skin may have: the vertex shader keeps one matrix per joint in uniforms, and 48
/// matrices (192 vectors) leave room for the rest within OpenGL ES 3.0's guaranteed 256.
inline constexpr int kMaxSkinJoints = 48;

struct SkinnedVertex {
  float position[3];
  float normal[3];
  float uv[2];
  std::uint8_t joints[4];
  float weights[4];
};

/// One joint's local transform.
struct JointPose {
  glm::vec3 translation{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
};

struct Skeleton {
  std::vector<std::string> names;
  std::vector<int> parents;              // index of the parent joint, -1 for a root; always below the joint's own
  std::vector<JointPose> rest;           // the nodes' own transforms
  std::vector<glm::mat4> inverseBind;    // model space to each joint's space at bind time
  std::vector<glm::mat4> rootParent;     // transform of a root joint's ancestors outside the skin (identity below)
  int Count() const { return static_cast<int>(names.size()); }
  /// The joint called `name`, or -1.
  int Find(std::string_view name) const;
};

/// Keys for one property of one joint; `values` holds xyz (translation, scale) or xyzw (rotation).
struct ClipTrack {
  enum class Path : std::uint8_t { Translation, Rotation, Scale };
  int joint = 0;
  Path path = Path::Rotation;
  bool step = false;  // hold each key until the next instead of interpolating
  std::vector<float> times;
  std::vector<glm::vec4> values;
};

struct AnimationClip {
  std::string name;
  float duration = 0.0f;  // seconds: the last key time of any track
  std::vector<ClipTrack> tracks;
};

struct ModelAsset {
  std::vector<SkinnedVertex> vertices;
  std::vector<std::uint32_t> indices;
  Skeleton skeleton;
  std::vector<AnimationClip> clips;
  glm::vec4 baseColor{1.0f};
  int textureWidth = 0;  // 0 when the material has no texture
  int textureHeight = 0;
  std::vector<std::uint8_t> texturePixels;  // RGBA, top row first
  glm::vec3 boundsMin{0.0f};
  glm::vec3 boundsMax{0.0f};

  /// The clip called `name`, or -1.
  int FindClip(std::string_view name) const;
};

/// A loaded model, or why the file cannot be used.
struct ModelLoadResult {
  std::shared_ptr<const ModelAsset> model;
  std::string error;
};

/// Reads a glTF 2.0 binary (.glb) from memory and checks everything the game relies on: every accessor
/// (type, component type, count, stride, bounds), the skin (at most kMaxSkinJoints joints, parents
/// before children, no loops), joint indices, weights, key times, materials and embedded PNG images.
ModelLoadResult LoadModelFromMemory(const std::uint8_t* data, std::size_t size);

}  // namespace platform
