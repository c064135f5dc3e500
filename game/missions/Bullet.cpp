#include "game/missions/Bullet.h"

#include "platform/core/World.h"

namespace game {

namespace {
constexpr double kLifeTime = 2.0;  // seconds of real time
constexpr float kSpeed = 0.8f;     // metres per second of game time
}  // namespace

void Bullet::Start() { startTime = static_cast<float>(platform::Time::realtimeSinceStartup()); }

void Bullet::Update() {
  if (platform::Time::realtimeSinceStartup() - static_cast<double>(startTime) >= kLifeTime) {
    platform::Destroy(&gameObject());
    return;
  }
  // Along its own axis in world units: the object's scale must not speed it up.
  transform().Translate(transform().Forward() * (kSpeed * platform::Time::deltaTime()), true);
}

void Bullet::Describe(platform::TypeBuilder<Bullet>& t) { t.Field<&Bullet::startTime>("startTime").Reusable(); }

}  // namespace game
