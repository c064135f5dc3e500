/*
 * Turns animation clips into joint poses, mixes poses, and turns a pose into the matrices that
 * move a mesh's vertices. Sampling starts from the rest pose and overwrites just the parts a track
 * drives. Matrices are then built from parent to child and multiplied by the inverse bind
 * matrices. The functions keep no state and write their results into storage the caller provides.
 */
#include "platform/animation/Pose.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace platform {

namespace {

// Scaling the rotation's columns and setting the last one gives translation * rotation * scale
// without full matrix products.
glm::mat4 PoseMatrix(const JointPose& p) {
  glm::mat4 m = glm::mat4_cast(p.rotation);
  m[0] *= p.scale.x;
  m[1] *= p.scale.y;
  m[2] *= p.scale.z;
  m[3] = glm::vec4(p.translation, 1.0f);
  return m;
}

glm::quat Nlerp(const glm::quat& a, glm::quat b, float t) {
  // The short way round: q and -q are the same rotation.
  if (glm::dot(a, b) < 0.0f) b = -b;
  return glm::normalize(glm::quat(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t));
}

// Track values hold a rotation as x, y, z, w, while glm's constructor takes w first.
glm::quat AsQuat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }

}  // namespace

void RestPose(const Skeleton& skeleton, Pose& out) {
  out.count = std::min(skeleton.Count(), kMaxSkinJoints);
  for (int j = 0; j < out.count; ++j) out.joints[static_cast<std::size_t>(j)] = skeleton.rest[static_cast<std::size_t>(j)];
}

void SampleClip(const Skeleton& skeleton, const AnimationClip& clip, float seconds, Pose& out) {
  RestPose(skeleton, out);
  for (const ClipTrack& track : clip.tracks) {
    if (track.joint < 0 || track.joint >= out.count || track.times.empty()) continue;
    const auto& times = track.times;
    glm::vec4 value;
    if (seconds <= times.front()) {
      value = track.values.front();
    } else if (seconds >= times.back()) {
      value = track.values.back();
    } else {
      // The time lies strictly between the first and last key here, so hi is at least 1 and inside
      // the list. With keys at 0, 0.5 and 1.0, time 0.75 gives hi 2, lo 1 and f 0.5. A step track
      // keeps f at 0 and so holds key lo.
      const auto hi = static_cast<std::size_t>(std::upper_bound(times.begin(), times.end(), seconds) - times.begin());
      const std::size_t lo = hi - 1;
      const float f = track.step ? 0.0f : (seconds - times[lo]) / (times[hi] - times[lo]);
      if (track.path == ClipTrack::Path::Rotation) {
        const glm::quat q = Nlerp(AsQuat(track.values[lo]), AsQuat(track.values[hi]), f);
        value = glm::vec4(q.x, q.y, q.z, q.w);
      } else {
        value = track.values[lo] + (track.values[hi] - track.values[lo]) * f;
      }
    }
    JointPose& p = out.joints[static_cast<std::size_t>(track.joint)];
    switch (track.path) {
      case ClipTrack::Path::Translation: p.translation = glm::vec3(value); break;
      case ClipTrack::Path::Rotation: p.rotation = AsQuat(value); break;
      case ClipTrack::Path::Scale: p.scale = glm::vec3(value); break;
    }
  }
}

void BlendPoses(const Pose& a, const Pose& b, float t, const JointMask* mask, Pose& out) {
  out.count = std::min(a.count, b.count);
  for (int j = 0; j < out.count; ++j) {
    const auto i = static_cast<std::size_t>(j);
    const float w = mask ? t * (*mask)[i] : t;
    const JointPose& pa = a.joints[i];
    const JointPose& pb = b.joints[i];
    JointPose& o = out.joints[i];
    // At the ends the joint is copied whole, so a masked-out joint keeps a's values exactly, with
    // no rounding from Nlerp.
    if (w <= 0.0f) {
      o = pa;
    } else if (w >= 1.0f) {
      o = pb;
    } else {
      o.translation = pa.translation + (pb.translation - pa.translation) * w;
      o.rotation = Nlerp(pa.rotation, pb.rotation, w);
      o.scale = pa.scale + (pb.scale - pa.scale) * w;
    }
  }
}

void ModelSpaceMatrices(const Skeleton& skeleton, const Pose& pose, glm::mat4* out) {
  const int n = std::min(pose.count, skeleton.Count());
  for (int j = 0; j < n; ++j) {
    const auto i = static_cast<std::size_t>(j);
    const int parent = skeleton.parents[i];
    // Parents come before their children, so the parent's matrix is already done.
    out[i] = (parent < 0 ? skeleton.rootParent[i] : out[static_cast<std::size_t>(parent)]) * PoseMatrix(pose.joints[i]);
  }
}

void SkinningPalette(const Skeleton& skeleton, const Pose& pose, glm::mat4* out) {
  ModelSpaceMatrices(skeleton, pose, out);
  const int n = std::min(pose.count, skeleton.Count());
  // This needs its own pass: children multiply by their parent's plain model-space matrix, so the
  // inverse bind may go in only when all joints are done.
  for (int j = 0; j < n; ++j) out[j] = out[j] * skeleton.inverseBind[static_cast<std::size_t>(j)];
}

JointMask MaskBelow(const Skeleton& skeleton, int root) {
  JointMask mask{};
  for (int j = 0; j < std::min(skeleton.Count(), kMaxSkinJoints); ++j) {
    // Walks from each joint towards its root. With root 1 and the chain 4, 2, 1, joint 4 gets
    // weight 1; a chain that ends without meeting root stays 0.
    for (int p = j; p >= 0; p = skeleton.parents[static_cast<std::size_t>(p)]) {
      if (p == root) {
        mask[static_cast<std::size_t>(j)] = 1.0f;
        break;
      }
    }
  }
  return mask;
}

}  // namespace platform
