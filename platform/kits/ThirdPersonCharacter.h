#pragma once
// The third-person character: a capsule on a rigid body that walks, sprints, jumps, crouches and rolls
// by the touch controls' stick and buttons (camera-relative), and performs contextual moves (ropes,
// walls, steps, hurdles, ladders, low bars) found by an action ray from its chest.
//
// The object carries a CapsuleCollider (along Y, its bottom at the object's origin: the feet) and a
// Rigidbody with freezeRotation. The object itself never turns; its first child (or `model`) is the
// figure, turned to face the way the character moves and posed for crouching and rolling. During a
// move the body turns kinematic and the character follows a timed path, then physics takes over again.
#include <array>
#include <string>

#include "platform/core/TypeRegistry.h"

namespace platform {

class ActionTrigger;
class CapsuleCollider;
class Rigidbody;

class ThirdPersonCharacter : public Component {
 public:
  float walkSpeed = 3.5f;     // m/s at full stick
  float sprintSpeed = 6.5f;   // m/s while "Sprint" is held
  float crouchSpeed = 1.8f;   // m/s while crouched
  float rollSpeed = 6.0f;     // m/s along the facing during a roll
  float rollTime = 0.6f;      // seconds a roll lasts
  float jumpHeight = 1.2f;    // metres the feet rise at the top of a standing jump
  float acceleration = 30.0f;     // m/s^2 toward the wanted velocity on the ground
  float airAcceleration = 10.0f;  // m/s^2 in the air
  float turnSpeed = 720.0f;       // degrees per second the figure turns toward the move
  float groundProbe = 0.2f;       // metres below the feet that still count as standing
  float maxFallSpeed = 25.0f;     // m/s; keeps a fall from outrunning the ground's thickness
  float standHeight = 1.8f;       // capsule height standing, metres
  float crouchHeight = 1.0f;      // capsule height crouched or rolling, metres
  float actionRayLength = 1.6f;   // metres from the chest
  float fallDamageHeight = 4.0f;  // a fall longer than this hurts...
  float fallDamagePerMetre = 15.0f;  // ...by this many hit points per metre beyond it
  int ignoreRaycastLayer = 2;     // zones on this layer (hints, fail volumes) never block the action ray
  ObjectRef model;                // the figure; the first child when none
  ObjectRef promptLabel;          // the kit's own prompt line (an object with a Text); optional
  std::string refusalText = "Not now";
  std::string actionButton = "Action";

  void Awake();
  void Start();
  void Update();
  void FixedUpdate();
  void OnDisable();

  /// True while the feet are on walkable ground.
  bool IsGrounded() const { return grounded_; }
  /// True from a jump's take-off until it lands.
  bool IsJumping() const { return jumping_; }
  bool IsCrouching() const { return crouched_; }
  bool IsRolling() const { return rollTimer_ > 0.0f; }
  /// True while a contextual move plays.
  bool IsPerformingMove() const { return move_.active; }
  /// True while a move or a roll keeps the character from starting another action.
  bool IsBusy() const { return move_.active || rollTimer_ > 0.0f; }
  bool IsDead() const { return dead_; }
  /// Facing as a yaw in degrees (0 along +Z, 90 along +X).
  float FacingYaw() const { return yaw_; }
  /// Unit facing direction on the ground plane.
  Vec3 Facing() const;
  /// The timed moves, by the kind of object that starts them.
  enum class MoveKind { None, Rope, LadderUp, LadderDown, Wall, Step, Hurdle };
  /// The move playing now (None between moves).
  MoveKind CurrentMove() const { return move_.active ? move_.kind : MoveKind::None; }
  /// The segment of the move's path playing (0 first) and the share of it played, 0..1.
  int MoveSegment() const { return move_.segment; }
  float MoveSegmentShare() const;
  /// Share of the whole move played, 0..1, by time.
  float MoveShare() const;
  /// Share of the roll played, 0..1 (0 when not rolling).
  float RollShare() const { return rollTimer_ > 0.0f && rollTime > 0.0f ? 1.0f - rollTimer_ / rollTime : 0.0f; }
  /// True while the capsule is low (crouched, under a bar, or rolling).
  bool IsLow() const { return capsuleLow_; }
  /// A figure posed by an animator keeps only the kit's turn: no tilt, roll or squash from the kit.
  void SetFigureAnimated(bool animated) { figureAnimated_ = animated; }

  /// Pushes the character by `velocityChange` (m/s) and takes its control away for `seconds`.
  void Knockback(Vec3 velocityChange, float seconds = 0.4f);
  /// The kit's death handling: control stops and the figure falls over.
  void OnDeath();

  static void Describe(TypeBuilder<ThirdPersonCharacter>& t);

 private:
  struct Move {
    bool active = false;
    std::array<Vec3, 5> points{};
    std::array<float, 4> durations{};
    int segments = 0;
    int segment = 0;
    float t = 0.0f;
    float yaw = 0.0f;
    MoveKind kind = MoveKind::None;
  };

  void ReadInput();
  void ActionInput();
  void SetPrompt(const std::string& text);
  void StartMove(const ActionTrigger& trigger, const std::string& tag);
  void AddPoint(Vec3 p, float seconds);
  void PlayMove(float dt);
  void EndMove();
  void CheckGround();
  bool CeilingBlocked() const;
  void SetCapsule(bool low);
  void PoseModel(float dt);
  Vec3 WantedDirection() const;
  std::uint32_t QueryMask() const;

  Rigidbody* body_ = nullptr;
  CapsuleCollider* capsule_ = nullptr;
  ObjectRef camera_;
  Move move_;
  Vec2 stick_{0.0f};
  bool sprint_ = false;
  bool crouchHeld_ = false;
  bool jumpQueued_ = false;
  float jumpQueuedFor_ = 0.0f;
  bool rollQueued_ = false;
  bool grounded_ = false;
  bool jumping_ = false;
  float jumpTime_ = 0.0f;
  bool crouched_ = false;
  bool capsuleLow_ = false;
  float autoCrouchTimer_ = 0.0f;
  float rollTimer_ = 0.0f;
  float stunTimer_ = 0.0f;
  float actionCooldown_ = 0.0f;
  float airPeak_ = 0.0f;
  bool wasGrounded_ = true;
  float yaw_ = 0.0f;
  float rollAngle_ = 0.0f;
  float radius_ = 0.3f;
  bool dead_ = false;
  float deathTilt_ = 0.0f;
  std::string shownPrompt_;
  ObjectRef warnedObject_;     // the last action object reported for carrying no trigger
  bool stopAfterMove_ = false;
  bool figureAnimated_ = false;  // the first step after a move starts from rest
};

}  // namespace platform
