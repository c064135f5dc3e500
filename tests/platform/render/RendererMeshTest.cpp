/*
 * Draws simple meshes through the real renderer and judges them by pixels read back from a 400 by
 * 400 window. A test opens a frame with a camera and a light, queues meshes, then captures, which
 * ends the frame, saves it, reads it back and swaps. Tests that compare two pictures open a new
 * frame after each capture and set their state again. Together they cover size on screen,
 * lighting, odd model matrices, camera changes, blending, fog, sky, smooth edges and nonsense
 * input.
 */
#include <cmath>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include "RenderTestSupport.h"

namespace platform {
namespace {

using test::Image;
using test::Near;
using test::Rgb;
using test::ToRgb;

// Has more green and blue than red, so it can never pass for the red meshes.
constexpr glm::vec4 kSky{0.55f, 0.75f, 0.95f, 1.0f};
constexpr glm::vec4 kRed{0.85f, 0.15f, 0.1f, 1.0f};

// Looks down -Z at the origin; 100 pixels per metre over the 400-pixel test window.
Camera3D OrthoFront() {
  Camera3D c;
  c.position = {0.0f, 0.0f, 10.0f};
  c.view = glm::lookAt(c.position, glm::vec3(0.0f), glm::vec3(0, 1, 0));
  // Four units over 400 pixels, at the same scale at any depth, so a mesh's pixel size follows
  // directly from its unit size.
  c.projection = glm::ortho(-2.0f, 2.0f, -2.0f, 2.0f, 0.1f, 50.0f);
  return c;
}

// An aspect of 1 suits the square test window. Up is fixed to +Y, so the view must not point
// straight up or down.
Camera3D PerspectiveAt(glm::vec3 eye, glm::vec3 target) {
  Camera3D c;
  c.position = eye;
  c.view = glm::lookAt(eye, target, glm::vec3(0, 1, 0));
  c.projection = glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 500.0f);
  return c;
}

// The floor of 100 keeps out near-black pixels, where the ratios mean little. The mesh colour,
// about (217, 38, 26), passes easily.
bool IsReddish(Rgb c) { return c.r > 100 && c.r > 2 * c.g && c.r > 2 * c.b; }

class MeshRenderTest : public test::RenderTest {
 protected:
  // Sets the camera before a test can draw, since a mesh takes the one in effect when it is
  // queued. Column 2 of the inverse view matrix is the camera's backward axis in world space, (0,
  // 0, 1) for the front view. A test may call SetLight afterwards to replace this light.
  void BeginScene(const Camera3D& camera) {
    renderer->BeginFrame(window->Width(), window->Height(), kSky);
    renderer->SetCamera(camera);
    // The sun behind the camera: the faces the camera sees are the lit ones.
    renderer->SetLight(glm::vec3(glm::inverse(camera.view)[2]), glm::vec3(1.0f), 0.3f);
  }
};

// The half sizes are in pixels at 100 per unit: a capsule 1 unit from centre to tip gives 100.
struct SilhouetteCase {
  const char* name;
  MeshKind kind;
  glm::mat4 model;
  int halfWidthPx;
  int halfHeightPx;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const SilhouetteCase& c, std::ostream* os) { *os << c.name; }

// Takes the parameter through the bare interface because the render fixture already derives from
// the test base class.
class MeshSilhouette : public MeshRenderTest, public ::testing::WithParamInterface<SilhouetteCase> {};

TEST_P(MeshSilhouette, CoversItsUnitSizeOnScreen) {
  const SilhouetteCase& c = GetParam();
  BeginScene(OrthoFront());
  renderer->DrawMesh(c.kind, c.model, kRed);
  const Image image = Capture();
  const int cx = kWidth / 2, cy = kHeight / 2;
  const Rgb sky = ToRgb(kSky);
  // Four pixels in from each edge is the primitive, four out is the sky (ortho sky is the horizon colour).
  for (int sign : {-1, 1}) {
    // For a half width of 50 this reads x = 154 and 246 inside, then 146 and 254 outside. The
    // margin keeps the samples off the blended edge pixels.
    EXPECT_TRUE(IsReddish(image.At(cx + sign * (c.halfWidthPx - 4), cy))) << image.At(cx + sign * (c.halfWidthPx - 4), cy);
    EXPECT_TRUE(IsReddish(image.At(cx, cy + sign * (c.halfHeightPx - 4)))) << image.At(cx, cy + sign * (c.halfHeightPx - 4));
    EXPECT_TRUE(Near(image.At(cx + sign * (c.halfWidthPx + 4), cy), sky, 1)) << image.At(cx + sign * (c.halfWidthPx + 4), cy);
    EXPECT_TRUE(Near(image.At(cx, cy + sign * (c.halfHeightPx + 4)), sky, 1)) << image.At(cx, cy + sign * (c.halfHeightPx + 4));
  }
}

// Must stay above the plane matrix, which is built from it: objects at file scope are initialised
// in order of definition.
const glm::mat4 kIdentity(1.0f);
// The plane stood up to face the camera and shrunk to one metre.
const glm::mat4 kPlaneFacingCamera =
    glm::scale(glm::rotate(kIdentity, glm::radians(90.0f), glm::vec3(1, 0, 0)), glm::vec3(0.1f));

// The plane is 10 units wide, so its scale of 0.1 gives 1 unit and a half width of 50 pixels. The
// wide box is 3 by 0.5 units, hence 150 and 25.
INSTANTIATE_TEST_SUITE_P(Kinds, MeshSilhouette,
                         ::testing::Values(SilhouetteCase{"Box", MeshKind::Box, kIdentity, 50, 50},
                                           SilhouetteCase{"Sphere", MeshKind::Sphere, kIdentity, 50, 50},
                                           SilhouetteCase{"Capsule", MeshKind::Capsule, kIdentity, 50, 100},
                                           SilhouetteCase{"Cylinder", MeshKind::Cylinder, kIdentity, 50, 100},
                                           SilhouetteCase{"Plane", MeshKind::Plane, kPlaneFacingCamera, 50, 50},
                                           SilhouetteCase{"WideBox", MeshKind::Box,
                                                          glm::scale(kIdentity, glm::vec3(3.0f, 0.5f, 1.0f)), 150, 25}),
                         [](const ::testing::TestParamInfo<SilhouetteCase>& info) { return info.param.name; });

TEST_F(MeshRenderTest, FaceTowardsTheSunShowsItsColourAndTheFarSideIsDarker) {
  const Camera3D camera = PerspectiveAt({0.0f, 0.0f, 3.0f}, glm::vec3(0.0f));
  BeginScene(camera);
  renderer->DrawMesh(MeshKind::Box, kIdentity, kRed);
  const Rgb lit = Capture().At(kWidth / 2, kHeight / 2);

  BeginScene(camera);
  // Replaces the light the scene opened with; the direction points to the sun, now on the far side
  // of the box.
  renderer->SetLight({0.0f, 0.0f, -1.0f}, glm::vec3(1.0f), 0.3f);  // sun behind the box
  renderer->DrawMesh(MeshKind::Box, kIdentity, kRed);
  const Rgb shaded = Capture().At(kWidth / 2, kHeight / 2);

  // Facing the sun a face shows about its own colour; away from it, only the sky's share.
  const Rgb red = ToRgb(kRed);
  EXPECT_NEAR(lit.r, red.r, 30) << lit;
  EXPECT_TRUE(IsReddish(lit)) << lit;
  // The second test drops the brightness floor, since a face lit by ambient light alone may fall
  // below 100 and still be red.
  EXPECT_TRUE(IsReddish(shaded) || shaded.r > 2 * shaded.g) << shaded;
  EXPECT_LT(shaded.r, lit.r / 2) << shaded << " vs " << lit;
  EXPECT_GT(shaded.r, 20) << "ambient light keeps shadows from going black";
}

TEST_F(MeshRenderTest, MirroredAndFlattenedModelsStillShowTheirLitFace) {
  const Camera3D camera = OrthoFront();
  BeginScene(camera);
  renderer->DrawMesh(MeshKind::Box, kIdentity, kRed);
  const Rgb plain = Capture().At(kWidth / 2, kHeight / 2);

  BeginScene(camera);
  // A negative scale on one axis reverses the winding on screen, so culling that ignores it would
  // drop the near face and show the inside.
  renderer->DrawMesh(MeshKind::Box, glm::scale(kIdentity, glm::vec3(-1.0f, 1.0f, 1.0f)), kRed);
  const Rgb mirrored = Capture().At(kWidth / 2, kHeight / 2);

  BeginScene(camera);
  // A zero scale makes the matrix singular, so normals cannot come from its plain inverse.
  renderer->DrawMesh(MeshKind::Box, glm::scale(kIdentity, glm::vec3(1.0f, 1.0f, 0.0f)), kRed);
  const Rgb flat = Capture().At(kWidth / 2, kHeight / 2);

  EXPECT_TRUE(Near(mirrored, plain, 2)) << mirrored << " vs " << plain;
  EXPECT_TRUE(Near(flat, plain, 2)) << flat << " vs " << plain;
}

TEST_F(MeshRenderTest, MeshesUseTheCameraInEffectWhenQueued) {
  BeginScene(OrthoFront());
  renderer->DrawMesh(MeshKind::Box, kIdentity, kRed);
  // The second camera sits one metre right: the same box shows one metre (100 px) left of centre.
  Camera3D shifted = OrthoFront();
  shifted.position.x = 1.0f;
  shifted.view = glm::lookAt(shifted.position, glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(0, 1, 0));
  renderer->SetCamera(shifted);
  renderer->DrawMesh(MeshKind::Box, kIdentity, glm::vec4(0.1f, 0.2f, 0.9f, 1.0f));
  const Image image = Capture();
  // The first box covers x = 150 to 250 and the second 50 to 150, so 210 and 60 each lie in just
  // one.
  EXPECT_TRUE(IsReddish(image.At(kWidth / 2 + 10, kHeight / 2))) << image.At(kWidth / 2 + 10, kHeight / 2);
  const Rgb left = image.At(kWidth / 2 - 140, kHeight / 2);
  EXPECT_GT(left.b, 2 * left.r) << left;
}

TEST_F(MeshRenderTest, TranslucentMeshesBlendOverWhatIsBehind) {
  BeginScene(OrthoFront());
  // Nearer to the camera than the red box, whose front is at z = 1.5. Drawn first and written to
  // depth, it would hide the red instead of tinting it.
  renderer->DrawMesh(MeshKind::Box, glm::translate(kIdentity, glm::vec3(0, 0, 3)), glm::vec4(1.0f, 1.0f, 1.0f, 0.5f));
  renderer->DrawMesh(MeshKind::Box, glm::scale(kIdentity, glm::vec3(3.0f)), kRed);  // queued later, drawn first
  const Image image = Capture();
  const Rgb seen = image.At(kWidth / 2, kHeight / 2);
  // Inside the big box, which spans 50 to 350, but clear of the translucent one, which ends at
  // 250.
  const Rgb solid = image.At(kWidth / 2 + 100, kHeight / 2);
  EXPECT_GT(seen.g, solid.g + 60) << seen << " over " << solid;
  EXPECT_GT(seen.r, 150) << "the red box shows through";
}

TEST_F(MeshRenderTest, FogFadesFarMeshesIntoTheHorizon) {
  const Camera3D camera = PerspectiveAt({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f});
  // The box is scaled before it is moved, so its front face stands 100 units away, well past the
  // fog's end at 60.
  const glm::mat4 far = glm::scale(glm::translate(kIdentity, glm::vec3(0, 0, -120)), glm::vec3(40.0f));
  BeginScene(camera);
  renderer->SetFog(10.0f, 60.0f);
  renderer->DrawMesh(MeshKind::Box, far, kRed);
  const Rgb fogged = Capture().At(kWidth / 2, kHeight / 2);

  BeginScene(camera);
  renderer->SetFog(0.0f, 0.0f);
  renderer->DrawMesh(MeshKind::Box, far, kRed);
  const Rgb clear = Capture().At(kWidth / 2, kHeight / 2);

  EXPECT_TRUE(Near(fogged, ToRgb(kSky), 2)) << fogged;
  EXPECT_TRUE(IsReddish(clear)) << clear;
}

TEST_F(MeshRenderTest, SkyRunsFromHorizonToADeeperZenith) {
  // The view tilts up about 17 degrees with 30 to each side, so the top row looks high into the
  // sky and the bottom row below the horizon.
  BeginScene(PerspectiveAt({0.0f, 1.0f, 0.0f}, {0.0f, 1.3f, -1.0f}));  // looking a little up
  renderer->SetSkyZenith({0.1f, 0.3f, 0.8f});
  const Image image = Capture();
  const Rgb top = image.At(kWidth / 2, kHeight - 2);
  const Rgb low = image.At(kWidth / 2, 2);
  EXPECT_LT(top.r, low.r - 20) << top << " above " << low;
  EXPECT_GE(top.b, 150);

  // The capture ended the last frame, so a new one is needed. The zenith differs from the clear
  // colour, so a sky still being drawn would show at the top.
  renderer->BeginFrame(kWidth, kHeight, kSky);
  renderer->SetSkyEnabled(false);
  renderer->SetCamera(PerspectiveAt({0.0f, 1.0f, 0.0f}, {0.0f, 1.3f, -1.0f}));
  EXPECT_TRUE(Near(Capture().At(kWidth / 2, kHeight - 2), ToRgb(kSky), 1)) << "sky off shows the clear colour";
}

TEST_F(MeshRenderTest, MeshEdgesAreAntialiased) {
  GLint maxSamples = 0;
  // Needs the OpenGL context that the fixture's window brought.
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  if (maxSamples < 2) GTEST_SKIP() << "this driver has no multisampling";
  renderer->BeginFrame(kWidth, kHeight, glm::vec4(0, 0, 0, 1));
  renderer->SetSkyEnabled(false);
  renderer->SetCamera(OrthoFront());
  // No ambient light and a sun straight on: background black, face white, so grey can only come
  // from the edges.
  renderer->SetLight({0, 0, 1}, glm::vec3(1.0f), 0.0f);
  renderer->DrawMesh(MeshKind::Box, glm::rotate(kIdentity, 0.3f, glm::vec3(0, 0, 1)), glm::vec4(1.0f));
  const Image image = Capture();
  // A tilted edge crosses pixels part way: with several samples a pixel some of them cover is grey.
  int partial = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int v = image.At(x, y).r;
      // The limits leave out the background and the fully covered face. The box has about 400
      // pixels of edge, so more than 100 grey ones is a modest demand.
      if (v > 20 && v < 200) ++partial;
    }
  }
  EXPECT_GT(partial, 100);
}

TEST_F(MeshRenderTest, NonsenseInputDrawsNothingAndDoesNotCrash) {
  BeginScene(OrthoFront());
  const float nan = std::nanf("");
  renderer->DrawMesh(static_cast<MeshKind>(99), kIdentity, kRed);
  // Half transparent, so the broken matrix takes the translucent route and not the opaque one.
  renderer->DrawMesh(MeshKind::Box, glm::mat4(nan), glm::vec4(1, 0, 0, 0.5f));
  renderer->DrawMesh(MeshKind::Box, kIdentity, glm::vec4(1, 0, 0, 0));  // invisible
  // A zero direction cannot be normalised, and the NaN must not spread to the sky checked below.
  renderer->SetLight(glm::vec3(0.0f), glm::vec3(-1.0f), nan);
  renderer->SetFog(nan, 5.0f);
  const Image image = Capture();
  EXPECT_TRUE(Near(image.At(kWidth / 2, kHeight / 2), ToRgb(kSky), 1)) << image.At(kWidth / 2, kHeight / 2);
}

}  // namespace
}  // namespace platform
