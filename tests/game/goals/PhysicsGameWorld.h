#pragma once
// The game test world with a physics system installed, so that colliders, triggers and rigid bodies
// in the loaded scene send their events to the game's components.
#include <memory>
#include <string>

#include "game/GameTestWorld.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace testing_support {

class PhysicsGameWorld : public GameTestWorld {
 public:
  PhysicsGameWorld() : physics_(platform::PhysicsSystem::Install(world())) {}
  ~PhysicsGameWorld() { physics_.reset(); }  // before the world

  /// Sets an object's world position by script, as the character kit teleports the player.
  void MoveTo(const std::string& name, platform::Vec3 position) { Find(name)->transform().SetPosition(position); }
  platform::Vec3 Position(const std::string& name) { return Find(name)->transform().Position(); }
  platform::Vec3 Velocity(const std::string& name) { return Get<platform::Rigidbody>(name)->velocity(); }
  /// Runs frames of `dt` until the game clock reads at least `seconds` (at most 100,000 frames, so that a
  /// time scale of 0 cannot hang the test).
  void RunUntil(double seconds, double dt = 1.0 / 60.0) {
    for (int i = 0; i < 100000 && platform::Time::time() < seconds; ++i) world().Frame(dt);
  }

 private:
  std::unique_ptr<platform::PhysicsSystem> physics_;
};

}  // namespace testing_support
