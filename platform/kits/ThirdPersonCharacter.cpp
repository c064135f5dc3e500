/*
 * Drives a third-person character: walking, sprinting, crouching, rolling, jumping, falling and
 * scripted climbs or hops started by action objects ahead. Update reads the controls, turns the
 * heading and looks for actions; FixedUpdate turns the stored input into body velocity, so presses
 * pass between the two as queued flags. A scripted move takes over from both: StartMove lays out
 * points and makes the body kinematic, PlayMove walks them in Update, and EndMove hands the body
 * back to physics. The object itself stays unturned; the heading lives in yaw_ and PoseModel shows
 * it on the figure.
 */
#include "platform/kits/ThirdPersonCharacter.h"

#include "platform/presentation/Effects.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/kits/ActionTrigger.h"
#include "platform/kits/ThirdPersonHealth.h"
#include "platform/kits/ThirdPersonHooks.h"
#include "platform/kits/TouchControls.h"
#include "platform/log/Log.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"

namespace platform {

namespace {

const std::string kNoText;

Vec3 Flat(Vec3 v) { return Vec3{v.x, 0.0f, v.z}; }

// A vector with almost no flat part, such as straight up, gives the fallback, since dividing by
// its length would blow up.
Vec3 FlatDirection(Vec3 v, Vec3 fallback) {
  const Vec3 f = Flat(v);
  const float len = glm::length(f);
  return len > 1e-4f ? f / len : fallback;
}

// Heading in degrees, 0 along +Z and 90 along +X; Facing() is the way back.
float YawOf(Vec3 direction) { return glm::degrees(std::atan2(direction.x, direction.z)); }

bool IsPromptTag(const std::string& tag) {
  return tag == "ClimbRope" || tag == "ClimbUp" || tag == "StepUp" || tag == "JumpOver";
}

bool IsLadderTag(const std::string& tag) { return tag == "EnterLadderBottom" || tag == "EnterLadderTop"; }

// An object with one of these tags passes ActionInput's first test even without an ActionTrigger.
bool IsActionTag(const std::string& tag) {
  return IsPromptTag(tag) || IsLadderTag(tag) || tag == "AutoCrouch" || tag == "Weapon";
}

// Eases in and out for f from 0 to 1: 0.25 gives 0.16, 0.5 gives 0.5. The slope is zero at both
// ends, so a scripted move comes to rest at each of its points.
float Smooth(float f) { return f * f * (3.0f - 2.0f * f); }

}  // namespace

// Brings the sizes into range before anything uses them; the capsule, the rays and PoseModel's
// scale all build on standHeight and crouchHeight.
void ThirdPersonCharacter::Awake() {
  body_ = gameObject().GetComponent<Rigidbody>();
  capsule_ = gameObject().GetComponent<CapsuleCollider>();
  // Contacts must not tip or spin the body, because the heading is kept in yaw_ and not in the
  // body's rotation.
  if (body_ != nullptr) body_->SetFreezeRotation(true);
  // Written as a negated test so that a height that is not a number is replaced too. It also makes
  // the clamp below valid, whose upper bound must not be under 0.2.
  if (!(standHeight > 0.2f)) standHeight = 1.8f;
  crouchHeight = std::clamp(crouchHeight, 0.2f, standHeight);
  if (capsule_ != nullptr) {
    radius_ = std::max(0.05f, capsule_->Radius());
    capsule_->SetHeight(standHeight);
    // A centre at half the height puts the capsule's bottom at the object's origin, which the rest
    // of the code takes as the feet.
    capsule_->SetCenter(Vec3{0.0f, standHeight * 0.5f, 0.0f});
  }
  // The object stays upright and unturned; its placed heading becomes the figure's facing.
  yaw_ = transform().EulerAngles().y;
  // Has to follow the reading of yaw_, or the placed heading would be lost.
  transform().SetRotation(Quat{1.0f, 0.0f, 0.0f, 0.0f});
  if (!model && transform().ChildCount() > 0) model = transform().Child(0);
  shownPrompt_.reserve(64);
  // A character that starts in the air has its fall measured from here.
  airPeak_ = transform().Position().y;
}

void ThirdPersonCharacter::Start() {
  camera_ = FindWithTag("MainCamera");
  PoseModel(0.0f);
}

// Presses still waiting for a fixed step are dropped, so they do not fire when the component is
// enabled again.
void ThirdPersonCharacter::OnDisable() {
  jumpQueued_ = false;
  rollQueued_ = false;
}

Vec3 ThirdPersonCharacter::Facing() const {
  const float r = glm::radians(yaw_);
  return Vec3{std::sin(r), 0.0f, std::cos(r)};
}

// Leaves out the character's own layer, so rays that start inside its capsule do not hit it;
// anything else on that layer goes unseen as well. The clamp keeps the shift within 32 bits.
std::uint32_t ThirdPersonCharacter::QueryMask() const {
  return kAllLayers & ~(1u << std::clamp(gameObject().Layer(), 0, 31));
}

void ThirdPersonCharacter::ReadInput() {
  stick_ = TouchControls::Stick();
  sprint_ = TouchControls::Button("Sprint");
  crouchHeld_ = TouchControls::Button("Crouch");
  if (TouchControls::ButtonDown("Jump")) {
    // Queued rather than acted on, since a frame may hold no fixed step at all and the press would
    // be missed.
    jumpQueued_ = true;
    jumpQueuedFor_ = 0.0f;
  } else if (jumpQueued_) {
    // A press a little before landing still jumps; an older one is forgotten.
    jumpQueuedFor_ += Time::deltaTime();
    if (jumpQueuedFor_ > 0.15f) jumpQueued_ = false;
  }
  // Does not age as the jump does: the fixed step that gets to it either starts a roll or drops
  // it.
  if (TouchControls::ButtonDown("Roll")) rollQueued_ = true;
}

Vec3 ThirdPersonCharacter::WantedDirection() const {
  Vec3 forward = kForward;
  Vec3 right = kRight;
  if (GameObject* cam = camera_.Get()) {
    // A camera looking straight down has no flat forward, so its up vector serves as the heading.
    forward = FlatDirection(cam->transform().Forward(), FlatDirection(cam->transform().Up(), kForward));
    right = glm::cross(kUp, forward);
  }
  Vec3 d = right * stick_.x + forward * stick_.y;
  const float len = glm::length(d);
  // Caps a diagonal at full speed: a stick of (1, 1) becomes about (0.71, 0.71). Shorter vectors
  // stay as they are, so a half-pushed stick walks slower.
  if (len > 1.0f) d /= len;
  return d;
}

// The order matters: a running move shuts out actions and steering, and each path ends in
// PoseModel so that the figure keeps up with yaw_.
void ThirdPersonCharacter::Update() {
  const float dt = Time::deltaTime();
  if (dead_) {
    PoseModel(dt);
    return;
  }
  ReadInput();
  if (move_.active) {
    PlayMove(dt);
    PoseModel(dt);
    return;
  }
  if (actionCooldown_ > 0.0f) actionCooldown_ -= dt;
  else ActionInput();
  // ActionInput may just have started a move, which has a heading of its own; the stick must not
  // turn against it.
  if (move_.active) {
    PoseModel(dt);
    return;
  }
  // The heading is locked during a roll because the roll travels along Facing().
  if (rollTimer_ <= 0.0f && stunTimer_ <= 0.0f) {
    const Vec3 wanted = WantedDirection();
    if (glm::length(wanted) > 0.1f) {
      const float target = YawOf(wanted);
      yaw_ += std::clamp(DeltaAngle(yaw_, target), -turnSpeed * dt, turnSpeed * dt);
    }
  }
  PoseModel(dt);
}

// Touches the label only when the text changes, so it can be called each frame.
void ThirdPersonCharacter::SetPrompt(const std::string& text) {
  if (shownPrompt_ == text) return;
  shownPrompt_ = text;
  if (GameObject* label = promptLabel.Get())
    if (auto* t = label->GetComponent<Text>()) t->text = text;
}

// Casts a ray from chest height along the facing and acts on the object it meets: shows its
// prompt, starts its move or arms the automatic crouch. With nothing to act on it clears the
// prompt.
void ThirdPersonCharacter::ActionInput() {
  const float chest = (capsuleLow_ ? crouchHeight : standHeight) * 0.67f;
  const Vec3 origin = transform().Position() + kUp * chest;
  std::uint32_t mask = QueryMask();
  // A layer outside 0 to 31 excludes nothing; shifting by it would be undefined.
  if (ignoreRaycastLayer >= 0 && ignoreRaycastLayer < 32) mask &= ~(1u << ignoreRaycastLayer);
  RaycastHit hit;
  GameObject* object = nullptr;
  if (Physics::Raycast(origin, Facing(), hit, actionRayLength, mask, true)) object = hit.gameObject();
  ActionTrigger* trigger = object != nullptr ? object->GetComponent<ActionTrigger>() : nullptr;
  if (object == nullptr || (!IsActionTag(object->Tag()) && trigger == nullptr)) {
    SetPrompt(kNoText);
    ThirdPersonHooks::SetActionPrompt(kNoText, false);
    return;
  }
  const std::string& tag = object->Tag();
  // Ladders cannot be grabbed during a jump, the other moves can.
  if (IsPromptTag(tag) || (IsLadderTag(tag) && !jumping_)) {
    if (trigger == nullptr) {
      // Remembers the last object reported, so looking at it logs one line and not one per frame.
      if (!(warnedObject_ == ObjectRef(object))) {
        warnedObject_ = object;
        Log::Warning("ThirdPersonCharacter: the action object \"" + object->Name() + "\" (" + tag +
                     ") carries no ActionTrigger");
      }
      return;
    }
    if (!trigger->usable) {
      if (!trigger->automatic) SetPrompt(refusalText);
      return;
    }
    if (!trigger->automatic && promptLabel) {
      SetPrompt(trigger->text);
      ThirdPersonHooks::SetActionPrompt(trigger->text, true);
    }
    if ((TouchControls::ButtonDown(actionButton) || trigger->automatic) && !IsBusy()) {
      Log::Info("Action getting performed");
      // Cleared before the move starts, because ActionInput does not run during it and could not
      // take the prompt away.
      ThirdPersonHooks::SetActionPrompt(kNoText, false);
      SetPrompt(kNoText);
      StartMove(*trigger, tag);
    }
    return;
  }
  // Low bars: the kit crouches by itself while one is ahead; the ceiling keeps it down beneath.
  if (tag == "AutoCrouch") autoCrouchTimer_ = 0.5f;
}

// Adds a leg to the move: leg i runs from points[i] to points[i + 1] in durations[i] seconds, with
// points[0] set by StartMove. The 0.05 s floor keeps later divisions by a duration away from zero;
// legs beyond the array's size are dropped.
void ThirdPersonCharacter::AddPoint(Vec3 p, float seconds) {
  if (move_.segments >= static_cast<int>(move_.durations.size())) return;
  move_.durations[static_cast<std::size_t>(move_.segments)] = std::max(seconds, 0.05f);
  move_.points[static_cast<std::size_t>(move_.segments + 1)] = p;
  ++move_.segments;
}

// Lays out the points from where the character stands now. Tags other than the five named ones
// count as a hurdle, so the caller must pass only prompt or ladder tags.
void ThirdPersonCharacter::StartMove(const ActionTrigger& trigger, const std::string& tag) {
  const Vec3 start = transform().Position();
  const Vec3 exit = trigger.ExitPosition();
  const Vec3 at = trigger.transform().Position();
  // Each direction falls back on the one before it: standing right on the trigger uses the facing,
  // standing on the exit uses the way to the trigger.
  const Vec3 toTrigger = FlatDirection(at - start, Facing());
  const Vec3 toExit = FlatDirection(exit - start, toTrigger);
  move_ = Move{};
  move_.points[0] = start;
  move_.yaw = YawOf(toExit);
  move_.kind = tag == "ClimbRope"           ? MoveKind::Rope
               : tag == "EnterLadderBottom" ? MoveKind::LadderUp
               : tag == "EnterLadderTop"    ? MoveKind::LadderDown
               : tag == "ClimbUp"           ? MoveKind::Wall
               : tag == "StepUp"            ? MoveKind::Step
                                            : MoveKind::Hurdle;
  if (tag == "ClimbRope" || tag == "EnterLadderBottom") {
    // Hands on the line of the rope or ladder, climb to its top, then swing off onto the landing.
    const Vec3 anchor = Vec3{at.x, start.y, at.z} - toTrigger * (radius_ + 0.1f);
    // Never below the start, so the climbing time cannot be negative. A rope 4.2 m high takes 4.2
    // / 1.4 = 3 s.
    const float top = std::max(trigger.TopHeight(), start.y);
    const float climbSpeed = tag == "ClimbRope" ? 1.4f : 1.8f;
    const Vec3 high{anchor.x, top, anchor.z};
    AddPoint(anchor, 0.3f);
    AddPoint(high, (top - start.y) / climbSpeed);
    AddPoint((high + exit) * 0.5f + kUp * 0.3f, 0.3f);
    AddPoint(exit, 0.3f);
    // Replaces the heading toward the exit: the figure keeps facing the rope or ladder while it
    // climbs.
    move_.yaw = YawOf(toTrigger);
  } else if (tag == "EnterLadderTop") {
    const Vec3 edge{at.x, start.y, at.z};
    const float drop = std::max(0.0f, start.y - exit.y);
    AddPoint(edge, 0.4f);
    AddPoint(Vec3{at.x, exit.y, at.z}, drop / 1.8f);
    AddPoint(exit, 0.3f);
    move_.yaw = YawOf(toTrigger);
  } else if (tag == "ClimbUp") {
    const float rise = std::max(0.0f, exit.y - start.y);
    // Straight up first, to 5 cm above the landing, and only then across, so the path does not cut
    // through the ledge. A rise of 1.1 m takes 0.5 s; small ones take the 0.4 s minimum.
    AddPoint(Vec3{start.x, exit.y + 0.05f, start.z}, std::max(0.4f, rise / 2.2f));
    AddPoint(exit, 0.4f);
  } else if (tag == "StepUp") {
    AddPoint(Vec3{start.x, std::max(start.y, exit.y) + 0.05f, start.z}, 0.25f);
    AddPoint(exit, 0.3f);
  } else {  // JumpOver: an arc over the hurdle's top
    // Without a top point the hurdle is taken as 1 m high: from level ground at 0 the middle point
    // lies at 1.15.
    const float top = trigger.topPoint ? trigger.TopHeight() : std::max(start.y, exit.y) + 1.0f;
    Vec3 mid = (start + exit) * 0.5f;
    mid.y = std::max(top, std::max(start.y, exit.y)) + 0.15f;
    AddPoint(mid, 0.35f);
    AddPoint(exit, 0.35f);
  }
  // Stretches or shrinks all legs by one factor to fill the trigger's own duration: a hurdle's
  // 0.35 + 0.35 s with a duration of 1.4 becomes 0.7 + 0.7.
  if (trigger.duration > 0.0f && std::isfinite(trigger.duration)) {
    float total = 0.0f;
    for (int i = 0; i < move_.segments; ++i) total += move_.durations[static_cast<std::size_t>(i)];
    for (int i = 0; i < move_.segments; ++i) move_.durations[static_cast<std::size_t>(i)] *= trigger.duration / total;
  }
  move_.active = true;
  jumpQueued_ = false;
  rollTimer_ = 0.0f;
  // Physics must not pull at the body while PlayMove sets its position; EndMove or OnDeath undoes
  // this.
  if (body_ != nullptr) body_->SetKinematic(true);
}

// Progress through the current leg, 0 to 1. Reads 1 when no move runs, whereas MoveShare reads 0.
float ThirdPersonCharacter::MoveSegmentShare() const {
  if (!move_.active || move_.segment >= move_.segments) return 1.0f;
  const float d = move_.durations[static_cast<std::size_t>(move_.segment)];
  return d > 0.0f ? std::clamp(move_.t / d, 0.0f, 1.0f) : 1.0f;
}

// Progress through the whole move, weighted by time: with legs of 0.3, 3, 0.3 and 0.3 s, 1.5 s
// into the second gives 1.8 / 3.9, about 0.46.
float ThirdPersonCharacter::MoveShare() const {
  if (!move_.active) return 0.0f;
  float total = 0.0f;
  float done = 0.0f;
  for (int i = 0; i < move_.segments; ++i) {
    const float d = move_.durations[static_cast<std::size_t>(i)];
    total += d;
    if (i < move_.segment) done += d;
  }
  if (move_.segment < move_.segments) done += std::min(move_.t, move_.durations[static_cast<std::size_t>(move_.segment)]);
  return total > 0.0f ? std::clamp(done / total, 0.0f, 1.0f) : 1.0f;
}

void ThirdPersonCharacter::PlayMove(float dt) {
  move_.t += dt;
  // Carries the surplus into the next leg, and a long frame may finish several, so the move takes
  // the same time at any frame rate.
  while (move_.segment < move_.segments && move_.t >= move_.durations[static_cast<std::size_t>(move_.segment)]) {
    move_.t -= move_.durations[static_cast<std::size_t>(move_.segment)];
    ++move_.segment;
  }
  yaw_ += std::clamp(DeltaAngle(yaw_, move_.yaw), -turnSpeed * dt, turnSpeed * dt);
  if (move_.segment >= move_.segments) {
    transform().SetPosition(move_.points[static_cast<std::size_t>(move_.segments)]);
    EndMove();
    return;
  }
  const auto s = static_cast<std::size_t>(move_.segment);
  const float f = Smooth(std::clamp(move_.t / move_.durations[s], 0.0f, 1.0f));
  transform().SetPosition(Lerp(move_.points[s], move_.points[s + 1], f));
}

void ThirdPersonCharacter::EndMove() {
  move_.active = false;
  // Keeps the action ray off for a moment, or an automatic trigger still ahead could start again
  // at once.
  actionCooldown_ = 0.4f;
  stopAfterMove_ = true;
  // Makes the exit count as firm ground, so the height climbed down on a ladder is not taken for a
  // fall.
  airPeak_ = transform().Position().y;
  wasGrounded_ = true;
  if (body_ != nullptr) body_->SetKinematic(false);
}

// Five downward rays, at the centre and at 70 % of the radius, let the character stand on an edge
// its centre has left. They start above the feet and reach groundProbe below them. A normal with y
// of 0.5 or less, a slope of 60 degrees or steeper, is no ground.
void ThirdPersonCharacter::CheckGround() {
  const Vec3 feet = transform().Position();
  const float lift = radius_ + 0.05f;
  const float reach = lift + groundProbe;
  const float o = radius_ * 0.7f;
  const Vec3 offsets[5] = {{0, 0, 0}, {o, 0, 0}, {-o, 0, 0}, {0, 0, o}, {0, 0, -o}};
  const std::uint32_t mask = QueryMask();
  bool found = false;
  for (const Vec3& off : offsets) {
    RaycastHit hit;
    if (Physics::Raycast(feet + off + kUp * lift, -kUp, hit, reach, mask) && hit.normal.y > 0.5f) {
      found = true;
      break;
    }
  }
  // Just after take-off the rays still reach the ground that the jump is leaving.
  grounded_ = found && !(jumping_ && jumpTime_ < 0.2f);
}

// One ray from a radius above the feet to 5 cm over the standing head: at 1.8 m tall with a radius
// of 0.3 it runs from 0.3 to 1.85.
bool ThirdPersonCharacter::CeilingBlocked() const {
  const Vec3 from = transform().Position() + kUp * radius_;
  return Physics::Raycast(from, kUp, standHeight - radius_ + 0.05f, QueryMask());
}

// Recentres the capsule with each change of height so that the feet stay where they are.
// capsuleLow_ is set even without a capsule, since ActionInput and PoseModel read it.
void ThirdPersonCharacter::SetCapsule(bool low) {
  if (low == capsuleLow_) return;
  capsuleLow_ = low;
  if (capsule_ == nullptr) return;
  capsule_->SetHeight(low ? crouchHeight : standHeight);
  capsule_->SetCenter(Vec3{0.0f, capsule_->Height() * 0.5f, 0.0f});
}

void ThirdPersonCharacter::FixedUpdate() {
  if (dead_ || move_.active || body_ == nullptr) return;
  const float dt = Time::fixedDeltaTime();
  CheckGround();
  const float y = transform().Position().y;
  // Must run before airPeak_ and wasGrounded_ are updated, as it compares this step with the last
  // one.
  if (grounded_ && !wasGrounded_) {
    const float fall = airPeak_ - y;
    if (fall > 0.4f) Effects::Dust(transform().Position(), std::min(fall * 0.5f, 2.0f));  // a puff under the landing
    if (fall > fallDamageHeight)
      if (auto* health = gameObject().GetComponent<ThirdPersonHealth>())
        health->TakeDamage((fall - fallDamageHeight) * fallDamagePerMetre);
    // OnDeath has already set the body's last velocity; going on would overwrite it with a walking
    // one.
    if (dead_) return;
  }
  // Follows the feet on the ground and holds the highest point in the air, so a fall counts from
  // the top of a jump.
  airPeak_ = grounded_ ? y : std::max(airPeak_, y);
  wasGrounded_ = grounded_;
  jumpTime_ += dt;
  if (jumping_ && grounded_) jumping_ = false;

  if (autoCrouchTimer_ > 0.0f) autoCrouchTimer_ -= dt;
  if (rollQueued_ && grounded_ && !IsBusy()) {
    rollTimer_ = rollTime;
    Effects::Dust(transform().Position(), 0.8f);
  }
  rollQueued_ = false;
  bool low = crouchHeld_ || autoCrouchTimer_ > 0.0f || rollTimer_ > 0.0f;
  // Standing up under a low ceiling would push the capsule into it, so the character stays low
  // until there is room.
  if (!low && capsuleLow_ && CeilingBlocked()) low = true;
  SetCapsule(low);
  crouched_ = low && rollTimer_ <= 0.0f;

  Vec3 v = stopAfterMove_ ? Vec3{0.0f} : body_->velocity();
  stopAfterMove_ = false;
  Vec3 horizontal = Flat(v);
  // While stunned the horizontal velocity is left alone, so a knockback is not steered or braked
  // away.
  if (stunTimer_ > 0.0f) {
    stunTimer_ -= dt;
  } else {
    Vec3 wanted;
    if (rollTimer_ > 0.0f) {
      rollTimer_ -= dt;
      wanted = Facing() * rollSpeed;
    } else {
      const float speed = crouched_ ? crouchSpeed : (sprint_ ? sprintSpeed : walkSpeed);
      wanted = WantedDirection() * speed;
    }
    horizontal = MoveTowards(horizontal, wanted, (grounded_ ? acceleration : airAcceleration) * dt);
  }
  if (!grounded_) {
    // Pressing into a wall in the air would hang the capsule on the wall's friction: slide instead.
    const float speed = glm::length(horizontal);
    RaycastHit hit;
    if (speed > 1e-3f &&
        Physics::Raycast(transform().Position() + kUp * (capsule_ ? capsule_->Height() * 0.5f : 0.9f),
                         horizontal / speed, hit, radius_ + 0.15f, QueryMask()) &&
        std::abs(hit.normal.y) < 0.5f) {
      const Vec3 n = Flat(hit.normal);
      const float into = glm::dot(horizontal, n);
      // Takes out only the part that runs into the wall: (3, 0, 4) against a wall with normal (-1,
      // 0, 0) leaves (0, 0, 4).
      if (into < 0.0f) horizontal -= n * into;
    }
  }
  if (jumpQueued_ && grounded_ && !jumping_ && rollTimer_ <= 0.0f) {
    // The take-off speed that just reaches jumpHeight: for 1.2 m at a gravity of 9.81 it is sqrt(2
    // * 9.81 * 1.2), about 4.85 m/s.
    v.y = std::sqrt(2.0f * std::abs(Physics::gravity.y) * std::max(jumpHeight, 0.0f));
    jumping_ = true;
    // Starts the 0.2 s in which CheckGround reports no ground, so the next step does not end the
    // jump.
    jumpTime_ = 0.0f;
    jumpQueued_ = false;
    grounded_ = false;
    wasGrounded_ = false;
  }
  v.y = std::max(v.y, -maxFallSpeed);
  body_->SetVelocity(Vec3{horizontal.x, v.y, horizontal.z});
}

void ThirdPersonCharacter::Knockback(Vec3 velocityChange, float seconds) {
  if (dead_ || move_.active || body_ == nullptr) return;
  body_->SetVelocity(body_->velocity() + velocityChange);
  // Overlapping hits keep the longer stun instead of adding up.
  stunTimer_ = std::max(stunTimer_, seconds);
  rollTimer_ = 0.0f;
}

// Ends a running move first, so the body is back under physics and can fall. Sideways and upward
// speed go, a fall goes on.
void ThirdPersonCharacter::OnDeath() {
  dead_ = true;
  if (move_.active) {
    move_.active = false;
    if (body_ != nullptr) body_->SetKinematic(false);
  }
  if (body_ != nullptr) {
    const Vec3 v = body_->velocity();
    body_->SetVelocity(Vec3{0.0f, std::min(v.y, 0.0f), 0.0f});
  }
  SetPrompt(kNoText);
}

void ThirdPersonCharacter::PoseModel(float dt) {
  GameObject* figure = model.Get();
  if (figure == nullptr) return;
  float pitch = 0.0f;
  if (dead_) {
    // Tips the figure over at 180 degrees per second, so it lies flat after half a second.
    deathTilt_ = std::min(90.0f, deathTilt_ + 180.0f * dt);
    pitch = -deathTilt_;
  } else if (rollTimer_ > 0.0f && rollTime > 0.0f) {
    // One full turn over the roll: with half of rollTime left the figure stands at 180 degrees.
    pitch = 360.0f * (1.0f - rollTimer_ / rollTime);
  }
  Transform& t = figure->transform();
  if (figureAnimated_) {
    // The animator's clips fall, roll and crouch the figure; the kit only turns it.
    t.SetLocalRotation(Euler(Vec3{0.0f, yaw_, 0.0f}));
    return;
  }
  t.SetLocalRotation(Euler(Vec3{pitch, yaw_, 0.0f}));
  // Without an animator a crouch is shown by squashing the figure; a roll keeps its full size
  // although the capsule is low.
  const float wantScale = capsuleLow_ && rollTimer_ <= 0.0f ? crouchHeight / standHeight : 1.0f;
  const Vec3 s = t.LocalScale();
  // A dt of 0, as Start passes, sets the scale at once; otherwise it changes by 4 per second.
  t.SetLocalScale({s.x, dt > 0.0f ? MoveTowards(s.y, wantScale, 4.0f * dt) : wantScale, s.z});
}

void ThirdPersonCharacter::Describe(TypeBuilder<ThirdPersonCharacter>& t) {
  t.Field<&ThirdPersonCharacter::walkSpeed>("walkSpeed")
      .Field<&ThirdPersonCharacter::sprintSpeed>("sprintSpeed")
      .Field<&ThirdPersonCharacter::crouchSpeed>("crouchSpeed")
      .Field<&ThirdPersonCharacter::rollSpeed>("rollSpeed")
      .Field<&ThirdPersonCharacter::rollTime>("rollTime")
      .Field<&ThirdPersonCharacter::jumpHeight>("jumpHeight")
      .Field<&ThirdPersonCharacter::acceleration>("acceleration")
      .Field<&ThirdPersonCharacter::airAcceleration>("airAcceleration")
      .Field<&ThirdPersonCharacter::turnSpeed>("turnSpeed")
      .Field<&ThirdPersonCharacter::groundProbe>("groundProbe")
      .Field<&ThirdPersonCharacter::maxFallSpeed>("maxFallSpeed")
      .Field<&ThirdPersonCharacter::standHeight>("standHeight")
      .Field<&ThirdPersonCharacter::crouchHeight>("crouchHeight")
      .Field<&ThirdPersonCharacter::actionRayLength>("actionRayLength")
      .Field<&ThirdPersonCharacter::fallDamageHeight>("fallDamageHeight")
      .Field<&ThirdPersonCharacter::fallDamagePerMetre>("fallDamagePerMetre")
      .Field<&ThirdPersonCharacter::ignoreRaycastLayer>("ignoreRaycastLayer")
      .Field<&ThirdPersonCharacter::model>("model")
      .Field<&ThirdPersonCharacter::promptLabel>("promptLabel")
      .Field<&ThirdPersonCharacter::refusalText>("refusalText")
      .Field<&ThirdPersonCharacter::actionButton>("actionButton");
}

}  // namespace platform
