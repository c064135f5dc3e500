#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/render/Frustum.h"

namespace platform {

// One particle as the GPU draws it: centre and size, velocity and streak factor, premultiplied colour
// (alpha 0 with colour adds light), atlas cell and rotation.
struct ParticleInstance {
  glm::vec4 centre;
  glm::vec4 velocity;
  glm::vec4 color;
  glm::vec2 cellAngle;
};

// The effects atlas cells (content/textures/effects.png, 4 x 4).
enum class ParticleCell : std::uint8_t {
  Flash0 = 0, Smoke0 = 4, Spark = 8, Tracer = 9, Shard = 10, Blob = 11, Fire = 12, Dust = 13, Ring = 14, Casing = 15
};

// A fixed pool of short-lived billboards: muzzle flashes, tracers, sparks, dust, smoke, shards,
// casings. Nothing allocates after construction: emitters past the limit drop the particles that do
// not fit. It has its own random numbers, so effects never move the game's seeded sequence, and it
// knows no GL: the renderer draws what Collect gives it.
class ParticleSystem {
 public:
  static constexpr std::size_t kCapacity = 4096;

  // Most particles alive at once (1..kCapacity): low graphics quality keeps fewer.
  void SetLimit(std::size_t limit);
  std::size_t Limit() const { return limit_; }
  std::size_t Alive() const { return count_; }
  void Clear() { count_ = 0; }

  // Effects. Directions need not be unit length; `scale` grows an effect's size (1 = a rifle's).
  void MuzzleFlash(glm::vec3 position, glm::vec3 forward, float scale = 1.0f);
  void Tracer(glm::vec3 position, glm::vec3 velocity);
  void Impact(glm::vec3 position, glm::vec3 normal, bool onFlesh);
  void Explosion(glm::vec3 position, float radius);
  void Casing(glm::vec3 position, glm::vec3 right);
  void Dust(glm::vec3 position, float amount);
  void Shards(glm::vec3 position, glm::vec3 size, glm::vec3 tint);

  // Moves every particle on by dt seconds and retires the finished ones.
  void Update(float dt);
  // Fills `out` (up to `capacity`) with the particles inside the view: `frustum` holds six planes
  // (xyz normal pointing inside, w offset). Returns how many were written.
  std::size_t Collect(const std::array<glm::vec4, 6>& frustum, ParticleInstance* out, std::size_t capacity) const;

 private:
  struct Particle {
    glm::vec3 position;
    glm::vec3 velocity;
    glm::vec4 color0;  // premultiplied at birth
    glm::vec4 color1;  // at death
    float age, life;
    float size0, size1;
    float angle, spin;
    float gravity;  // share of 9.81 m/s^2 pulling down (negative floats up)
    float drag;     // 1/s
    float stretch;  // streak length factor; 0 for a round billboard
    std::uint8_t cell, frames;
  };
  Particle* Spawn();
  float Random01();
  float Range(float lo, float hi) { return lo + (hi - lo) * Random01(); }
  glm::vec3 RandomDirection();

  std::array<Particle, kCapacity> particles_{};
  std::size_t count_ = 0;
  std::size_t limit_ = kCapacity;
  std::uint32_t random_ = 0x9e3779b9u;
};


}  // namespace platform
