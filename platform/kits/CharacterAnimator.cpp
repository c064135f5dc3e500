/*
 * Picks clips for a character model by watching the kits on the same object. Start finds the model
 * and records position, health and shot count as baselines. Update turns movement into a smoothed
 * speed, lets death override the rest, hands over to DriveThirdPerson when there is a walker and
 * to DriveShooter otherwise, and advances the blender last. Base, Phased and Locomotion set the
 * whole-body clip, while fire, reload, hit and aim run on a separate upper layer, its one-shots
 * timed by upperTimer_.
 */
#include "platform/kits/CharacterAnimator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/kits/CharacterHealth.h"
#include "platform/kits/EnemyAI.h"
#include "platform/kits/ThirdPersonCharacter.h"
#include "platform/physics/Rigidbody.h"
#include "platform/presentation/ModelRenderer.h"

namespace platform {

namespace {

// Must stay in the order of the Clip enum, since Start looks up clips_[c] from kClipNames[c]; an
// entry moved in one alone would play the wrong motion.
constexpr const char* kClipNames[] = {"idle",  "walk",         "run",        "sprint",     "crouch_idle", "crouch_walk",
                                      "jump",  "fall",         "land",       "roll",       "ladder_climb", "rope_climb",
                                      "wall_climb", "vault",   "step_up",    "hang",       "aim",         "fire",
                                      "reload", "hit",         "death"};

// The assigned figure wins, then a renderer on the object itself, then one among its children; an
// assigned figure without a ModelRenderer falls through to the same search.
ModelRenderer* FindModel(GameObject& from, const ObjectRef& figure) {
  if (GameObject* f = figure.Get())
    if (auto* m = f->GetComponent<ModelRenderer>()) return m;
  if (auto* m = from.GetComponent<ModelRenderer>()) return m;
  return from.GetComponentInChildren<ModelRenderer>();
}

// A clip the asset lacks has index -1 and gives length 0, so the timers set from it end at once.
float ClipLength(const ModelRenderer& r, int clip) {
  const ModelAsset* a = r.Asset();
  return a != nullptr && clip >= 0 ? a->clips[static_cast<std::size_t>(clip)].duration : 0.0f;
}

}  // namespace

void CharacterAnimator::Start() {
  renderer_ = FindModel(gameObject(), figure);
  walker_ = gameObject().GetComponent<ThirdPersonCharacter>();
  enemy_ = gameObject().GetComponent<EnemyAI>();
  health_ = gameObject().GetComponent<CharacterHealth>();
  lastPosition_ = transform().Position();
  standScaleY_ = transform().LocalScale().y;
  if (health_ != nullptr) lastHealth_ = health_->health;
  if (enemy_ != nullptr) lastShots_ = enemy_->shotsFired();
  if (renderer_ == nullptr) return;
  figureScaleY_ = renderer_->transform().LocalScale().y;
  renderer_->SetDriven(true);
  const ModelAsset* asset = renderer_->Asset();
  for (int c = 0; c < kClipCount; ++c) clips_[c] = asset != nullptr ? asset->FindClip(kClipNames[c]) : -1;
  if (walker_ != nullptr) walker_->SetFigureAnimated(true);
  renderer_->Animation().Play(Index(Idle), true, 0.0f);
}

void CharacterAnimator::Base(Clip clip, bool loop, float rate) {
  renderer_->Animation().Play(Index(clip), loop, fadeTime, rate);
}

// The clip gets rate 0 and its position from `share`, so the pose follows the progress of the move
// and not the clock.
void CharacterAnimator::Phased(Clip clip, float share) {
  ClipBlender& b = renderer_->Animation();
  b.Play(Index(clip), false, fadeTime * 0.5f, 0.0f);
  b.SetPhase(share);
}

void CharacterAnimator::Locomotion(float speed, bool low) {
  ClipBlender& b = renderer_->Animation();
  if (low) {
    // Above the clip's own speed the mix passes 1 and doubles as the playback rate: 2.7 m/s
    // against 1.8 gives 1.5, while slower walks keep rate 1.
    const float mix = crouchClipSpeed > 0.0f ? speed / crouchClipSpeed : 0.0f;
    b.PlayBlend(1, Index(CrouchIdle), Index(CrouchWalk), mix, fadeTime, std::max(1.0f, mix));
    return;
  }
  // Neighbouring clips by speed, blended; beyond the sprint the sprint plays faster.
  const float speeds[] = {0.0f, walkClipSpeed, runClipSpeed, sprintClipSpeed};
  const Clip clips[] = {Idle, Walk, Run, Sprint};
  // Finds the pair of clips around the speed, stopping at Run and Sprint: with the default speeds,
  // 5 m/s gives i = 2 and a mix of (5 - 3.5) / 3 = 0.5.
  int i = 0;
  while (i < 2 && speed > speeds[i + 1]) ++i;
  const float span = speeds[i + 1] - speeds[i];
  const float mix = span > 0.0f ? std::clamp((speed - speeds[i]) / span, 0.0f, 1.0f) : 0.0f;
  const float rate = speed > sprintClipSpeed && sprintClipSpeed > 0.0f ? speed / sprintClipSpeed : 1.0f;
  b.PlayBlend(0, Index(clips[i]), Index(clips[i + 1]), mix, fadeTime, rate);
}

void CharacterAnimator::Update() {
  if (renderer_ == nullptr || renderer_->Asset() == nullptr) return;
  const float dt = Time::deltaTime();
  // Speed is distance over dt, so a frame without time must stop here.
  if (dt <= 0.0f) return;
  const Vec3 p = transform().Position();
  const Vec3 moved = p - lastPosition_;
  lastPosition_ = p;
  // The smoothing gain is dt * 12 capped at 1: a 1/60 s frame closes a fifth of the gap, and a
  // long frame lands on the new speed without overshooting it.
  const float flat = std::sqrt(moved.x * moved.x + moved.z * moved.z) / dt;
  // A little smoothing keeps physics jitter out of the blend.
  speed_ += (std::isfinite(flat) ? flat - speed_ : 0.0f) * std::min(1.0f, dt * 12.0f);
  if (upperTimer_ > 0.0f) upperTimer_ -= dt;
  const bool dead = (walker_ != nullptr && walker_->IsDead()) || (health_ != nullptr && health_->IsDead());
  if (dead) {
    if (!dead_) {
      dead_ = true;
      renderer_->Animation().StopUpper(0.1f);
      renderer_->Animation().Play(Index(Death), false, 0.12f);
    }
  } else if (walker_ != nullptr) {
    DriveThirdPerson(dt);
  } else {
    DriveShooter(dt);
  }
  renderer_->Animation().Advance(dt);
}

void CharacterAnimator::DriveThirdPerson(float dt) {
  using Move = ThirdPersonCharacter::MoveKind;
  const Move move = walker_->CurrentMove();
  const int segment = walker_->MoveSegment();
  const float share = walker_->MoveSegmentShare();
  ClipBlender& b = renderer_->Animation();
  // Counts free air time; timed moves reset it, so leaving a rope does not look like a long fall.
  airTime_ = walker_->IsGrounded() || move != Move::None ? 0.0f : airTime_ + dt;
  switch (move) {
    case Move::Rope:
    case Move::LadderUp: {
      // A rope starts with a hang, segment 1 loops the climb, and later segments share the Step
      // clip in halves: segment 2 at share 0.5 shows phase 0.25, segment 3 at 0.5 shows 0.75.
      const Clip climb = move == Move::Rope ? Rope : Ladder;
      if (segment == 0) Base(move == Move::Rope ? Hang : climb, true);
      else if (segment == 1) Base(climb, true);
      else Phased(Step, std::min(1.0f, (static_cast<float>(segment - 2) + share) * 0.5f));
      return;
    }
    case Move::LadderDown:
      if (segment == 1) Base(Ladder, true, -1.0f);
      else Base(Idle, true);
      return;
    case Move::Wall: Phased(Wall, walker_->MoveShare()); return;
    case Move::Step: Phased(Step, walker_->MoveShare()); return;
    case Move::Hurdle: Phased(Vault, walker_->MoveShare()); return;
    case Move::None: break;
  }
  if (walker_->IsRolling()) {
    Phased(Roll, walker_->RollShare());
    return;
  }
  if (!walker_->IsGrounded()) {
    const Rigidbody* body = gameObject().GetComponent<Rigidbody>();
    const float rise = body != nullptr ? body->velocity().y : 0.0f;
    // A short step off an edge is not a fall.
    if (walker_->IsJumping() && rise > 0.5f) Base(Jump, false);
    else if (airTime_ > 0.15f || walker_->IsJumping()) Base(Fall, true);
    else Locomotion(speed_, walker_->IsLow());
    // Armed in the air, so the timer holds the full clip length at touchdown; a drop of 0.15 s or
    // less without a jump leaves it alone and plays no landing.
    if (airTime_ > 0.15f || walker_->IsJumping()) landTimer_ = ClipLength(*renderer_, Index(Land));
    return;
  }
  if (landTimer_ > 0.0f) {
    // Landing plays out unless the player runs straight on.
    if (b.BaseClip() != Index(Land)) {
      Base(Land, false);
      b.Restart();
    }
    landTimer_ -= dt;
    if (speed_ < 2.0f && landTimer_ > 0.0f) return;
    landTimer_ = 0.0f;
  }
  Locomotion(speed_, walker_->IsLow());
}

void CharacterAnimator::DriveShooter(float) {
  ClipBlender& b = renderer_->Animation();
  // Hits, from the health going down.
  if (health_ != nullptr) {
    // A hit during a running one-shot is skipped, not queued, because lastHealth_ is updated below
    // either way.
    if (health_->health < lastHealth_ - 1e-3f && upperTimer_ <= 0.0f) {
      b.PlayUpper(Index(Hit), false, 0.05f);
      b.RestartUpper();
      upperTimer_ = ClipLength(*renderer_, Index(Hit));
    }
    lastHealth_ = health_->health;
  }
  bool low = false;
  if (enemy_ != nullptr) {
    // The kit crouches an enemy behind cover by lowering its whole object; the figure keeps its own
    // height and crouches by its clip instead.
    const float scaleY = transform().LocalScale().y;
    low = scaleY < standScaleY_ * 0.95f;
    if (scaleY > 1e-4f) {
      Transform& figure = renderer_->transform();
      const Vec3 s = figure.LocalScale();
      // Cancels this object's squash for a figure below it: with a standing scale of 1 and a
      // crouched one of 0.6 the figure gets 1 / 0.6 = 1.67 times its own height scale, and the
      // product is unchanged.
      figure.SetLocalScale({s.x, figureScaleY_ * standScaleY_ / scaleY, s.z});
    }
    const bool peeking = enemy_->state() == EnemyAI::State::Peeking;
    if (enemy_->shotsFired() != lastShots_) {
      lastShots_ = enemy_->shotsFired();
      PlayFire();
    }
    // Aim changes wait for the one-shot to end; an enemy still peeking then swaps the spent clip
    // for Aim.
    if (upperTimer_ <= 0.0f) {
      if (peeking && !aiming_) b.PlayUpper(Index(Aim), true, 0.15f);
      else if (!peeking && aiming_) b.StopUpper(0.25f);
      else if (!peeking && b.UpperWeight() > 0.0f && b.UpperClip() != Index(Aim)) b.StopUpper(0.2f);
      else if (peeking && b.UpperClip() != Index(Aim)) b.PlayUpper(Index(Aim), true, 0.1f);
      aiming_ = peeking;
    }
  } else if (upperTimer_ <= 0.0f && b.UpperWeight() > 0.0f) {
    b.StopUpper(0.2f);
  }
  Locomotion(speed_, low);
}

void CharacterAnimator::PlayFire() {
  if (renderer_ == nullptr || dead_) return;
  ClipBlender& b = renderer_->Animation();
  b.PlayUpper(Index(Fire), false, 0.03f);
  b.RestartUpper();
  upperTimer_ = ClipLength(*renderer_, Index(Fire));
}

void CharacterAnimator::PlayReload(float seconds) {
  if (renderer_ == nullptr || dead_) return;
  const float length = ClipLength(*renderer_, Index(Reload));
  ClipBlender& b = renderer_->Animation();
  // Stretches the clip to the requested time: a 2 s clip over 4 s plays at rate 0.5.
  b.PlayUpper(Index(Reload), false, 0.1f, seconds > 0.0f && length > 0.0f ? length / seconds : 1.0f);
  b.RestartUpper();
  upperTimer_ = seconds > 0.0f ? seconds : length;
}

void CharacterAnimator::Describe(TypeBuilder<CharacterAnimator>& t) {
  t.Field<&CharacterAnimator::figure>("figure")
      .Field<&CharacterAnimator::fadeTime>("fadeTime")
      .Field<&CharacterAnimator::walkClipSpeed>("walkClipSpeed")
      .Field<&CharacterAnimator::runClipSpeed>("runClipSpeed")
      .Field<&CharacterAnimator::sprintClipSpeed>("sprintClipSpeed")
      .Field<&CharacterAnimator::crouchClipSpeed>("crouchClipSpeed");
}

}  // namespace platform
