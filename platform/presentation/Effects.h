#pragma once
#include <string>

#include "platform/core/TypeRegistry.h"
#include "platform/render/ParticleSystem.h"

namespace platform {

/// What the game shows and shakes to make a hit, a shot or a blast felt. Particles go to the particle
/// system the window installed; a headless run installs none, so every call is a test and a return.
/// The screen feedback (shake, hit marker, hurt vignette, kill confirmation, gun recoil) is a few
/// numbers that fade with real time and that the scene drawing reads.
class Effects {
 public:
  struct Feedback {
    float shake = 0.0f;       // 0..1, camera shake strength
    float hitMarker = 0.0f;   // seconds left
    Vec3 hitAt{0.0f};         // where the last hit landed (world)
    float hurt = 0.0f;        // 0..1, red vignette strength
    float hurtYaw = 0.0f;     // degrees, where the last hurt came from (world yaw)
    float hurtMarker = 0.0f;  // seconds left on the hit-direction marker
    float kill = 0.0f;        // seconds left on the kill confirmation
    float recoil = 0.0f;      // 0..1, the first-person gun's kick
    float time = 0.0f;        // real seconds, for sway
  };

  /// Sets the particle system effects go to (nullptr: none) and resets the feedback.
  static void Install(ParticleSystem* system);
  static ParticleSystem* System();
  static bool Active() { return System() != nullptr; }
  static Feedback& State();
  /// Moves the particles on by `dt` game seconds and the feedback by `realDt`.
  static void Advance(float dt, float realDt);

  static void MuzzleFlash(Vec3 position, Vec3 forward, float scale = 1.0f);
  static void Tracer(Vec3 position, Vec3 velocity);
  static void Impact(Vec3 position, Vec3 normal, bool onFlesh);
  static void Explosion(Vec3 position, float radius);
  static void Casing(Vec3 position, Vec3 right);
  static void Dust(Vec3 position, float amount);
  static void Shards(Vec3 position, Vec3 size, Vec3 tint);

  static void Shake(float amount);
  /// A hit on an enemy at `where` (world): the marker shows there on screen.
  static void HitMarker(Vec3 where);
  static void Hurt(Vec3 from);
  static void KillConfirmed();
  static void Recoil(float amount);
};

/// Plays one effect where its object is (moved by `offset`) when it starts: "muzzle_flash", "impact", "blood",
/// "explosion", "casing", "dust", "shards". With "tracer" it instead draws a streak along its
/// object's motion every frame, for a shot in flight.
class ParticleEffect : public Component {
 public:
  std::string effect = "impact";
  float scale = 1.0f;
  Vec3 offset{0.0f};  // metres in the object's own space where the effect plays (a gun's muzzle ahead of its grip)

  void Start();
  void LateUpdate();
  static void Describe(TypeBuilder<ParticleEffect>& t);

 private:
  Vec3 last_{0.0f};
  bool started_ = false;
};

}  // namespace platform
