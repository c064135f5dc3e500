/*
 * Keeps a base motion and an upper-body motion for one model and turns them into a pose on
 * request. The play calls only choose motions and set up fades, Advance moves phases and weights,
 * and EvaluatePose reads that state without changing it. Each layer holds the current motion and
 * the one it replaces, so a layer crossfades between two motions at most. The upper layer is then
 * laid over the base through a joint mask that Bind builds, so Bind must come before any play call
 * has an effect.
 */
#include "platform/animation/ClipBlender.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// Fades of 0.1 ms or less give speed 0, which callers must treat as an immediate change, since
// Advance would never move a weight at that speed.
float FadeSpeed(float seconds) { return seconds > 1e-4f ? 1.0f / seconds : 0.0f; }
}  // namespace

void ClipBlender::Bind(const ModelAsset* model) {
  model_ = model;
  base_ = Layer{};
  upper_ = Layer{};
  upperWeight_ = upperTarget_ = upperSpeed_ = 0.0f;
  upperMask_ = JointMask{};
  if (model_ != nullptr) {
    const int spine = model_->skeleton.Find("spine");
    // A skeleton without a joint called "spine" keeps an all-zero mask, so the upper layer then
    // moves nothing.
    if (spine >= 0) upperMask_ = MaskBelow(model_->skeleton, spine);
  }
}

// A blend's cycle length lies between its clips' lengths: 1.0 s and 0.6 s at mix 0.5 give 0.8 s.
// Both clips share one phase over that length, which keeps their cycles in step.
float ClipBlender::Length(const Motion& m) const {
  if (model_ == nullptr || m.a < 0) return 0.0f;
  const float la = model_->clips[static_cast<std::size_t>(m.a)].duration;
  if (m.b < 0) return la;
  const float lb = model_->clips[static_cast<std::size_t>(m.b)].duration;
  return la + (lb - la) * m.mix;
}

// The replaced motion keeps its phase and goes on playing while it fades out; whatever was fading
// out before it is dropped. With nothing to fade from, the new motion counts fully at once.
void ClipBlender::Start(Layer& layer, const Motion& next, float fadeSeconds) {
  layer.previous = layer.current;
  layer.current = next;
  const bool fromNothing = layer.previous.a < 0;
  layer.fade = fromNothing || fadeSeconds <= 1e-4f ? 1.0f : 0.0f;
  layer.fadeSpeed = FadeSpeed(fadeSeconds);
}

void ClipBlender::Play(int clip, bool loop, float fadeSeconds, float rate) {
  if (model_ == nullptr || clip >= static_cast<int>(model_->clips.size())) return;
  Motion& cur = base_.current;
  // The same single clip keeps its phase, so calling this each frame does not restart it. A blend
  // that has this clip as its first one is not a match.
  if (cur.a == clip && cur.b < 0 && cur.group < 0) {
    cur.rate = rate;
    cur.loop = loop;
    return;
  }
  Motion next;
  next.a = clip;
  next.rate = rate;
  next.loop = loop;
  Start(base_, next, fadeSeconds);
}

void ClipBlender::PlayBlend(int group, int a, int b, float mix, float fadeSeconds, float rate) {
  if (model_ == nullptr) return;
  const int n = static_cast<int>(model_->clips.size());
  if (a >= n || b >= n) return;
  mix = std::clamp(mix, 0.0f, 1.0f);
  Motion& cur = base_.current;
  // Within a group only the clips, mix and rate change. The phase carries over, so a stride at 0.4
  // in one pair goes on from 0.4 in the next.
  if (group >= 0 && cur.group == group) {
    cur.a = a;
    cur.b = b;
    cur.mix = mix;
    cur.rate = rate;
    return;
  }
  Motion next;
  next.a = a;
  next.b = b;
  next.mix = mix;
  next.rate = rate;
  next.group = group;
  next.loop = true;
  Start(base_, next, fadeSeconds);
}

void ClipBlender::Restart() { base_.current.phase = 0.0f; }

void ClipBlender::SetPhase(float share) { base_.current.phase = std::clamp(std::isfinite(share) ? share : 0.0f, 0.0f, 1.0f); }

void ClipBlender::PlayUpper(int clip, bool loop, float fadeSeconds, float rate) {
  if (model_ == nullptr || clip >= static_cast<int>(model_->clips.size())) return;
  upperTarget_ = clip >= 0 ? 1.0f : 0.0f;
  upperSpeed_ = FadeSpeed(fadeSeconds);
  if (upperSpeed_ == 0.0f) upperWeight_ = upperTarget_;
  Motion& cur = upper_.current;
  if (cur.a == clip) {
    cur.rate = rate;
    cur.loop = loop;
    return;
  }
  Motion next;
  next.a = clip;
  next.rate = rate;
  next.loop = loop;
  // Fading the whole layer in from nothing needs no crossfade inside it.
  Start(upper_, next, upperWeight_ > 0.0f ? fadeSeconds : 0.0f);
}

void ClipBlender::RestartUpper() { upper_.current.phase = 0.0f; }

void ClipBlender::StopUpper(float fadeSeconds) {
  upperTarget_ = 0.0f;
  upperSpeed_ = FadeSpeed(fadeSeconds);
  if (upperSpeed_ == 0.0f) upperWeight_ = 0.0f;
}

void ClipBlender::Step(Motion& m, float seconds) const {
  const float length = Length(m);
  // A motion without length goes straight to its end, so a non-looping one reports itself finished
  // instead of dividing by zero.
  if (length <= 1e-5f) {
    m.phase = 1.0f;
    return;
  }
  m.phase += seconds * m.rate / length;
  // Dropping the whole part wraps both ways: 1.1 becomes 0.1, and -0.1 under a negative rate
  // becomes 0.9.
  if (m.loop) m.phase -= std::floor(m.phase);
  else m.phase = std::clamp(m.phase, 0.0f, 1.0f);
}

void ClipBlender::Advance(float seconds) {
  if (model_ == nullptr || !(seconds > 0.0f) || !std::isfinite(seconds)) return;
  for (Layer* layer : {&base_, &upper_}) {
    Step(layer->current, seconds);
    if (layer->fade < 1.0f) {
      Step(layer->previous, seconds);
      layer->fade = std::min(1.0f, layer->fade + seconds * layer->fadeSpeed);
    }
  }
  if (upperWeight_ < upperTarget_) upperWeight_ = std::min(upperTarget_, upperWeight_ + seconds * upperSpeed_);
  else if (upperWeight_ > upperTarget_) upperWeight_ = std::max(upperTarget_, upperWeight_ - seconds * upperSpeed_);
  // Once faded out, the layer forgets its clip, so playing that clip again starts at phase 0
  // rather than where it stopped.
  if (upperWeight_ <= 0.0f && upperTarget_ <= 0.0f) upper_ = Layer{};
}

void ClipBlender::Sample(const Motion& m, Workspace& work, Pose& scratch, Pose& out) const {
  const Skeleton& s = model_->skeleton;
  if (m.a < 0) {
    RestPose(s, out);
    return;
  }
  const AnimationClip& a = model_->clips[static_cast<std::size_t>(m.a)];
  SampleClip(s, a, m.phase * a.duration, out);
  if (m.b >= 0 && m.mix > 0.0f) {
    const AnimationClip& b = model_->clips[static_cast<std::size_t>(m.b)];
    SampleClip(s, b, m.phase * b.duration, scratch);
    BlendPoses(out, scratch, m.mix, nullptr, out);
  }
  (void)work;
}

// Uses work.b and work.c as scratch, so out must be neither of them; EvaluatePose therefore gives
// the upper layer work.d.
void ClipBlender::SampleLayer(const Layer& layer, Workspace& work, Pose& out) const {
  Sample(layer.current, work, work.b, out);
  if (layer.fade < 1.0f) {
    Sample(layer.previous, work, work.b, work.c);
    BlendPoses(work.c, out, layer.fade, nullptr, out);
  }
}

void ClipBlender::EvaluatePose(Workspace& work, Pose& out) const {
  if (model_ == nullptr) {
    out.count = 0;
    return;
  }
  SampleLayer(base_, work, out);
  if (upperWeight_ > 0.0f && upper_.current.a >= 0) {
    SampleLayer(upper_, work, work.d);
    BlendPoses(out, work.d, upperWeight_, &upperMask_, out);
  }
}

void ClipBlender::Evaluate(Workspace& work, glm::mat4* palette) const {
  if (model_ == nullptr) return;
  EvaluatePose(work, work.base);
  SkinningPalette(model_->skeleton, work.base, palette);
}

}  // namespace platform
