#pragma once
// Drives a soldier model's clips from the character kits on the same object: speed, crouch, jump, fall,
// landing and roll of the third-person character, each of its timed moves in step with the motion
// (rope, wall, step, hurdle, ladder, crouch bar), the cover shooters' aim, fire, hits and crouching
// behind cover, and the death fall. It only sets clips and clocks; the pose is worked out when drawn.
#include "platform/core/TypeRegistry.h"

namespace platform {

class CharacterHealth;
class EnemyAI;
class ModelRenderer;
class ThirdPersonCharacter;

class CharacterAnimator : public Component {
 public:
  ObjectRef figure;          // the object with the ModelRenderer; the first one below this object when none
  float fadeTime = 0.18f;    // seconds a change of clip crossfades
  float walkClipSpeed = 1.5f;    // m/s the walk clip covers at its own rate
  float runClipSpeed = 3.5f;     // m/s the run clip covers
  float sprintClipSpeed = 6.5f;  // m/s the sprint clip covers
  float crouchClipSpeed = 1.8f;  // m/s the crouch walk clip covers

  void Start();
  void Update();

  /// Plays the recoil on the upper body (the game calls it when this character's weapon fires).
  void PlayFire();
  /// Plays the reload on the upper body over `seconds` (0: at the clip's own speed).
  void PlayReload(float seconds);

  static void Describe(TypeBuilder<CharacterAnimator>& t);

 private:
  enum Clip { Idle, Walk, Run, Sprint, CrouchIdle, CrouchWalk, Jump, Fall, Land, Roll, Ladder, Rope, Wall, Vault, Step,
              Hang, Aim, Fire, Reload, Hit, Death, kClipCount };

  void DriveThirdPerson(float dt);
  void DriveShooter(float dt);
  void Locomotion(float speed, bool low);
  void Base(Clip clip, bool loop, float rate = 1.0f);
  void Phased(Clip clip, float share);
  int Index(Clip c) const { return clips_[c]; }

  ModelRenderer* renderer_ = nullptr;
  ThirdPersonCharacter* walker_ = nullptr;
  EnemyAI* enemy_ = nullptr;
  CharacterHealth* health_ = nullptr;
  int clips_[kClipCount] = {};
  Vec3 lastPosition_{0.0f};
  float speed_ = 0.0f;
  float airTime_ = 0.0f;
  float landTimer_ = 0.0f;
  float upperTimer_ = 0.0f;  // seconds the upper one-shot (fire, reload, hit) still plays
  float lastHealth_ = 0.0f;
  int lastShots_ = 0;
  float standScaleY_ = 1.0f;
  float figureScaleY_ = 1.0f;
  bool dead_ = false;
  bool aiming_ = false;
};

}  // namespace platform
