/*
 * Simulates short-lived effect sprites in a packed array: slots 0 to count_ - 1 are alive, the
 * rest are free. An effect call takes slots through Spawn and fills them in a fixed order, so near
 * the limit its later parts are the ones missing. Update ages, moves and retires particles, and
 * Collect turns the survivors into GPU instances without changing them. Emitters must set a
 * positive life, because Collect divides by it. Retiring moves particles between slots, so a
 * pointer from Spawn is good only until the next Update.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr float kGravity = 9.81f;

// Zero, tiny and non-finite vectors give the fallback, which is returned unscaled and so must
// itself be unit length.
glm::vec3 Unit(glm::vec3 v, glm::vec3 fallback) {
  const float l = glm::length(v);
  return std::isfinite(l) && l > 1e-6f ? v / l : fallback;
}
// Emitters test positions with this because a NaN would pass each plane test in Collect:
// comparisons with NaN are false.
bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

// A limit of 0 becomes 1. Lowering it below the live count cuts the array's tail at once, which
// need not be the oldest particles, since Update reorders them.
void ParticleSystem::SetLimit(std::size_t limit) {
  limit_ = std::clamp<std::size_t>(limit, 1, kCapacity);
  count_ = std::min(count_, limit_);
}

float ParticleSystem::Random01() {
  // xorshift32: cheap, and ours alone.
  random_ ^= random_ << 13;
  random_ ^= random_ >> 17;
  random_ ^= random_ << 5;
  // The top 24 bits over 2^24 fit a float exactly, so the result runs from 0 up to but not
  // including 1. The state must never be zero, or the shifts would return zero forever.
  return static_cast<float>(random_ >> 8) / 16777216.0f;
}

// Uniform over the sphere: equal steps of height cover equal areas, so height and angle are drawn
// evenly and r closes the unit length. A height of 0.6 gives r = 0.8. The max absorbs rounding
// below zero.
glm::vec3 ParticleSystem::RandomDirection() {
  const float z = Range(-1.0f, 1.0f), a = Range(0.0f, 6.2831853f);
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(a), z, r * std::sin(a)};
}

// Returns null at the limit, so callers must check. The slot is zeroed first, since it may hold a
// retired particle's values.
ParticleSystem::Particle* ParticleSystem::Spawn() {
  if (count_ >= limit_) return nullptr;
  Particle& p = particles_[count_++];
  p = Particle{};
  p.angle = Range(0.0f, 6.2831853f);
  return &p;
}

void ParticleSystem::MuzzleFlash(glm::vec3 position, glm::vec3 forward, float scale) {
  if (!Finite(position) || !std::isfinite(scale)) return;
  const glm::vec3 f = Unit(forward, {0, 0, 1});
  scale = std::clamp(scale, 0.1f, 5.0f);
  // A small, hot star that is gone within five frames, a short jet forward, a wisp of smoke.
  if (Particle* p = Spawn()) {
    p->position = position + f * 0.04f * scale;
    p->color0 = {1.8f, 1.4f, 0.8f, 0.0f};
    p->color1 = {0.9f, 0.4f, 0.1f, 0.0f};
    // At 60 frames a second this is 4.5 frames.
    p->life = 0.075f;
    p->size0 = 0.44f * scale;
    p->size1 = 0.24f * scale;
    // The cast rounds down to 0 to 3, one of four flash cells: a draw of 0.5 gives 1.995, so cell
    // 1.
    p->cell = static_cast<std::uint8_t>(static_cast<int>(ParticleCell::Flash0) + static_cast<int>(Random01() * 3.99f));
  }
  if (Particle* p = Spawn()) {
    p->position = position + f * 0.12f * scale;
    p->velocity = f * 6.0f;
    p->color0 = {1.2f, 0.85f, 0.4f, 0.0f};
    p->color1 = {0.3f, 0.1f, 0.0f, 0.0f};
    p->life = 0.06f;
    p->size0 = 0.12f * scale;
    p->size1 = 0.1f * scale;
    p->stretch = 0.04f;
    p->cell = static_cast<std::uint8_t>(ParticleCell::Tracer);
  }
  if (Particle* p = Spawn()) {
    p->position = position + f * 0.1f * scale;
    p->velocity = f * 0.8f + glm::vec3(0, 0.3f, 0);
    // Premultiplied white at 35% cover; colour and alpha reach zero together, so the wisp fades
    // without darkening.
    p->color0 = {0.35f, 0.35f, 0.35f, 0.35f};
    p->color1 = {0, 0, 0, 0};
    p->life = 0.5f;
    p->size0 = 0.1f * scale;
    p->size1 = 0.45f * scale;
    p->drag = 3.0f;
    p->spin = Range(-2.0f, 2.0f);
    p->cell = static_cast<std::uint8_t>(static_cast<int>(ParticleCell::Smoke0) + static_cast<int>(Random01() * 3.99f));
  }
}

// The velocity keeps its length because it drives both motion and streak: at speed 300, stretch
// 0.03 adds 9 units.
void ParticleSystem::Tracer(glm::vec3 position, glm::vec3 velocity) {
  if (!Finite(position) || !Finite(velocity)) return;
  if (Particle* p = Spawn()) {
    p->position = position;
    p->velocity = velocity;
    p->color0 = {1.4f, 1.0f, 0.55f, 0.0f};
    p->color1 = {1.0f, 0.6f, 0.2f, 0.0f};
    p->life = 0.035f;  // redrawn each frame by a flying shot
    p->size0 = p->size1 = 0.05f;
    p->stretch = 0.03f;
    p->cell = static_cast<std::uint8_t>(ParticleCell::Tracer);
  }
}

void ParticleSystem::Impact(glm::vec3 position, glm::vec3 normal, bool onFlesh) {
  if (!Finite(position)) return;
  const glm::vec3 n = Unit(normal, {0, 1, 0});
  const int sparks = onFlesh ? 0 : 7;
  for (int i = 0; i < sparks; ++i)
    if (Particle* p = Spawn()) {
      p->position = position;
      // The random part is 0.8 long against a unit normal, so at least 0.2 still points outward
      // and no spark starts into the surface; the widest angle is about 53 degrees.
      p->velocity = Unit(n + RandomDirection() * 0.8f, n) * Range(3.0f, 7.0f);
      p->color0 = {1.6f, 1.1f, 0.5f, 0.0f};
      p->color1 = {0.8f, 0.25f, 0.0f, 0.0f};
      p->life = Range(0.12f, 0.3f);
      p->size0 = 0.06f;
      p->size1 = 0.03f;
      p->gravity = 1.0f;
      p->stretch = 0.02f;
      p->cell = static_cast<std::uint8_t>(ParticleCell::Spark);
    }
  const glm::vec4 puff = onFlesh ? glm::vec4(0.45f, 0.05f, 0.04f, 0.7f) : glm::vec4(0.5f, 0.45f, 0.38f, 0.6f);
  for (int i = 0; i < 3; ++i)
    if (Particle* p = Spawn()) {
      p->position = position + n * 0.05f;
      p->velocity = Unit(n + RandomDirection() * 0.5f, n) * Range(0.6f, 1.6f);
      p->color0 = puff;
      p->color1 = {0, 0, 0, 0};
      p->life = Range(0.35f, 0.6f);
      p->size0 = 0.12f;
      p->size1 = Range(0.45f, 0.7f);
      p->drag = 3.0f;
      // Flesh spray falls at about 2.9 m/s^2, while the puff from a hard surface drifts slowly up.
      p->gravity = onFlesh ? 0.3f : -0.02f;
      p->spin = Range(-1.5f, 1.5f);
      p->cell = static_cast<std::uint8_t>(static_cast<int>(onFlesh ? ParticleCell::Dust : ParticleCell::Smoke0) + (onFlesh ? 0 : i));
    }
}

// Asks for up to 48 particles. Sizes and most speeds grow with the square root of the radius: 4
// gives s = 1, 16 gives s = 2.
void ParticleSystem::Explosion(glm::vec3 position, float radius) {
  if (!Finite(position) || !std::isfinite(radius)) return;
  radius = std::clamp(radius, 0.5f, 30.0f);
  const float s = std::sqrt(radius / 4.0f);
  if (Particle* p = Spawn()) {  // the flash
    p->position = position;
    p->color0 = {2.0f, 1.6f, 1.0f, 0.0f};
    p->color1 = {0.8f, 0.3f, 0.0f, 0.0f};
    p->life = 0.12f;
    p->size0 = 2.5f * s;
    p->size1 = 4.5f * s;
    p->cell = static_cast<std::uint8_t>(ParticleCell::Flash0);
  }
  if (Particle* p = Spawn()) {  // the shock ring
    p->position = position;
    p->color0 = {0.6f, 0.55f, 0.5f, 0.3f};
    p->color1 = {0, 0, 0, 0};
    p->life = 0.3f;
    p->size0 = 1.0f * s;
    p->size1 = 9.0f * s;
    p->cell = static_cast<std::uint8_t>(ParticleCell::Ring);
  }
  for (int i = 0; i < 12; ++i)
    if (Particle* p = Spawn()) {  // fireballs
      p->position = position + RandomDirection() * 0.4f * s;
      p->velocity = RandomDirection() * Range(2.0f, 6.0f) * s + glm::vec3(0, 2.0f, 0);
      p->color0 = {1.3f, 0.9f, 0.5f, 0.15f};
      p->color1 = {0.25f, 0.06f, 0.0f, 0.0f};
      p->life = Range(0.35f, 0.7f);
      p->size0 = 1.0f * s;
      p->size1 = 2.4f * s;
      p->drag = 2.5f;
      p->gravity = -0.15f;
      p->spin = Range(-2.0f, 2.0f);
      p->cell = static_cast<std::uint8_t>(ParticleCell::Fire);
    }
  for (int i = 0; i < 16; ++i)
    if (Particle* p = Spawn()) {  // smoke that climbs and spreads
      p->position = position + RandomDirection() * 0.6f * s;
      p->velocity = RandomDirection() * Range(1.0f, 3.0f) * s + glm::vec3(0, 1.5f, 0);
      const float grey = Range(0.16f, 0.3f);
      // The colour is multiplied by the same 0.8 as the alpha, as the premultiplied blend expects.
      p->color0 = {grey * 0.8f, grey * 0.8f, grey * 0.8f, 0.8f};
      p->color1 = {0, 0, 0, 0};
      p->life = Range(1.4f, 2.6f);
      p->size0 = 1.2f * s;
      p->size1 = Range(3.5f, 5.0f) * s;
      p->drag = 1.6f;
      p->gravity = -0.05f;
      p->spin = Range(-0.8f, 0.8f);
      p->cell = static_cast<std::uint8_t>(static_cast<int>(ParticleCell::Smoke0) + (i % 4));
    }
  for (int i = 0; i < 18; ++i)
    if (Particle* p = Spawn()) {  // flying debris sparks
      p->position = position;
      // The upward push favours rising sparks: directions with a height above -0.7 end up
      // climbing, which is 85% of them. The sum is at least 0.3 long, so it can always be
      // normalised.
      p->velocity = Unit(RandomDirection() + glm::vec3(0, 0.7f, 0), {0, 1, 0}) * Range(6.0f, 14.0f) * s;
      p->color0 = {1.6f, 1.0f, 0.4f, 0.0f};
      p->color1 = {0.6f, 0.1f, 0.0f, 0.0f};
      p->life = Range(0.4f, 0.9f);
      p->size0 = 0.12f;
      p->size1 = 0.05f;
      p->gravity = 1.0f;
      p->stretch = 0.03f;
      p->cell = static_cast<std::uint8_t>(ParticleCell::Spark);
    }
}

void ParticleSystem::Casing(glm::vec3 position, glm::vec3 right) {
  if (!Finite(position)) return;
  if (Particle* p = Spawn()) {
    p->position = position;
    // The upward kick is added after normalising, so it does not depend on how far the sideways
    // vector tilts.
    p->velocity = Unit(right, {1, 0, 0}) * Range(1.5f, 2.5f) + glm::vec3(0, Range(1.5f, 2.5f), 0);
    p->color0 = p->color1 = {0.9f, 0.75f, 0.4f, 1.0f};
    p->life = 0.8f;
    p->size0 = p->size1 = 0.06f;
    p->gravity = 1.0f;
    p->spin = Range(15.0f, 25.0f);
    p->cell = static_cast<std::uint8_t>(ParticleCell::Casing);
  }
}

void ParticleSystem::Dust(glm::vec3 position, float amount) {
  if (!Finite(position) || !std::isfinite(amount)) return;
  // An amount of 1 makes 8 particles, 3 makes the full 24, and zero or less still makes one.
  const int n = std::clamp(static_cast<int>(amount * 8.0f), 1, 24);
  for (int i = 0; i < n; ++i)
    if (Particle* p = Spawn()) {
      // One angle serves both position and velocity, so each particle leaves the ring straight
      // outward.
      const float a = Range(0.0f, 6.2831853f);
      p->position = position + glm::vec3(std::cos(a), 0.05f, std::sin(a)) * 0.25f;
      p->velocity = glm::vec3(std::cos(a), Range(0.1f, 0.4f), std::sin(a)) * Range(1.0f, 2.2f);
      p->color0 = {0.46f, 0.4f, 0.3f, 0.55f};
      p->color1 = {0, 0, 0, 0};
      p->life = Range(0.5f, 0.9f);
      p->size0 = 0.25f;
      p->size1 = Range(0.8f, 1.2f);
      p->drag = 3.5f;
      p->spin = Range(-1.0f, 1.0f);
      p->cell = static_cast<std::uint8_t>(ParticleCell::Dust);
    }
}

void ParticleSystem::Shards(glm::vec3 position, glm::vec3 size, glm::vec3 tint) {
  if (!Finite(position) || !Finite(size)) return;
  // Negative sizes are accepted, and a flat pane keeps some thickness: size (2, 1, 0.02) gives
  // half extents (1, 0.5, 0.02).
  const glm::vec3 half = glm::clamp(glm::abs(size) * 0.5f, glm::vec3(0.02f), glm::vec3(3.0f));
  for (int i = 0; i < 28; ++i)
    if (Particle* p = Spawn()) {
      p->position = position + glm::vec3(Range(-half.x, half.x), Range(-half.y, half.y), Range(-half.z, half.z));
      p->velocity = RandomDirection() * Range(1.0f, 4.0f) + glm::vec3(0, 1.5f, 0);
      p->color0 = glm::vec4(tint * 0.8f, 0.8f);
      // Shards end at half cover and then vanish when retired, unlike the glints, which fade to
      // nothing.
      p->color1 = glm::vec4(tint * 0.5f, 0.5f);
      p->life = Range(0.6f, 1.1f);
      p->size0 = p->size1 = Range(0.07f, 0.22f);
      p->gravity = 1.0f;
      p->spin = Range(-12.0f, 12.0f);
      p->cell = static_cast<std::uint8_t>(ParticleCell::Shard);
    }
  for (int i = 0; i < 8; ++i)
    if (Particle* p = Spawn()) {  // glints
      p->position = position + glm::vec3(Range(-half.x, half.x), Range(-half.y, half.y), Range(-half.z, half.z));
      p->velocity = RandomDirection() * Range(0.5f, 2.0f);
      p->color0 = {1.2f, 1.3f, 1.4f, 0.0f};
      p->color1 = {0, 0, 0, 0};
      p->life = Range(0.15f, 0.35f);
      p->size0 = 0.12f;
      p->size1 = 0.04f;
      p->gravity = 0.5f;
      p->cell = static_cast<std::uint8_t>(ParticleCell::Spark);
    }
}

void ParticleSystem::Update(float dt) {
  if (!std::isfinite(dt) || dt <= 0.0f) return;
  // After a long stall the effects advance by at most 0.1 s, so they lag rather than jump.
  dt = std::min(dt, 0.1f);
  std::size_t i = 0;
  // The index moves on only when a particle is kept, so the one copied into a freed slot is still
  // updated in this pass.
  while (i < count_) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.life) {
      p = particles_[--count_];  // the last one takes its place
      continue;
    }
    p.velocity.y -= kGravity * p.gravity * dt;
    // The floor at zero stops strong drag from reversing the motion: a drag of 12 over 0.1 s would
    // give a factor of -0.2.
    if (p.drag > 0.0f) p.velocity *= std::max(0.0f, 1.0f - p.drag * dt);
    p.position += p.velocity * dt;
    p.angle += p.spin * dt;
    ++i;
  }
}

// Output follows array order, not depth, and once capacity is reached the remaining particles are
// left out.
std::size_t ParticleSystem::Collect(const std::array<glm::vec4, 6>& frustum, ParticleInstance* out, std::size_t capacity) const {
  std::size_t n = 0;
  for (std::size_t i = 0; i < count_ && n < capacity; ++i) {
    const Particle& p = particles_[i];
    const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
    const float size = p.size0 + (p.size1 - p.size0) * t;
    // Widens the cull test by size and streak, so a particle centred just outside still draws:
    // with reach 0.5, one 0.3 beyond a unit-normal plane is kept.
    const float reach = size + p.stretch * glm::length(p.velocity);
    bool inside = true;
    for (const glm::vec4& plane : frustum)
      if (glm::dot(glm::vec3(plane), p.position) + plane.w < -reach) {
        inside = false;
        break;
      }
    if (!inside) continue;
    ParticleInstance& o = out[n++];
    o.centre = glm::vec4(p.position, size);
    o.velocity = glm::vec4(p.velocity, p.stretch);
    o.color = p.color0 + (p.color1 - p.color0) * t;
    // Live particles have t below 1, so the frame stays under the count: of 4 frames, t = 0.6
    // picks frame 2.
    const float frame = p.frames > 1 ? std::floor(t * static_cast<float>(p.frames)) : 0.0f;
    o.cellAngle = glm::vec2(static_cast<float>(p.cell) + frame, p.angle);
  }
  return n;
}

}  // namespace platform
