#pragma once
#include "platform/core/AssetRefs.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

class CoverPoint;
class CharacterActor;

/// An enemy's behaviour: it stands until it notices an opponent (in range, or when hurt), runs to the
/// nearest free cover point, then alternates hiding and peeking; while peeking it turns toward the
/// opponent and fires bursts whose hit chance falls with distance. Without cover it fights standing,
/// pausing between bursts. It holds its fire while the ray from its muzzle to the opponent's chest
/// meets anything else first (cover, walls, other characters). A shot that hits takes `damage` from
/// the opponent's health. With `advanceAfter` set it does not wait to be found: idle that long, it
/// goes for the nearest opponent at any range; held at one spot that long while the opponent stays
/// farther than `closeDistance`, it moves up `advanceStep` metres and `flankOffset` metres to its own
/// side, into a free cover point near there or, when there is none, into the open.
class EnemyAI : public Component {
 public:
  float noticeRange = 30.0f;      // metres
  float shootRange = 28.0f;       // metres
  float coverSearchRange = 14.0f; // metres
  float moveSpeed = 3.5f;         // metres per second
  float turnSpeed = 240.0f;       // degrees per second
  float fireInterval = 0.7f;      // seconds between shots of a burst
  int burstShots = 3;
  float hideTime = 1.6f;          // seconds hidden between bursts
  float accuracy = 0.55f;         // hit chance at point blank, 0..1
  float accuracyRange = 40.0f;    // metres at which the hit chance has fallen to nothing
  float damage = 5.0f;            // hit points per hit
  float aimTolerance = 12.0f;     // degrees off the opponent within which it fires
  TemplateRef muzzle;             // flash shown at each shot (optional)
  float muzzleLifeTime = 0.15f;
  Vec3 muzzleOffset{0.0f, 1.4f, 0.6f};  // local, where the flash appears and the line of sight starts
  float chestHeight = 1.2f;       // metres above the opponent's feet that it aims at
  float advanceAfter = 0.0f;      // seconds idle or in one place before it moves up; 0 holds its ground
  float advanceStep = 8.0f;       // metres toward the opponent per move up
  float flankOffset = 4.0f;       // metres to its side per move up
  float closeDistance = 10.0f;    // metres within which it stops moving up

  /// True when nothing stands between its muzzle and the opponent's chest (an opponent without a
  /// collider counts as seen when the ray meets nothing).
  bool HasLineOfSight(const CharacterActor& opponent) const;

  enum class State { Idle, Moving, Hidden, Peeking };
  /// What it is doing now.
  State state() const { return state_; }
  /// Shots fired and hits landed so far (tests, tuning).
  int shotsFired() const { return shots_; }
  int hits() const { return hits_; }

  void Awake();
  void Start();
  void Update();
  void OnDisable();

  static void Describe(TypeBuilder<EnemyAI>& t);

 private:
  CharacterActor* Opponent();
  void Notice(CharacterActor& opponent);
  bool TurnToward(Vec3 point, float dt);
  void Fire(CharacterActor& opponent);
  void ReleaseCover();
  // Crouching squashes the enemy's height; standing gives it back.
  void SetHeightScale(float y);
  void Advance(const CharacterActor& opponent);

  CharacterActor* self_ = nullptr;
  Ref<CoverPoint> cover_;
  State state_ = State::Idle;
  float timer_ = 0.0f;
  int burstLeft_ = 0;
  float lastHealth_ = 0.0f;
  int shots_ = 0;
  int hits_ = 0;
  float standScaleY_ = 1.0f;  // its height scale when standing, taken on its first frame
  float heldFor_ = 0.0f;      // seconds idle, or fighting from the same spot
  float flankSide_ = 1.0f;    // +1 or -1: the side it works round, from where it stood at first
  Vec3 moveTarget_{0.0f};     // where it is going when it moves up with no cover to go to
  bool movingInOpen_ = false;
};

}  // namespace platform
