// An effect object plays where its offset puts it in its own space: a gun's flash at the muzzle,
// not at the grip where the gun object sits.
#include <array>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/presentation/Effects.h"
#include "platform/presentation/PresentationTypes.h"
#include "platform/render/Frustum.h"
#include "platform/render/ParticleSystem.h"

namespace {

// How many live particles lie within a 0.5 m box round `centre` (the renderer's coordinates).
std::size_t ParticlesNear(const platform::ParticleSystem& p, glm::vec3 centre) {
  const glm::mat4 view = glm::lookAt(centre + glm::vec3(0, 0, 1), centre, glm::vec3(0, 1, 0));
  const auto planes = platform::FrustumPlanes(glm::ortho(-0.25f, 0.25f, -0.25f, 0.25f, 0.75f, 1.25f) * view);
  std::array<platform::ParticleInstance, platform::ParticleSystem::kCapacity> out{};
  return p.Collect(planes, out.data(), out.size());
}

TEST(ParticleEffectTest, AFlashPlaysAtItsOffsetTurnedWithItsObject) {
  platform::RegisterPresentationTypes(platform::TypeRegistry::Global());
  platform::ParticleSystem particles;
  platform::Effects::Install(&particles);
  testing_support::TestWorld w;
  // A gun at (2, 1, 0) turned to face +x; its muzzle 0.7 m ahead of the grip.
  w.Load(R"({"objects": [{"id": "flash", "position": [2, 1, 0], "rotation": [0, 90, 0], "components": [
    {"type": "ParticleEffect", "effect": "muzzle_flash", "scale": 0.4, "offset": [0, 0, 0.7]}]}]})");
  w.Frames(1);
  ASSERT_GT(particles.Alive(), 0u);
  // The engine's +z is the renderer's -z.
  EXPECT_EQ(ParticlesNear(particles, {2.7f, 1.0f, 0.0f}), particles.Alive()) << "all at the muzzle";
  EXPECT_EQ(ParticlesNear(particles, {2.0f, 1.0f, 0.0f}), 0u) << "none at the grip";
  platform::Effects::Install(nullptr);
}

}  // namespace
