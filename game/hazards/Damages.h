#pragma once
#include <vector>

#include "platform/kits/DamageBase.h"

namespace game {

/// What a projectile or a fused charge does when it goes off, once: it leaves one of its effects, hurts
/// what it hit (or, when explosive, every health within the radius, pushing rigid bodies away), and
/// then is destroyed or deactivated. An impact charge ignores its owner, objects of its own tag and
/// "Particle" objects; a fused one ignores every contact and goes off `TimeActive` game seconds after
/// `timetemp`.
class Damages : public platform::DamageBase {
 public:
  static constexpr float kUpwardsModifier = 3.0f;  // metres below the centre the push comes from
  static constexpr int kTrafficAiLayer = 9;        // the layer the game names "Traffic AI"

  bool Explosive = false;         // area damage instead of direct damage
  float ExplosionRadius = 20.0f;  // metres
  float ExplosionForce = 1000.0f;  // newtons at the centre, falling to 0 at the radius
  bool HitedActive = true;        // true: goes off on impact; false: on its fuse
  float TimeActive = 0.0f;        // fuse length, game seconds
  float timetemp = 0.0f;          // game time the fuse started (0: the start of the app)
  bool CanDestroy = false;        // after going off: destroyed (true) or deactivated (false)
  std::vector<platform::TemplateRef> Effects;  // one is picked at random each time it goes off

  void Start();
  void Update();
  void OnCollisionEnter(const platform::Collision& collision);

  /// Goes off: spawns a random effect, deals the area damage when explosive, and leaves the scene.
  void Active();
  /// The area pass: every collider within ExplosionRadius, in the physics engine's order, is hurt and
  /// pushed, until the first one whose object carries a tag in IgnoreTag, which ends the pass.
  void ExplosionDamage();
  /// Direct damage to the object the collision names, when it carries a health component.
  void NormalDamage(const platform::Collision& collision);

  static void Describe(platform::TypeBuilder<Damages>& t);
};

}  // namespace game
