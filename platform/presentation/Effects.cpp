/*
 * Passes gameplay effects on to the installed particle system and keeps the screen feedback
 * numbers. Both sit in file-wide state that Install resets, and without a system the effect calls
 * change nothing. Advance moves particles by game time and fades feedback by real time, so
 * feedback still fades while the game is slowed. The component plays its named effect once from
 * Start, or feeds the tracer from LateUpdate using the distance moved since the previous call.
 */
#include "platform/presentation/Effects.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/presentation/Camera.h"

namespace platform {

namespace {
// Not owned: call Install(nullptr) before the installed system is destroyed.
ParticleSystem* g_system = nullptr;
Effects::Feedback g_feedback;

// Flips z for positions and directions alike; sizes and colours must not go through it.
glm::vec3 ToRender(Vec3 v) { return {v.x, v.y, -v.z}; }  // the renderer's right-handed world

float Fade(float value, float rate, float dt) { return std::max(0.0f, value - rate * dt); }
}  // namespace

void Effects::Install(ParticleSystem* system) {
  g_system = system;
  g_feedback = Feedback{};
  if (system != nullptr) system->Clear();
}

ParticleSystem* Effects::System() { return g_system; }

Effects::Feedback& Effects::State() { return g_feedback; }

void Effects::Advance(float dt, float realDt) {
  if (g_system == nullptr) return;
  g_system->Update(dt);
  // A bad real step leaves the feedback as it was; the particles have already moved.
  if (!std::isfinite(realDt) || realDt < 0.0f) return;
  // Caps a long hitch, so that one slow frame cannot wipe out a marker before it is seen.
  realDt = std::min(realDt, 0.1f);
  Feedback& f = g_feedback;
  // A full shake of 1 is gone in 0.4 s. The markers fade at rate 1, which is what makes their
  // values seconds left.
  f.shake = Fade(f.shake, 2.5f, realDt);
  f.hitMarker = Fade(f.hitMarker, 1.0f, realDt);
  f.hurt = Fade(f.hurt, 1.2f, realDt);
  f.hurtMarker = Fade(f.hurtMarker, 1.0f, realDt);
  f.kill = Fade(f.kill, 1.0f, realDt);
  // Decays by a share rather than a fixed amount: about half the kick is left after 0.05 s,
  // whatever the frame rate.
  f.recoil = f.recoil * std::exp(-14.0f * realDt);
  f.time += realDt;
}

void Effects::MuzzleFlash(Vec3 position, Vec3 forward, float scale) {
  if (g_system) g_system->MuzzleFlash(ToRender(position), ToRender(forward), scale);
}
void Effects::Tracer(Vec3 position, Vec3 velocity) {
  if (g_system) g_system->Tracer(ToRender(position), ToRender(velocity));
}
void Effects::Impact(Vec3 position, Vec3 normal, bool onFlesh) {
  if (g_system) g_system->Impact(ToRender(position), ToRender(normal), onFlesh);
}
void Effects::Explosion(Vec3 position, float radius) {
  if (!g_system) return;
  g_system->Explosion(ToRender(position), radius);
  // The nearer the blast, the harder the shake.
  float shake = 0.6f;
  if (Camera* cam = Camera::main()) {
    const float d = glm::length(cam->transform().Position() - position);
    // Full strength up to 5 m, 0.8 at 10 m, and the floor of 0.15 from about 26 m on. Without a
    // main camera the 0.6 above stands.
    shake = std::clamp(1.2f - d / 25.0f, 0.15f, 1.0f);
  }
  Shake(shake);
}
void Effects::Casing(Vec3 position, Vec3 right) {
  if (g_system) g_system->Casing(ToRender(position), ToRender(right));
}
void Effects::Dust(Vec3 position, float amount) {
  if (g_system) g_system->Dust(ToRender(position), amount);
}
void Effects::Shards(Vec3 position, Vec3 size, Vec3 tint) {
  if (g_system) g_system->Shards(ToRender(position), size, tint);
}

void Effects::Shake(float amount) {
  // Takes the larger of the two, so a weak shake never cuts a stronger one short.
  if (g_system && std::isfinite(amount)) g_feedback.shake = std::clamp(std::max(g_feedback.shake, amount), 0.0f, 1.0f);
}
void Effects::HitMarker(Vec3 where) {
  if (!g_system) return;
  g_feedback.hitMarker = 0.25f;
  g_feedback.hitAt = where;
}
void Effects::Hurt(Vec3 from) {
  if (!g_system) return;
  // Hits add up: two in quick succession reach the cap of 1.
  g_feedback.hurt = std::min(1.0f, g_feedback.hurt + 0.55f);
  g_feedback.hurtMarker = 1.0f;
  g_feedback.shake = std::max(g_feedback.shake, 0.25f);
  if (Camera* cam = Camera::main()) {
    const Vec3 d = from - cam->transform().Position();
    // Yaw is 0 towards +Z and 90 towards +X. A source straight above or below has no heading, so
    // the previous yaw stays.
    if (std::abs(d.x) + std::abs(d.z) > 1e-4f) g_feedback.hurtYaw = glm::degrees(std::atan2(d.x, d.z));
  }
}
void Effects::KillConfirmed() {
  if (g_system) g_feedback.kill = 0.9f;
}
void Effects::Recoil(float amount) {
  if (g_system && std::isfinite(amount)) g_feedback.recoil = std::clamp(g_feedback.recoil + amount, 0.0f, 1.0f);
}

void ParticleEffect::Start() {
  started_ = true;
  const Transform& t = transform();
  const Vec3 p = t.TransformPoint(offset);
  // Sets the tracer's starting point, even when no particle system is installed.
  last_ = p;
  if (!Effects::Active()) return;
  if (effect == "muzzle_flash") {
    Effects::MuzzleFlash(p, t.Forward(), scale);
    // The gun the camera carries kicks back.
    if (const Camera* cam = Camera::main())
      for (const GameObject* o = t.Parent(); o != nullptr; o = o->transform().Parent())
        if (o == &cam->gameObject()) {
          Effects::Recoil(0.5f * scale);
          break;
        }
  } else if (effect == "impact") {
    // The surface normal is taken as the reverse of the object's forward axis.
    Effects::Impact(p, -t.Forward(), false);
  } else if (effect == "blood") {
    Effects::Impact(p, -t.Forward(), true);
  } else if (effect == "explosion") {
    Effects::Explosion(p, 4.0f * scale);
  } else if (effect == "casing") {
    Effects::Casing(p, t.Right());
  } else if (effect == "dust") {
    Effects::Dust(p, scale);
  } else if (effect == "shards") {
    Effects::Shards(p, t.LossyScale(), {0.85f, 0.95f, 1.0f});
  }
}

void ParticleEffect::LateUpdate() {
  // Before Start has run, last_ is still the origin and would give a false velocity.
  if (effect != "tracer" || !started_) return;
  const Vec3 p = transform().TransformPoint(offset);
  const float dt = Time::deltaTime();
  if (dt > 0.0f && Effects::Active()) {
    // Moving 0.5 m in 0.02 s gives 25 m/s. The step must be above 0, as tested above.
    Vec3 v = (p - last_) / dt;
    // A shot that has not moved yet still shows which way it flies.
    if (glm::length(v) < 1.0f) v = transform().Forward() * 40.0f;
    Effects::Tracer(p, v);
  }
  // Updated even when nothing was drawn, so movement during a zero-length step does not inflate
  // the next velocity.
  last_ = p;
}

void ParticleEffect::Describe(TypeBuilder<ParticleEffect>& t) {
  t.Field<&ParticleEffect::effect>("effect")
      .Field<&ParticleEffect::scale>("scale")
      .Field<&ParticleEffect::offset>("offset")
      .Reusable();
}

}  // namespace platform
