/*
 * Draws the same mixed frame of meshes, a rectangle and text over and over, and checks that once
 * three warm-up frames have run, ten more make no heap allocation.
 */
#include <glm/gtc/matrix_transform.hpp>

#include "AllocationCounter.h"
#include "RenderTestSupport.h"

namespace platform {
namespace {

class SteadyFrameTest : public test::RenderTest {
 protected:
  void DrawFrame() {
    Camera3D camera;
    camera.position = {0.0f, 3.0f, 8.0f};
    camera.view = glm::lookAt(camera.position, glm::vec3(0.0f), glm::vec3(0, 1, 0));
    camera.projection = glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 200.0f);
    renderer->BeginFrame(kWidth, kHeight, {0.6f, 0.8f, 1.0f, 1.0f});
    renderer->SetCamera(camera);
    renderer->SetLight({0.3f, 1.0f, 0.5f}, glm::vec3(1.0f), 0.4f);
    for (int i = 0; i < 200; ++i) {
      const auto kind = static_cast<MeshKind>(i % kMeshKindCount);
      // Every seventh mesh, starting at i = 0, is half transparent, so 29 of the 200 draws are
      // blended in among opaque ones.
      const float alpha = i % 7 == 0 ? 0.5f : 1.0f;
      // Rows of 20 along x, each row one unit further from the camera: i = 45 lands at x = -5, z =
      // -2.
      renderer->DrawMesh(kind, glm::translate(glm::mat4(1.0f), glm::vec3(i % 20 - 10, 0, -(i / 20))),
                         glm::vec4(0.8f, 0.4f, 0.2f, alpha));
    }
    renderer->DrawRect(10, 10, 200, 40, {0, 0, 0, 0.5f}, 0, 0.7f, 12);
    renderer->DrawText("Time left: 00:42 and a string too long for small-string storage", 10, 10, 380, 40, 16,
                       {1, 1, 1, 1}, TextAlign::MiddleLeft);
    (void)renderer->MeasureText("Another string long enough to live on the heap", 16);
    renderer->EndFrame();
    window->Swap();
  }
};

TEST_F(SteadyFrameTest, ASteadyFrameMakesNoHeapAllocation) {
  for (int i = 0; i < 3; ++i) DrawFrame();  // warm-up: caches, queues and driver state settle
  // Created after the warm-up, so one-time allocations do not count.
  const testing_support::AllocationScope allocations;
  for (int i = 0; i < 10; ++i) DrawFrame();
  EXPECT_EQ(allocations.Count(), 0u);
}

}  // namespace
}  // namespace platform
