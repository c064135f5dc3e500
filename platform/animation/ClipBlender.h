#pragma once
// Plays a model's clips on two layers: the base layer (locomotion blended by speed, or one clip) and an
// upper-body layer (aim, fire, reload, hit) over it. Changes of clip crossfade. Advancing only moves
// clocks and weights; the pose is worked out in Evaluate, which only a drawn model calls.
#include "platform/animation/Pose.h"

namespace platform {

class ClipBlender {
 public:
  /// Poses Evaluate works in; one per renderer, reused for every model.
  struct Workspace {
    Pose a, b, c, d, base;
  };

  /// Attaches the blender to `model` (nullptr detaches) and resets both layers to nothing playing.
  void Bind(const ModelAsset* model);
  const ModelAsset* Model() const { return model_; }

  /// Base layer: plays clip `clip` (an index in the model; -1 the rest pose), crossfading from the
  /// current motion over `fadeSeconds`. Playing the clip already playing changes only its rate.
  /// `rate` scales the clip's speed; a clip that does not loop holds its last frame.
  void Play(int clip, bool loop, float fadeSeconds, float rate = 1.0f);
  /// Base layer: a blend of two looping clips by `mix` (0 = a, 1 = b) whose cycles keep in step. Moving
  /// between pairs of the same `group` (say, idle-walk to walk-run) keeps the phase and needs no fade.
  void PlayBlend(int group, int a, int b, float mix, float fadeSeconds, float rate = 1.0f);
  /// Restarts the base layer's current clip from the beginning.
  void Restart();
  /// Puts the base layer's current clip at `share` (0..1) of its length, for clips timed by the game.
  void SetPhase(float share);
  /// Upper-body layer: plays `clip` over the base from the spine up, fading the layer in over `fadeSeconds`.
  void PlayUpper(int clip, bool loop, float fadeSeconds, float rate = 1.0f);
  /// Restarts the upper layer's clip (a second shot of the same recoil).
  void RestartUpper();
  /// Fades the upper layer out over `fadeSeconds`.
  void StopUpper(float fadeSeconds);

  /// Moves the clocks and fades on by `seconds` of game time.
  void Advance(float seconds);
  /// Skinning palette for the current pose: skeleton.Count() matrices into `palette`.
  void Evaluate(Workspace& work, glm::mat4* palette) const;
  /// The current pose into `out` (tests; the palette comes from it).
  void EvaluatePose(Workspace& work, Pose& out) const;

  /// The base layer's clip (its first clip when blending), -1 for none.
  int BaseClip() const { return base_.current.a; }
  /// Share 0..1 of the base clip played.
  float BasePhase() const { return base_.current.phase; }
  /// True once a base clip that does not loop has reached its end.
  bool BaseFinished() const { return !base_.current.loop && base_.current.phase >= 1.0f; }
  int UpperClip() const { return upper_.current.a; }
  float UpperWeight() const { return upperWeight_; }
  bool UpperFinished() const { return !upper_.current.loop && upper_.current.phase >= 1.0f; }

 private:
  struct Motion {
    int a = -1;
    int b = -1;
    float mix = 0.0f;
    float phase = 0.0f;  // share of the cycle played, 0..1
    float rate = 1.0f;
    int group = -1;
    bool loop = true;
  };
  struct Layer {
    Motion current;
    Motion previous;
    float fade = 1.0f;      // 0..1 from previous to current
    float fadeSpeed = 0.0f; // per second
  };

  float Length(const Motion& m) const;
  void Start(Layer& layer, const Motion& next, float fadeSeconds);
  void Step(Motion& m, float seconds) const;
  void Sample(const Motion& m, Workspace& work, Pose& scratch, Pose& out) const;
  void SampleLayer(const Layer& layer, Workspace& work, Pose& out) const;

  const ModelAsset* model_ = nullptr;
  Layer base_;
  Layer upper_;
  float upperWeight_ = 0.0f;
  float upperTarget_ = 0.0f;
  float upperSpeed_ = 0.0f;
  JointMask upperMask_{};
};

}  // namespace platform
