/*
 * Runs an enemy's fight as a state machine. Update finds the nearest opponent through the
 * CharacterRegistry; Notice leaves Idle by claiming a cover and moving there, or by fighting on
 * the spot. Hidden and Peeking then alternate, with timer_ and burstLeft_ pacing the wait and the
 * shots, until heldFor_ has run long enough for Advance to send the enemy to a new place. A
 * claimed cover is recorded on both sides, cover_ here and occupant there, and the two must change
 * together.
 */
#include "platform/kits/EnemyAI.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ObjectPool.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/kits/CharacterActor.h"
#include "platform/kits/CharacterHealth.h"
#include "platform/kits/CharacterRegistry.h"
#include "platform/kits/CoverPoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"

namespace platform {

namespace {
constexpr float kCrouchScale = 0.6f;  // height of a crouched enemy, as a fraction of standing
constexpr float kArriveDistance = 0.3f;

Vec3 Flat(Vec3 v) { return {v.x, 0.0f, v.z}; }
}  // namespace

void EnemyAI::Awake() {
  self_ = gameObject().GetComponent<CharacterActor>();
  if (const CharacterHealth* h = self_ ? self_->Health() : nullptr) lastHealth_ = h->health;
}

void EnemyAI::Start() {
  standScaleY_ = transform().LocalScale().y;
  // Enemies starting on either side of x = 0 get opposite signs, so two that face the same way
  // swing out to opposite sides.
  flankSide_ = transform().Position().x >= 0.0f ? 1.0f : -1.0f;
  // Its muzzle flashes that can be up at once, made ready before the fight rather than during it.
  if (muzzle) ReserveCopies(muzzle, CopiesAtOnce(muzzleLifeTime, fireInterval));
}

// Gives the cover back so another enemy can claim it, and undoes a crouch.
void EnemyAI::OnDisable() {
  ReleaseCover();
  SetHeightScale(standScaleY_);
}

void EnemyAI::Advance(const CharacterActor& opponent) {
  const Vec3 me = transform().Position();
  const Vec3 them = opponent.transform().Position();
  Vec3 to = Flat(them - me);
  const float distance = glm::length(to);
  if (distance < 1e-3f) return;
  to /= distance;
  // This is `to` turned a quarter about the vertical: (0, 0, 1) becomes (-1, 0, 0).
  const Vec3 side{-to.z, 0.0f, to.x};
  // Stops the forward move at closeDistance: with closeDistance 8 and advanceStep 6, an opponent
  // 20 m off gives a step of 6, one at 10 m a step of 2, and one nearer than 8 none.
  const float step = std::clamp(distance - closeDistance, 0.0f, std::max(advanceStep, 0.0f));
  const Vec3 goal = me + to * step + side * (flankSide_ * std::max(flankOffset, 0.0f));
  CoverPoint* current = cover_.Get();
  CoverPoint* c = CoverPoint::FindFree(goal, them, std::max(advanceStep, 1.0f) * 0.75f);
  // Only a cover nearer the opponent than where it is now is a move up.
  if (c != nullptr && c != current && glm::length(Flat(them - c->transform().Position())) < distance - 1.0f) {
    // The old claim must go before cover_ is overwritten, or that point would stay occupied by an
    // enemy that has left.
    ReleaseCover();
    c->occupant = Ref<EnemyAI>(this);
    cover_ = Ref<CoverPoint>(c);
    movingInOpen_ = false;
  } else {
    ReleaseCover();
    moveTarget_ = Vec3{goal.x, me.y, goal.z};
    movingInOpen_ = true;
  }
  SetHeightScale(standScaleY_);
  state_ = State::Moving;
}

void EnemyAI::SetHeightScale(float y) {
  const Vec3 s = transform().LocalScale();
  transform().SetLocalScale({s.x, y, s.z});
}

void EnemyAI::ReleaseCover() {
  // Clears the occupant only if it is still this enemy, so another's claim survives.
  if (CoverPoint* c = cover_.Get(); c != nullptr && c->occupant.Get() == this) c->occupant = {};
  cover_ = {};
}

CharacterActor* EnemyAI::Opponent() {
  const int side = self_ != nullptr ? self_->side : 1;
  // Once it has noticed someone it keeps fighting as far as it can shoot, and a little beyond.
  // One that moves up keeps after its opponent at any range.
  float range = state_ == State::Idle ? noticeRange : std::max(noticeRange, shootRange) * 1.5f;
  if (advanceAfter > 0.0f && state_ != State::Idle) range = 1.0e6f;
  return CharacterRegistry::NearestOpponent(transform().Position(), side, range);
}

void EnemyAI::Notice(CharacterActor& opponent) {
  CoverPoint* c = CoverPoint::FindFree(transform().Position(), opponent.transform().Position(), coverSearchRange);
  if (c != nullptr) {
    c->occupant = Ref<EnemyAI>(this);
    cover_ = Ref<CoverPoint>(c);
    state_ = State::Moving;
  } else {
    state_ = State::Peeking;
    burstLeft_ = std::max(1, burstShots);
    timer_ = fireInterval;
  }
}

bool EnemyAI::TurnToward(Vec3 point, float dt) {
  Vec3 to = Flat(point - transform().Position());
  // Practically on the point there is no direction to turn to, and that counts as aimed.
  if (glm::dot(to, to) < 1e-6f) return true;
  to = glm::normalize(to);
  const Vec3 fwd = Flat(transform().Forward());
  const float current = std::atan2(fwd.x, fwd.z);
  const float wanted = std::atan2(to.x, to.z);
  // The difference is wrapped to the short way round: from 170 to -170 degrees gives -340, which
  // becomes 20.
  float delta = wanted - current;
  while (delta > glm::pi<float>()) delta -= glm::two_pi<float>();
  while (delta < -glm::pi<float>()) delta += glm::two_pi<float>();
  const float step = glm::radians(turnSpeed) * dt;
  const float turn = std::clamp(delta, -step, step);
  transform().SetRotation(glm::angleAxis(current + turn, kUp));
  return std::abs(delta - turn) <= glm::radians(aimTolerance);
}

bool EnemyAI::HasLineOfSight(const CharacterActor& opponent) const {
  const Vec3 from = transform().TransformPoint(muzzleOffset);
  const Vec3 to = opponent.transform().Position() + Vec3{0.0f, chestHeight, 0.0f};
  const Vec3 along = to - from;
  const float distance = glm::length(along);
  if (distance < 1e-4f) return true;
  RaycastHit hit;
  // The ray goes half a metre past the chest point, and meeting nothing counts as a clear view. A
  // hit may be on a child of the opponent, hence the walk up the parents.
  if (!Physics::Raycast(from, along, hit, distance + 0.5f)) return true;
  for (const GameObject* o = hit.gameObject(); o != nullptr; o = o->transform().Parent())
    if (o == &opponent.gameObject()) return true;
  return false;
}

void EnemyAI::Fire(CharacterActor& opponent) {
  ++shots_;
  if (muzzle) {
    const Vec3 at = transform().TransformPoint(muzzleOffset);
    if (GameObject* flash = Instantiate(muzzle, at, transform().Rotation())) Destroy(flash, muzzleLifeTime);
  }
  const float distance = glm::length(opponent.transform().Position() - transform().Position());
  const float range = accuracyRange > 0.0f ? accuracyRange : 1.0f;
  // The hit is a roll of chance, not a traced shot: accuracy 0.6 with accuracyRange 30 gives 0.6 *
  // 0.5 = 0.3 at 15 m, and 0 from 30 m on.
  const float chance = std::clamp(accuracy, 0.0f, 1.0f) * std::clamp(1.0f - distance / range, 0.0f, 1.0f);
  if (Random::Value() < chance) {
    ++hits_;
    if (CharacterHealth* h = opponent.Health()) h->TakeDamage(damage);
  }
}

void EnemyAI::Update() {
  const float dt = Time::deltaTime();
  if (dt <= 0.0f) return;
  CharacterActor* opponent = Opponent();
  CharacterHealth* health = self_ != nullptr ? self_->Health() : nullptr;
  // Must be compared before lastHealth_ is refreshed on the next line; a wound makes an idle enemy
  // look for an opponent far beyond noticeRange.
  const bool hurt = health != nullptr && health->health < lastHealth_;
  if (health != nullptr) lastHealth_ = health->health;

  if (state_ == State::Idle) {
    // Idle time counts while nobody is in range; at advanceAfter the enemy goes hunting with the
    // same wide search.
    if (opponent == nullptr && advanceAfter > 0.0f) heldFor_ += dt;
    const bool hunting = advanceAfter > 0.0f && heldFor_ >= advanceAfter;
    if (opponent == nullptr && (hurt || hunting))
      opponent = CharacterRegistry::NearestOpponent(transform().Position(), self_ ? self_->side : 1, 1.0e6f);
    if (opponent != nullptr) {
      heldFor_ = 0.0f;
      Notice(*opponent);
    }
    return;
  }
  // State, timer and cover claim are kept, so the fight resumes where it stopped when an opponent
  // turns up.
  if (opponent == nullptr) {
    // Nobody left to fight: stand up where it is.
    SetHeightScale(standScaleY_);
    return;
  }
  const Vec3 target = opponent->transform().Position();
  switch (state_) {
    case State::Moving: {
      CoverPoint* c = cover_.Get();
      // The cover disappeared on the way: fight from here.
      if (c == nullptr && !movingInOpen_) {
        state_ = State::Peeking;
        break;
      }
      const Vec3 at = c != nullptr ? c->transform().Position() : moveTarget_;
      Vec3 to = Flat(at - transform().Position());
      const float d = glm::length(to);
      if (d <= kArriveDistance) {
        transform().SetPosition({at.x, transform().Position().y, at.z});
        heldFor_ = 0.0f;
        if (c != nullptr) {
          state_ = State::Hidden;
          // The first wait behind a new cover is half as long as the later ones.
          timer_ = hideTime * 0.5f;
        } else {
          movingInOpen_ = false;
          state_ = State::Peeking;
          burstLeft_ = std::max(1, burstShots);
          timer_ = fireInterval;
        }
        break;
      }
      TurnToward(at, dt);
      // Capped at the remaining distance so a long frame cannot overshoot; d is above
      // kArriveDistance here, so the division is never by zero.
      transform().Translate(to / d * std::min(d, moveSpeed * dt), true);
      break;
    }
    case State::Hidden:
      SetHeightScale(standScaleY_ * kCrouchScale);
      TurnToward(target, dt);
      timer_ -= dt;
      if (timer_ <= 0.0f) {
        state_ = State::Peeking;
        burstLeft_ = std::max(1, burstShots);
        timer_ = fireInterval;
      }
      break;
    case State::Peeking: {
      SetHeightScale(standScaleY_);
      const bool aimed = TurnToward(target, dt);
      timer_ -= dt;
      const float distance = glm::length(Flat(target - transform().Position()));
      // The timer may run far below 0 while a condition fails, so the shot comes on the first
      // frame that all hold. The ray is cast last, after the cheap tests.
      if (timer_ <= 0.0f && aimed && distance <= shootRange && HasLineOfSight(*opponent)) {
        Fire(*opponent);
        --burstLeft_;
        timer_ = fireInterval;
      }
      if (burstLeft_ <= 0) {
        // Back into cover, or a breather in the open.
        state_ = State::Hidden;
        timer_ = hideTime;
        if (!cover_) SetHeightScale(standScaleY_);
      }
      break;
    }
    case State::Idle:
      break;
  }
  // Hidden without a cover means a pause in the open, so the crouch set above is undone.
  if (state_ == State::Hidden && !cover_) SetHeightScale(standScaleY_);
  // Held in one place while the opponent keeps away: move up and round.
  if (advanceAfter > 0.0f && (state_ == State::Hidden || state_ == State::Peeking)) {
    // Keeps counting across hiding and peeking. Too near to advance, it stays over the limit, so
    // the enemy moves as soon as the opponent is beyond closeDistance.
    heldFor_ += dt;
    if (heldFor_ >= advanceAfter && glm::length(Flat(target - transform().Position())) > closeDistance) {
      heldFor_ = 0.0f;
      Advance(*opponent);
    }
  }
}

void EnemyAI::Describe(TypeBuilder<EnemyAI>& t) {
  t.Field<&EnemyAI::noticeRange>("noticeRange")
      .Field<&EnemyAI::shootRange>("shootRange")
      .Field<&EnemyAI::coverSearchRange>("coverSearchRange")
      .Field<&EnemyAI::moveSpeed>("moveSpeed")
      .Field<&EnemyAI::turnSpeed>("turnSpeed")
      .Field<&EnemyAI::fireInterval>("fireInterval")
      .Field<&EnemyAI::burstShots>("burstShots")
      .Field<&EnemyAI::advanceAfter>("advanceAfter")
      .Field<&EnemyAI::advanceStep>("advanceStep")
      .Field<&EnemyAI::flankOffset>("flankOffset")
      .Field<&EnemyAI::closeDistance>("closeDistance")
      .Field<&EnemyAI::hideTime>("hideTime")
      .Field<&EnemyAI::accuracy>("accuracy")
      .Field<&EnemyAI::accuracyRange>("accuracyRange")
      .Field<&EnemyAI::damage>("damage")
      .Field<&EnemyAI::aimTolerance>("aimTolerance")
      .Field<&EnemyAI::muzzle>("muzzle")
      .Field<&EnemyAI::muzzleLifeTime>("muzzleLifeTime")
      .Field<&EnemyAI::muzzleOffset>("muzzleOffset")
      .Field<&EnemyAI::chestHeight>("chestHeight");
}

}  // namespace platform
