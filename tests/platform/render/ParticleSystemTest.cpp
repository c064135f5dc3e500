// The particle pool: bounded by its limit, retires what has lived its life, culls what is out of
// view, shrugs off bad input, and never touches the game's random source.
#include <array>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "platform/render/ParticleSystem.h"

namespace platform {
namespace {

std::array<glm::vec4, 6> LookingDownMinusZ() {
  const glm::mat4 view = glm::lookAt(glm::vec3(0, 0, 5), glm::vec3(0), glm::vec3(0, 1, 0));
  return FrustumPlanes(glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 100.0f) * view);
}

TEST(ParticleSystemTest, StaysWithinItsLimitAndRetiresFinishedParticles) {
  ParticleSystem p;
  p.SetLimit(50);
  for (int i = 0; i < 10; ++i) p.Explosion({0, 0, 0}, 4.0f);
  EXPECT_EQ(p.Alive(), 50u);
  for (int i = 0; i < 4 * 60; ++i) p.Update(1.0f / 60.0f);  // longer than any effect lives
  EXPECT_EQ(p.Alive(), 0u);
  p.SetLimit(0);  // clamped to one
  p.MuzzleFlash({0, 0, 0}, {1, 0, 0});
  EXPECT_EQ(p.Alive(), 1u);
}

TEST(ParticleSystemTest, CollectsOnlyWhatTheCameraSees) {
  ParticleSystem p;
  p.MuzzleFlash({0, 0, 0}, {1, 0, 0});            // in view
  const std::size_t inView = p.Alive();
  p.MuzzleFlash({0, 0, 20}, {1, 0, 0});           // behind the camera
  p.MuzzleFlash({500, 0, 0}, {1, 0, 0});          // far off to the side
  std::array<ParticleInstance, ParticleSystem::kCapacity> out{};
  EXPECT_EQ(p.Collect(LookingDownMinusZ(), out.data(), out.size()), inView);
  EXPECT_EQ(p.Collect(LookingDownMinusZ(), out.data(), 1), 1u);  // never past the room given
}

TEST(ParticleSystemTest, BadInputAddsNothing) {
  ParticleSystem p;
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  p.MuzzleFlash({kNaN, 0, 0}, {1, 0, 0});
  p.Tracer({0, 0, 0}, {kInf, 0, 0});
  p.Impact({0, kNaN, 0}, {0, 1, 0}, false);
  p.Explosion({0, 0, 0}, kNaN);
  p.Dust({0, 0, 0}, kInf);
  p.Shards({0, 0, 0}, {kNaN, 1, 1}, {1, 1, 1});
  EXPECT_EQ(p.Alive(), 0u);
  // A zero direction still gives a flash; a nonsense time step moves nothing.
  p.MuzzleFlash({0, 0, 0}, {0, 0, 0});
  const std::size_t n = p.Alive();
  p.Update(kNaN);
  p.Update(-1.0f);
  EXPECT_EQ(p.Alive(), n);
}

TEST(ParticleSystemTest, EmittingUpdatingAndCollectingAllocateNothing) {
  static ParticleSystem p;  // too big for the stack of a test thread
  static std::array<ParticleInstance, ParticleSystem::kCapacity> out{};
  const auto frustum = LookingDownMinusZ();
  const testing_support::AllocationScope allocations;
  for (int frame = 0; frame < 300; ++frame) {
    p.MuzzleFlash({0, 0, 0}, {1, 0, 0});
    p.Tracer({0, 0, 0}, {50, 0, 0});
    p.Casing({0, 0, 0}, {1, 0, 0});
    if (frame % 20 == 0) p.Explosion({0, 0, -5}, 5.0f);
    if (frame % 5 == 0) p.Shards({0, 0, 0}, {1, 1, 0.1f}, {0.8f, 0.9f, 1.0f});
    p.Update(1.0f / 60.0f);
    (void)p.Collect(frustum, out.data(), out.size());
  }
  EXPECT_EQ(allocations.Count(), 0u);
  EXPECT_GT(p.Alive(), 0u);
}

}  // namespace
}  // namespace platform
