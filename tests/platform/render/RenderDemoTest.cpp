/*
 * Renders one frame of an obstacle course with a HUD through the real renderer, saves it as a PNG
 * and checks a few pixels of the result. The fixture opens a window and then a renderer, and the
 * test is skipped where no window can be made. Small helpers break soldiers, targets and trees
 * into primitives, which pass through one function that builds the model matrix. The test sets
 * camera and light, queues the scene and the HUD, ends the frame, and saves before it swaps.
 */
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "RenderTestSupport.h"

namespace platform {
namespace {

// A frame that looks like the game: a stretch of obstacle course with soldiers and targets, and the
// HUD over it. Written to /tmp/render-demo.png so the look can be judged by eye.
class RenderDemo : public ::testing::Test {
 protected:
  // Only the requested size: the HUD and the test read the real one back from the window.
  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 720;

  // The video driver has to be chosen before the window is created. A skip or failed assertion
  // returns from here at once and the test body does not run, but TearDown still does, with
  // whichever pointers are still null.
  void SetUp() override {
    test::UseOffscreenVideoUnlessSet();
    std::string error;
    window = Window::Create("render demo", kWidth, kHeight, &error);
    if (!window) GTEST_SKIP() << "no OpenGL context here: " << error;
    renderer = Renderer::Create(test::ContentDir(), &error);
    ASSERT_NE(renderer, nullptr) << error;
  }
  // The renderer goes first, while the window it draws into still exists.
  void TearDown() override {
    renderer.reset();
    window.reset();
  }

  // Each step multiplies on the right, so a vertex is scaled first, then tilted, then yawed and
  // last moved. The tilt axis is therefore given in the object's own frame, before the yaw turns
  // it.
  void Mesh(MeshKind kind, glm::vec3 position, glm::vec3 scale, glm::vec4 color, float yawDegrees = 0.0f,
            glm::vec3 tiltAxis = {1, 0, 0}, float tiltDegrees = 0.0f) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m = glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0, 1, 0));
    m = glm::rotate(m, glm::radians(tiltDegrees), tiltAxis);
    renderer->DrawMesh(kind, glm::scale(m, scale), color);
  }

  // A soft dark disc on the ground: the game's stand-in for a cast shadow.
  void BlobShadow(glm::vec3 at, float radius) {
    // The unit cylinder has radius 0.5 and half height 1, so the disc gets the asked radius and
    // spans y = 0.055 to 0.065. That lifts it just clear of the track's top at 0.04; the height in
    // the given position is ignored.
    Mesh(MeshKind::Cylinder, {at.x, 0.06f, at.z}, {2.0f * radius, 0.005f, 2.0f * radius}, {0.05f, 0.08f, 0.02f, 0.28f});
  }

  // Stacks primitives upwards from the feet. Offsets are added along the world axes, and the yaw
  // turns each part about its own centre.
  void Soldier(glm::vec3 feet, float yaw, glm::vec4 uniform) {
    BlobShadow(feet, 0.45f);
    const glm::vec4 skin{0.96f, 0.76f, 0.6f, 1.0f};
    const glm::vec4 helmet{0.3f, 0.38f, 0.2f, 1.0f};
    const glm::vec4 boots{0.22f, 0.18f, 0.14f, 1.0f};
    // The factor darkens the trousers but scales alpha too; adding 0.15 brings an opaque uniform
    // back to 0.85 + 0.15 = 1. Without it the legs would be drawn translucent.
    Mesh(MeshKind::Capsule, feet + glm::vec3(-0.13f, 0.42f, 0.0f), {0.2f, 0.22f, 0.2f}, uniform * 0.85f + glm::vec4(0, 0, 0, 0.15f), yaw);
    Mesh(MeshKind::Capsule, feet + glm::vec3(0.13f, 0.42f, 0.0f), {0.2f, 0.22f, 0.2f}, uniform * 0.85f + glm::vec4(0, 0, 0, 0.15f), yaw);
    Mesh(MeshKind::Box, feet + glm::vec3(-0.13f, 0.07f, 0.05f), {0.2f, 0.14f, 0.3f}, boots, yaw);
    Mesh(MeshKind::Box, feet + glm::vec3(0.13f, 0.07f, 0.05f), {0.2f, 0.14f, 0.3f}, boots, yaw);
    Mesh(MeshKind::Capsule, feet + glm::vec3(0.0f, 1.1f, 0.0f), {0.52f, 0.38f, 0.36f}, uniform, yaw);
    // Opposite tilts about Z swing the lower ends of the arms outwards, away from the body.
    Mesh(MeshKind::Capsule, feet + glm::vec3(-0.34f, 1.08f, 0.0f), {0.14f, 0.28f, 0.14f}, uniform, yaw, {0, 0, 1}, -12.0f);
    Mesh(MeshKind::Capsule, feet + glm::vec3(0.34f, 1.08f, 0.0f), {0.14f, 0.28f, 0.14f}, uniform, yaw, {0, 0, 1}, 12.0f);
    Mesh(MeshKind::Box, feet + glm::vec3(0.0f, 1.18f, 0.22f), {0.36f, 0.4f, 0.18f}, helmet, yaw);  // backpack
    Mesh(MeshKind::Sphere, feet + glm::vec3(0.0f, 1.62f, 0.0f), glm::vec3(0.3f), skin, yaw);
    // The flattened sphere spans 1.6 to 1.8 and is wider than the head, which spans 1.47 to 1.77,
    // so it caps the top and leaves the lower face bare.
    Mesh(MeshKind::Sphere, feet + glm::vec3(0.0f, 1.7f, 0.0f), {0.34f, 0.2f, 0.34f}, helmet, yaw);
  }

  void Target(glm::vec3 centre) {
    const glm::vec4 red{0.9f, 0.16f, 0.14f, 1.0f};
    const glm::vec4 white{0.97f, 0.97f, 0.95f, 1.0f};
    BlobShadow(centre, 0.4f);
    // With a unit half height of 1, half the centre's height serves as both position and scale: a
    // centre at 1.6 gives a post from 0 to 1.6.
    Mesh(MeshKind::Cylinder, {centre.x, 0.5f * centre.y, centre.z - 0.05f}, {0.08f, 0.5f * centre.y, 0.08f}, {0.45f, 0.32f, 0.2f, 1.0f});
    const float sizes[4] = {1.2f, 0.9f, 0.6f, 0.3f};
    for (int i = 0; i < 4; ++i) {
      // The 90 degree tilt turns the flat ends towards the viewer. Each smaller disc sits 0.02
      // further forward, so the front faces never share a depth and cannot flicker through each
      // other.
      Mesh(MeshKind::Cylinder, centre + glm::vec3(0, 0, 0.02f * static_cast<float>(i)), {sizes[i], 0.02f, sizes[i]},
           i % 2 ? white : red, 0.0f, {1, 0, 0}, 90.0f);
    }
  }

  // The trunk reaches 1.6 times the size and the lower crown starts at 1.2 times, so the two
  // overlap without a gap.
  void Tree(glm::vec3 base, float size) {
    BlobShadow(base, 1.1f * size);
    Mesh(MeshKind::Cylinder, base + glm::vec3(0, 0.8f * size, 0), {0.3f * size, 0.8f * size, 0.3f * size}, {0.5f, 0.34f, 0.2f, 1.0f});
    Mesh(MeshKind::Sphere, base + glm::vec3(0, 2.2f * size, 0), glm::vec3(2.0f * size), {0.3f, 0.62f, 0.28f, 1.0f});
    Mesh(MeshKind::Sphere, base + glm::vec3(0.4f * size, 2.9f * size, 0.2f), glm::vec3(1.3f * size), {0.38f, 0.7f, 0.32f, 1.0f});
  }

  void Scene() {
    const glm::vec4 grass{0.46f, 0.74f, 0.36f, 1.0f};
    const glm::vec4 track{0.87f, 0.74f, 0.52f, 1.0f};
    const glm::vec4 wood{0.78f, 0.5f, 0.26f, 1.0f};
    const glm::vec4 darkWood{0.55f, 0.36f, 0.2f, 1.0f};
    const glm::vec4 steel{0.62f, 0.66f, 0.7f, 1.0f};
    const glm::vec4 hazardRed{0.92f, 0.2f, 0.16f, 1.0f};
    const glm::vec4 hazardYellow{0.98f, 0.8f, 0.15f, 1.0f};
    const glm::vec4 rope{0.82f, 0.7f, 0.45f, 1.0f};

    // The unit plane is 10 across, so this is 300 by 300, from z = 110 behind the camera to z =
    // -190.
    Mesh(MeshKind::Plane, {0, 0, -40}, {30, 1, 30}, grass);
    Mesh(MeshKind::Box, {0, 0.02f, -30}, {5.0f, 0.04f, 80.0f}, track);
    for (float side : {-1.0f, 1.0f}) {
      for (int i = 0; i < 16; ++i) {
        // Sixteen posts run from z = 6 to z = -69, just the stretch the 75 long rail below covers.
        Mesh(MeshKind::Cylinder, {side * 2.9f, 0.4f, 6.0f - 5.0f * static_cast<float>(i)}, {0.12f, 0.4f, 0.12f}, darkWood);
      }
      Mesh(MeshKind::Box, {side * 2.9f, 0.6f, -31.5f}, {0.08f, 0.08f, 75.0f}, {0.95f, 0.95f, 0.92f, 1.0f});
    }

    // Hurdles.
    for (float z : {-3.0f, -6.0f}) {
      for (float x : {-2.2f, 2.2f}) Mesh(MeshKind::Cylinder, {x, 0.45f, z}, {0.12f, 0.45f, 0.12f}, steel);
      for (int s = 0; s < 6; ++s) {
        // Six panels of 0.74 centred from -1.85 to 1.85 make a bar from -2.22 to 2.22, which meets
        // the posts at 2.2 on either side.
        Mesh(MeshKind::Box, {-1.85f + 0.74f * static_cast<float>(s), 0.8f, z}, {0.74f, 0.14f, 0.1f}, s % 2 ? hazardRed : glm::vec4(1, 1, 1, 1));
      }
    }
    // Climbing wall with a rope hanging over it.
    Mesh(MeshKind::Box, {0, 1.1f, -11.0f}, {4.4f, 2.2f, 0.4f}, wood);
    for (int plank = 0; plank < 4; ++plank) {
      // The wall's front is at z = -10.8, so the strips stand out from it by about 0.045.
      Mesh(MeshKind::Box, {0, 0.3f + 0.55f * static_cast<float>(plank), -10.78f}, {4.4f, 0.05f, 0.05f}, darkWood);
    }
    Mesh(MeshKind::Cylinder, {0.8f, 1.3f, -10.7f}, {0.06f, 0.9f, 0.06f}, rope);
    // Monkey bars: a ladder laid flat on two frames.
    for (float x : {-1.0f, 1.0f}) {
      for (float z : {-15.0f, -21.0f}) Mesh(MeshKind::Cylinder, {x, 1.3f, z}, {0.14f, 1.3f, 0.14f}, steel);
      // Tilted onto Z, a half length of 3 reaches from z = -15 to z = -21, resting on the tops of
      // the posts at 2.6.
      Mesh(MeshKind::Cylinder, {x, 2.6f, -18.0f}, {0.1f, 3.0f, 0.1f}, steel, 0.0f, {1, 0, 0}, 90.0f);
    }
    for (int rung = 0; rung < 11; ++rung) {
      // A tilt about Z lays the rung along X, where its half length of 1 spans the two rails.
      Mesh(MeshKind::Cylinder, {0, 2.6f, -15.5f - 0.5f * static_cast<float>(rung)}, {0.06f, 1.0f, 0.06f}, hazardYellow, 0.0f, {0, 0, 1}, 90.0f);
    }
    // Spinning hazard: a post with a striped sweeper arm.
    Mesh(MeshKind::Cylinder, {0, 0.7f, -26.0f}, {0.5f, 0.7f, 0.5f}, hazardYellow);
    Mesh(MeshKind::Sphere, {0, 1.45f, -26.0f}, glm::vec3(0.55f), hazardRed);
    for (int s = -4; s <= 4; ++s) {
      // The factors 0.94 and 0.34 are about the cosine and sine of 20 degrees, so the centres step
      // along the line each box is yawed to, 0.45 apart like the box length. Odd steps are red on
      // both sides, since a negative odd remainder is also non-zero.
      Mesh(MeshKind::Box, {0.45f * static_cast<float>(s) * 0.94f, 1.0f, -26.0f + 0.45f * static_cast<float>(s) * 0.34f}, {0.45f, 0.3f, 0.3f},
           s % 2 ? hazardRed : hazardYellow, -20.0f);
    }
    // Rope climb at the far end.
    Mesh(MeshKind::Box, {0, 5.0f, -34.0f}, {5.0f, 0.3f, 0.3f}, darkWood);
    for (float x : {-2.4f, 2.4f}) Mesh(MeshKind::Box, {x, 2.5f, -34.0f}, {0.3f, 5.0f, 0.3f}, darkWood);
    // The ropes span 0.9 to 4.9 and end inside the beam, whose underside is at 4.85.
    for (float x : {-1.2f, 0.0f, 1.2f}) Mesh(MeshKind::Cylinder, {x, 2.9f, -34.0f}, {0.08f, 2.0f, 0.08f}, rope);

    // Targets by the range beside the course.
    for (int i = 0; i < 3; ++i) Target({6.5f + 2.4f * static_cast<float>(i), 1.6f, -14.0f - 3.0f * static_cast<float>(i)});
    Tree({-7.0f, 0, -8.0f}, 1.1f);
    Tree({-9.5f, 0, -20.0f}, 1.4f);
    Tree({-6.5f, 0, -33.0f}, 1.0f);
    Tree({12.0f, 0, -30.0f}, 1.5f);
    Tree({-14.0f, 0, -46.0f}, 1.8f);
    Tree({10.0f, 0, -52.0f}, 1.6f);
    // A muddy puddle, translucent over the track.
    Mesh(MeshKind::Cylinder, {-0.6f, 0.05f, -8.0f}, {2.2f, 0.01f, 1.4f}, {0.35f, 0.5f, 0.7f, 0.55f});

    // Feet at 0.04 stand on the track's top, not on the grass at 0.
    Soldier({0.0f, 0.04f, 0.0f}, 0.0f, {0.42f, 0.52f, 0.28f, 1.0f});
    Soldier({-1.5f, 0.04f, -7.6f}, 10.0f, {0.34f, 0.44f, 0.24f, 1.0f});
    Soldier({1.4f, 0.04f, -12.6f}, -15.0f, {0.34f, 0.44f, 0.24f, 1.0f});
  }

  // Coordinates are window pixels from the bottom-left, so items on the top or right are placed
  // back from h or w. Rects blend in call order, which is why each panel precedes what lies on it.
  void Hud() {
    const glm::vec4 panel{0.08f, 0.12f, 0.1f, 0.55f};
    const glm::vec4 white{1, 1, 1, 1};
    const glm::vec4 gold{1.0f, 0.84f, 0.25f, 1.0f};
    const float w = static_cast<float>(window->Width());
    const float h = static_cast<float>(window->Height());
    // Level and progress, top left.
    renderer->DrawRect(24, h - 110, 360, 86, panel, 0, 1.0f, 18);
    renderer->DrawText("LEVEL 3", 44, h - 62, 200, 30, 28, white, TextAlign::MiddleLeft);
    renderer->DrawText("Obstacle course", 180, h - 62, 186, 30, 18, {0.85f, 0.92f, 0.85f, 1}, TextAlign::MiddleRight);
    renderer->DrawRect(44, h - 96, 320, 22, {0, 0, 0, 0.45f}, 0, 1.0f, 11);
    // Same rect as the dark groove beneath, cut to 62 percent of its 320 pixels, about 198; keep
    // it in step with the label.
    renderer->DrawRect(44, h - 96, 320, 22, {0.45f, 0.85f, 0.3f, 1}, 0, 0.62f, 11);
    renderer->DrawText("62%", 44, h - 96, 320, 22, 16, white, TextAlign::MiddleCenter);
    // Timer and coins, top right.
    renderer->DrawRect(w - 214, h - 80, 190, 56, panel, 0, 1.0f, 28);
    renderer->DrawText("00:42", w - 214, h - 80, 190, 56, 34, white, TextAlign::MiddleCenter);
    renderer->DrawRect(w - 214, h - 146, 190, 50, panel, 0, 1.0f, 25);
    // A radius of half the side turns the square into a round coin.
    renderer->DrawRect(w - 200, h - 136, 30, 30, gold, 0, 1.0f, 15);
    renderer->DrawText("1,250", w - 160, h - 146, 130, 50, 26, gold, TextAlign::MiddleRight);
    // Touch stick, bottom left.
    renderer->DrawRect(60, 50, 200, 200, {1, 1, 1, 0.18f}, 0, 1.0f, 100);
    // Shares its centre, (160, 150), with the larger ring, so the stick looks at rest.
    renderer->DrawRect(115, 105, 90, 90, {1, 1, 1, 0.55f}, 0, 1.0f, 45);
    // Action buttons, bottom right.
    renderer->DrawRect(w - 190, 54, 130, 130, {0, 0, 0, 0.25f}, 0, 1.0f, 65);
    // Sits 6 pixels above the dark disc drawn before it, which leaves a crescent of shadow below.
    renderer->DrawRect(w - 190, 60, 130, 130, {0.95f, 0.55f, 0.12f, 0.95f}, 0, 1.0f, 65);
    renderer->DrawText("JUMP", w - 190, 60, 130, 130, 26, white, TextAlign::MiddleCenter);
    renderer->DrawRect(w - 330, 34, 110, 110, {0, 0, 0, 0.25f}, 0, 1.0f, 55);
    renderer->DrawRect(w - 330, 40, 110, 110, {0.2f, 0.55f, 0.9f, 0.95f}, 0, 1.0f, 55);
    renderer->DrawText("GRAB", w - 330, 40, 110, 110, 22, white, TextAlign::MiddleCenter);
    // A start banner.
    renderer->DrawRect(w * 0.5f - 230, h - 125, 460, 64, {0, 0, 0, 0.2f}, 0, 1.0f, 32);
    renderer->DrawRect(w * 0.5f - 230, h - 120, 460, 64, {0.95f, 0.76f, 0.2f, 0.95f}, 0, 1.0f, 32);
    renderer->DrawText("GET READY, RECRUIT!", w * 0.5f - 230, h - 120, 460, 64, 30, {0.2f, 0.14f, 0.05f, 1}, TextAlign::MiddleCenter);
  }

  // Declared before the renderer, so it is also destroyed after it.
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
};

TEST_F(RenderDemo, WritesTheObstacleCourseScreenshot) {
  const int w = window->Width(), h = window->Height();
  Camera3D camera;
  camera.position = {0.6f, 4.2f, 7.5f};
  camera.view = glm::lookAt(camera.position, glm::vec3(0.0f, 1.2f, -9.0f), glm::vec3(0, 1, 0));
  // The aspect ratio comes from the real window size, and the far plane at 400 lies beyond the
  // ground's furthest corners.
  camera.projection = glm::perspective(glm::radians(55.0f), static_cast<float>(w) / static_cast<float>(h), 0.1f, 400.0f);

  renderer->BeginFrame(w, h, {0.7f, 0.86f, 0.98f, 1.0f});
  renderer->SetCamera(camera);
  // The vector points towards the sun: up, to the left and on the camera's side, so the faces in
  // view are lit.
  renderer->SetLight({-0.45f, 1.0f, 0.6f}, {1.0f, 0.96f, 0.88f}, 0.45f);
  Scene();
  Hud();
  renderer->EndFrame();
  const std::string path = "/tmp/render-demo.png";
  // Must precede the swap, after which the back buffer's contents are undefined.
  ASSERT_TRUE(renderer->SavePng(path, w, h)) << renderer->LastError();
  window->Swap();

  const test::Image image = test::ReadPng(path);
  ASSERT_EQ(image.width, w);
  ASSERT_EQ(image.height, h);
  // The sky deepens upwards, and the jump button sits where the HUD put it.
  const test::Rgb zenith = image.At(w / 2 + 300, h - 5);
  const test::Rgb nearHorizon = image.At(w / 2 + 300, h / 2 + 120);
  EXPECT_LT(zenith.r, nearHorizon.r) << zenith << " above " << nearHorizon;
  // The button's middle column, 20 pixels above its lower edge and well under the label. Its red
  // is about 242, and at 0.95 opacity at least 230 remains over any background.
  const test::Rgb jump = image.At(w - 125, 80);
  EXPECT_GT(jump.r, 200) << jump;
}

}  // namespace
}  // namespace platform
