#pragma once
// Poses of a skeleton: sampling a clip, blending two poses, and the skinning palette. Poses are fixed
// arrays, so none of this allocates.
#include <array>

#include <glm/glm.hpp>

#include "platform/assets/ModelAsset.h"

namespace platform {

struct Pose {
  std::array<JointPose, kMaxSkinJoints> joints;
  int count = 0;
};

/// Per-joint blend weights 0..1 (for a layer that moves only part of the body).
using JointMask = std::array<float, kMaxSkinJoints>;

/// The skeleton's rest pose.
void RestPose(const Skeleton& skeleton, Pose& out);
/// `clip` at `seconds` (clamped into the clip) over the rest pose: joints the clip leaves alone keep their rest.
void SampleClip(const Skeleton& skeleton, const AnimationClip& clip, float seconds, Pose& out);
/// out = a blended towards b by t (0 = a, 1 = b), per joint scaled by mask when given. out may be a.
void BlendPoses(const Pose& a, const Pose& b, float t, const JointMask* mask, Pose& out);
/// Model-space matrix of every joint for `pose`.
void ModelSpaceMatrices(const Skeleton& skeleton, const Pose& pose, glm::mat4* out);
/// Skinning matrices (model space times inverse bind) for `pose`; `out` holds skeleton.Count() matrices.
void SkinningPalette(const Skeleton& skeleton, const Pose& pose, glm::mat4* out);
/// Mask of `root` and every joint below it.
JointMask MaskBelow(const Skeleton& skeleton, int root);

}  // namespace platform
