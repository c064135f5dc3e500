/*
 * Checks the poses, skinning matrices and memory use of the clip blender on a two-joint strip
 * built in memory. A test loads the strip, binds a blender to it, chooses clips, moves the time
 * and evaluates through a workspace that blenders can share. Blenders are bound to a raw pointer,
 * so each test holds the shared model until its end. Results are read as the turn of the second
 * joint, the tip, about Z.
 */
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "TestGlb.h"
#include "platform/animation/ClipBlender.h"

namespace {

// EXPECT is used because an ASSERT cannot return from a function with a value. The callers
// therefore assert the pointer themselves before using it.
std::shared_ptr<const platform::ModelAsset> Strip() {
  const auto bytes = testing_support::SkinnedStrip().Pack();
  auto loaded = platform::LoadModelFromMemory(bytes.data(), bytes.size());
  EXPECT_TRUE(loaded.model) << loaded.error;
  return loaded.model;
}

// The quaternion's angle carries no direction; that lies in its axis. An axis pointing down Z
// flips the sign, so 45 degrees about -Z reads as -45 and a turn the wrong way fails.
float TipAngleDegrees(const platform::Pose& pose) {
  return glm::degrees(glm::angle(pose.joints[1].rotation)) * (glm::axis(pose.joints[1].rotation).z < 0.0f ? -1.0f : 1.0f);
}

TEST(ClipBlender, SamplingAndBlendingGiveTheExpectedJointPose) {
  const auto model = Strip();
  ASSERT_TRUE(model);
  const int bend = model->FindClip("bend");
  const int hold = model->FindClip("hold");
  platform::ClipBlender blender;
  blender.Bind(model.get());
  platform::ClipBlender::Workspace work;
  platform::Pose pose;

  struct Case {
    float bendAt;   // seconds into "bend"
    float mix;      // towards "hold"
    float degrees;  // the tip's turn about Z
  };
  // "bend" turns 0..90 over its second; "hold" stays at 90; the blend is halfway between.
  const Case cases[] = {{0.0f, 0.0f, 0.0f}, {0.5f, 0.0f, 45.0f}, {1.0f, 0.0f, 90.0f}, {0.0f, 0.5f, 45.0f}, {0.0f, 1.0f, 90.0f}};
  for (const Case& c : cases) {
    blender.Bind(model.get());
    blender.PlayBlend(0, bend, hold, c.mix, 0.0f);
    // The phase is a fraction of the clip. "bend" lasts one second, so dividing by 1.0 turns
    // seconds into phase: 0.5 s gives 0.5 and 45 degrees. A clip of another length would need its
    // own divisor.
    blender.SetPhase(c.bendAt / 1.0f);
    blender.EvaluatePose(work, pose);
    EXPECT_NEAR(TipAngleDegrees(pose), c.degrees, 0.05f) << "bend at " << c.bendAt << " mix " << c.mix;
    EXPECT_FLOAT_EQ(pose.joints[1].translation.y, 1.0f) << "untouched channels keep the rest pose";
  }

  // The palette puts the tip's vertex (at 0.1, 1, 0 in the bind pose) where the 45-degree pose takes it.
  blender.Bind(model.get());
  // No phase is set, so "bend" is at its start, 0 degrees; mixed half and half with "hold" at 90
  // this gives 45.
  blender.PlayBlend(0, bend, hold, 0.5f, 0.0f);
  glm::mat4 palette[2];
  blender.Evaluate(work, palette);
  // The tip joint sits at (0, 1, 0), so the vertex lies 0.1 along X from it. Turned by 45 degrees,
  // that offset becomes about (0.0707, 0.0707), and the vertex lands near (0.0707, 1.0707).
  const glm::vec4 moved = palette[1] * glm::vec4(0.1f, 1.0f, 0.0f, 1.0f);
  const float c45 = std::cos(glm::radians(45.0f));
  EXPECT_NEAR(moved.x, 0.1f * c45, 1e-4f);
  EXPECT_NEAR(moved.y, 1.0f + 0.1f * c45, 1e-4f);
}

TEST(ClipBlender, CrossfadesAndTheUpperLayerSettle) {
  const auto model = Strip();
  ASSERT_TRUE(model);
  platform::ClipBlender blender;
  blender.Bind(model.get());
  platform::ClipBlender::Workspace work;
  platform::Pose pose;
  blender.Play(model->FindClip("bend"), false, 0.0f);
  // The fade lasts 0.2 s and no time has passed yet, so the new clip has no weight in the first
  // pose.
  blender.Play(model->FindClip("hold"), true, 0.2f);
  blender.EvaluatePose(work, pose);
  EXPECT_NEAR(TipAngleDegrees(pose), 0.0f, 0.05f) << "a crossfade starts from what played";
  blender.Advance(0.1f);
  blender.EvaluatePose(work, pose);
  // Halfway through the fade: "bend" has moved to 9 degrees, "hold" is at 90.
  EXPECT_NEAR(TipAngleDegrees(pose), (9.0f + 90.0f) * 0.5f, 0.5f);
  // Now 0.3 s have passed, more than the fade's 0.2 s, so "hold" is alone.
  blender.Advance(0.2f);
  blender.EvaluatePose(work, pose);
  EXPECT_NEAR(TipAngleDegrees(pose), 90.0f, 0.05f);
  // A one-shot that does not loop holds its last frame.
  blender.Play(model->FindClip("bend"), false, 0.0f);
  // Far past the one-second clip in a single step, so the end must be noticed even when it is
  // jumped over.
  blender.Advance(5.0f);
  EXPECT_TRUE(blender.BaseFinished());
}

// Eight blenders share one workspace, with a blend and an upper layer running on each, and no
// frame after the first may touch the heap.
TEST(ClipBlender, SteadyFramesAllocateNothing) {
  const auto model = Strip();
  ASSERT_TRUE(model);
  std::vector<platform::ClipBlender> blenders(8);
  for (auto& b : blenders) {
    b.Bind(model.get());
    b.PlayBlend(0, model->FindClip("bend"), model->FindClip("hold"), 0.3f, 0.1f);
    b.PlayUpper(model->FindClip("hold"), true, 0.1f);
  }
  platform::ClipBlender::Workspace work;
  std::vector<glm::mat4> palettes(blenders.size() * platform::kMaxSkinJoints);
  auto frame = [&](int i) {
    std::size_t at = 0;
    for (auto& b : blenders) {
      // The mix runs from 0 to 0.9 over ten frames and a one-shot cuts in on each seventh. As 7
      // and 10 share no factor, over 70 frames the one-shot meets each of the ten mixes.
      b.PlayBlend(0, model->FindClip("bend"), model->FindClip("hold"), static_cast<float>(i % 10) * 0.1f, 0.1f);
      if (i % 7 == 0) b.Play(model->FindClip("bend"), false, 0.1f);
      b.Advance(1.0f / 60.0f);
      b.Evaluate(work, &palettes[at]);
      // Each blender has room for the largest skin in the palette array, so the offset moves by
      // that limit and not by the strip's two joints.
      at += platform::kMaxSkinJoints;
    }
  };
  // The first frame runs before counting starts, so buffers may grow to their working size here.
  frame(0);
  testing_support::AllocationScope scope;
  for (int i = 1; i < 300; ++i) frame(i);
  EXPECT_EQ(scope.Count(), 0u);
}

}  // namespace
