// The world's look: textured materials, particles, and the dissolve that hides a scene change.
#include <fstream>
#include <iterator>

#include <glm/gtc/matrix_transform.hpp>

#include "AllocationCounter.h"
#include "RenderTestSupport.h"
#include "platform/assets/ModelAsset.h"

namespace platform {
namespace {

using test::Image;
using test::Rgb;

constexpr glm::vec4 kSky{0.55f, 0.75f, 0.95f, 1.0f};

// The sum runs from 0 to 765, so a tolerance of 6 on it is about 2 per channel.
int Brightness(Rgb c) { return c.r + c.g + c.b; }

class WorldRenderTest : public test::RenderTest {
 protected:
  // A grey ground plane seen from above and in front, lit by a sun high overhead, with a slab
  // floating over its middle when `withBlocker`.
  Image Ground(bool withBlocker, glm::vec3 toSun = {0.0f, 1.0f, 0.0f}) {
    Camera3D c;
    c.position = {0.0f, 6.0f, 6.0f};
    c.view = glm::lookAt(c.position, glm::vec3(0.0f), glm::vec3(0, 1, 0));
    c.projection = glm::perspective(glm::radians(50.0f), 1.0f, 0.1f, 100.0f);
    renderer->BeginFrame(kWidth, kHeight, kSky);
    renderer->SetCamera(c);
    // The direction points from the ground to the sun and need not have length one: the tilted sun
    // used below is slightly longer.
    renderer->SetLight(toSun, glm::vec3(1.0f), 0.3f);
    renderer->DrawMesh(MeshKind::Plane, glm::mat4(1.0f), {0.8f, 0.8f, 0.8f, 1.0f});
    if (withBlocker)
      renderer->DrawMesh(MeshKind::Box, glm::scale(glm::translate(glm::mat4(1.0f), {0, 1.5f, 0}), glm::vec3(1.5f, 0.2f, 1.5f)),
                         {0.8f, 0.8f, 0.8f, 1.0f});
    return Capture();
  }
};

TEST_F(WorldRenderTest, AnOverheadSunCastsAShadowOnHighQualityOnly) {
  // A sun straight overhead is parallel to the usual up vector, the case in which a look-at view
  // from the light breaks down unless another up is chosen. The tilted sun moves the shadow of the
  // slab, 1.5 up, by only 0.3 towards -x and 0.15 towards -z, so the same pixel serves for both.
  for (glm::vec3 sun : {glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.2f, 1.0f, 0.1f)}) {
    SCOPED_TRACE(sun.x);
    renderer->SetQuality(GraphicsQuality::High);
    // The ground just below the slab's middle on screen, where its shadow falls.
    const Rgb bare = Ground(false, sun).At(kWidth / 2, kHeight / 2 - 20);
    // Asked after a frame has been drawn at this quality, as is the check for low quality below.
    EXPECT_TRUE(renderer->ShadowsOn());
    const Image high = Ground(true, sun);
    const Rgb shadowed = high.At(kWidth / 2, kHeight / 2 - 20);
    // Multiplying before dividing keeps the integer limit exact enough: a bare brightness of 600
    // asks for less than 450.
    EXPECT_LT(Brightness(shadowed), Brightness(bare) * 3 / 4) << shadowed << " vs " << bare;
    // Far to the side the ground is in full sun either way.
    EXPECT_NEAR(Brightness(high.At(20, kHeight / 2 - 20)), Brightness(Ground(false, sun).At(20, kHeight / 2 - 20)), 6);

    renderer->SetQuality(GraphicsQuality::Low);
    // Low quality with the slab is compared with the bare ground at high quality, so this also
    // demands that quality alone leaves the lighting unchanged.
    const Rgb low = Ground(true, sun).At(kWidth / 2, kHeight / 2 - 20);
    EXPECT_FALSE(renderer->ShadowsOn());
    EXPECT_NEAR(Brightness(low), Brightness(bare), 6) << low << " vs " << bare;
  }
}

TEST_F(WorldRenderTest, AMaterialShowsItsTextureTintedByTheColour) {
  // A white box face-on, plain and then in brick: brick shows mortar lines (a spread of brightness)
  // and the brick's red; a plain white face is even.
  auto face = [&](int material) {
    Camera3D c;
    c.position = {0.0f, 0.0f, 10.0f};
    c.view = glm::lookAt(c.position, glm::vec3(0.0f), glm::vec3(0, 1, 0));
    // Four units across 400 pixels make 100 pixels per unit, so a face 3 units wide spans pixels
    // 50 to 349. The sampling from 60 to 339 keeps clear of its edges and of the sky.
    c.projection = glm::ortho(-2.0f, 2.0f, -2.0f, 2.0f, 0.1f, 50.0f);
    renderer->BeginFrame(kWidth, kHeight, kSky);
    renderer->SetCamera(c);
    // The light shines square onto the face, so shading adds no spread of its own.
    renderer->SetLight({0.0f, 0.0f, 1.0f}, glm::vec3(1.0f), 0.3f);
    renderer->DrawMesh(MeshKind::Box, glm::scale(glm::mat4(1.0f), glm::vec3(3.0f)), glm::vec4(1.0f), material);
    return Capture();
  };
  auto spread = [](const Image& image, Rgb* mean) {
    // Starts above the largest possible brightness, 765, so the first sample sets it.
    int lo = 1000, hi = 0;
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = 60; y < 340; y += 3)
      for (int x = 60; x < 340; x += 3) {
        const Rgb p = image.At(x, y);
        lo = std::min(lo, Brightness(p));
        hi = std::max(hi, Brightness(p));
        r += p.r, g += p.g, b += p.b, ++n;
      }
    *mean = {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
    // The result is the gap between the darkest and brightest samples; the mean colour goes out
    // through the pointer.
    return hi - lo;
  };
  Rgb plainMean, brickMean;
  // Material -1 draws the colour without a texture, as the flat face expected here shows.
  const int plain = spread(face(-1), &plainMean);
  const int brick = spread(face(MaterialIndex("brick", 5)), &brickMean);
  EXPECT_LT(plain, 20);
  EXPECT_GT(brick, 90);
  EXPECT_GT(brickMean.r, brickMean.g + 30) << brickMean;
}

TEST_F(WorldRenderTest, TheKeptPictureDissolvesIntoTheNextFrame) {
  // Nothing is drawn in these frames, so the clear colour is the whole picture and one pixel can
  // stand for it. Keeping has to be requested before Capture, which ends the frame.
  auto frame = [&](glm::vec4 clear, float fade, bool keep) {
    renderer->BeginFrame(kWidth, kHeight, clear);
    renderer->SetFade(fade);
    if (keep) renderer->KeepPictureForFade();
    return Capture().At(kWidth / 2, kHeight / 2);
  };
  frame({1.0f, 0.0f, 0.0f, 1.0f}, 0.0f, true);  // the old scene's last frame: red
  // Fade 1 shows the kept picture alone and fade 0 the new frame alone. None of these three frames
  // keeps a new picture, so all of them fade from the same red one.
  const Rgb covered = frame({0.0f, 0.0f, 1.0f, 1.0f}, 1.0f, false);
  const Rgb half = frame({0.0f, 0.0f, 1.0f, 1.0f}, 0.5f, false);
  const Rgb gone = frame({0.0f, 0.0f, 1.0f, 1.0f}, 0.0f, false);
  EXPECT_GT(covered.r, 240) << covered;
  EXPECT_LT(covered.b, 15) << covered;
  // Halfway, red and blue each contribute 0.5 * 255, about 128.
  EXPECT_NEAR(half.r, 128, 12) << half;
  EXPECT_NEAR(half.b, 128, 12) << half;
  EXPECT_LT(gone.r, 15) << gone;
  EXPECT_GT(gone.b, 240) << gone;
}

TEST_F(WorldRenderTest, AMuzzleFlashIsBrightWhereItIsAndSmall) {
  Camera3D c;
  // From 3 units away with a 60 degree view, the 200 pixels from centre to edge span 3 * tan(30) =
  // 1.73 units. The check 80 pixels off centre is thus about 0.69 units to the side and as far up.
  c.position = {0.0f, 0.0f, 3.0f};
  c.view = glm::lookAt(c.position, glm::vec3(0.0f), glm::vec3(0, 1, 0));
  c.projection = glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 100.0f);
  auto frame = [&](bool flash) {
    // The pool belongs to the renderer and outlives a frame, so without this the flash would still
    // be there in the second picture. No Update is called, so the flash is seen at the moment it
    // starts.
    renderer->Particles().Clear();
    if (flash) renderer->Particles().MuzzleFlash({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 1.0f);
    renderer->BeginFrame(kWidth, kHeight, {0.1f, 0.1f, 0.1f, 1.0f});
    renderer->SetCamera(c);
    return Capture();
  };
  const Image with = frame(true);
  const Image without = frame(false);
  const Rgb centre = with.At(kWidth / 2, kHeight / 2);
  EXPECT_GT(centre.r, 200) << centre;
  EXPECT_GT(centre.g, 120) << centre;
  EXPECT_LT(Brightness(without.At(kWidth / 2, kHeight / 2)), 200);
  // A rifle's flash covers a few centimetres: a little way off, the view is as it was.
  EXPECT_NEAR(Brightness(with.At(kWidth / 2 + 80, kHeight / 2 + 80)), Brightness(without.At(kWidth / 2 + 80, kHeight / 2 + 80)), 6);
}

TEST_F(WorldRenderTest, ASteadyFrameWithMaterialsShadowsAndParticlesAllocatesNothing) {
  Camera3D c;
  c.position = {0.0f, 4.0f, 10.0f};
  c.view = glm::lookAt(c.position, glm::vec3(0.0f), glm::vec3(0, 1, 0));
  c.projection = glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 200.0f);
  auto draw = [&](int i) {
    ParticleSystem& p = renderer->Particles();
    p.MuzzleFlash({0, 1, 0}, {1, 0, 0});
    p.Tracer({0, 1, 0}, {40, 0, 0});
    if (i % 10 == 0) p.Explosion({2, 0, -3}, 4.0f);
    if (i % 3 == 0) p.Impact({1, 0, 0}, {0, 1, 0}, false);
    p.Update(1.0f / 60.0f);
    renderer->BeginFrame(kWidth, kHeight, kSky);
    renderer->SetCamera(c);
    renderer->SetLight({0.3f, 1.0f, 0.4f}, glm::vec3(1.0f), 0.35f);
    // Runs through the mesh kinds and materials in rows of 12, from x -6 to 5 and z 0 to -9. Every
    // ninth mesh is half transparent, 14 of the 120, so the blended path is exercised too.
    for (int k = 0; k < 120; ++k)
      renderer->DrawMesh(static_cast<MeshKind>(k % kMeshKindCount), glm::translate(glm::mat4(1.0f), glm::vec3(k % 12 - 6, 0, -(k / 12))),
                         {0.9f, 0.9f, 0.9f, k % 9 == 0 ? 0.5f : 1.0f}, k % kMaterialCount);
    // Ends and swaps the frame directly, since Capture builds strings and reads a PNG and would
    // allocate by itself.
    renderer->EndFrame();
    window->Swap();
  };
  for (int i = 0; i < 40; ++i) draw(i);  // warm-up: the pool fills to its steady size
  const testing_support::AllocationScope allocations;
  // Counting on from 40 keeps the rhythm of the effects, so the measured frames include explosions
  // at 40 and 50.
  for (int i = 40; i < 60; ++i) draw(i);
  EXPECT_EQ(allocations.Count(), 0u);
  // Shows that particles were really in play, so the zero above was not won with an empty pool.
  EXPECT_GT(renderer->Particles().Alive(), 10u);
}

TEST_F(WorldRenderTest, ASkinnedSoldierCastsASunShadowOnHighQualityOnly) {
  std::ifstream file(test::ContentDir() + "/models/player.glb", std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const ModelLoadResult loaded = LoadModelFromMemory(bytes.data(), bytes.size());
  ASSERT_TRUE(loaded.model) << loaded.error;
  // Straight down on a soldier standing at the origin, the sun low in +x: the shadow of the chest
  // falls on the ground about 0.8 m towards -x, and the ground as far towards +x stays in sun.
  Camera3D c;
  c.position = {0.0f, 8.0f, 0.0f};
  // The view runs along -y, so y cannot serve as up; with -z as up, +x lies to the right in the
  // picture.
  c.view = glm::lookAt(c.position, glm::vec3(0.0f), glm::vec3(0, 0, -1));
  c.projection = glm::perspective(glm::radians(50.0f), 1.0f, 0.1f, 100.0f);
  // Finds the pixel that shows a point in the world: project, divide by w, then map -1 to 1 onto
  // the picture. Both y axes run upwards, so no flip is needed. For x = -0.8 on the ground, 8
  // below the camera, this gives column 157, and for +0.8 column 242.
  auto pixel = [&](const Image& image, glm::vec3 world) {
    const glm::vec4 clip = c.projection * c.view * glm::vec4(world, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return image.At(static_cast<int>((ndc.x * 0.5f + 0.5f) * kWidth), static_cast<int>((ndc.y * 0.5f + 0.5f) * kHeight));
  };
  auto frame = [&](bool soldier) {
    renderer->BeginFrame(kWidth, kHeight, kSky);
    renderer->SetCamera(c);
    // The sun climbs 1.5 for each 1 along x, so a point 1.2 up shades the ground 1.2 / 1.5 = 0.8
    // towards -x.
    renderer->SetLight({1.0f, 1.5f, 0.0f}, glm::vec3(1.0f), 0.3f);
    renderer->DrawMesh(MeshKind::Plane, glm::scale(glm::mat4(1.0f), glm::vec3(20.0f, 1.0f, 20.0f)), {0.8f, 0.8f, 0.8f, 1.0f});
    if (soldier) {
      // DrawModel hands back the joint matrices for the caller to fill, one for each joint, before
      // the frame ends. Identity matrices leave the vertices where the model file puts them.
      glm::mat4* palette = renderer->DrawModel(*loaded.model, glm::mat4(1.0f), glm::vec4(1.0f));
      for (int j = 0; j < loaded.model->skeleton.Count(); ++j) palette[j] = glm::mat4(1.0f);
    }
    return Capture();
  };
  const glm::vec3 shade{-0.8f, 0.0f, 0.0f}, sunny{0.8f, 0.0f, 0.0f};
  struct Case {
    GraphicsQuality quality;
    bool shadowed;
  };
  for (const Case& q : {Case{GraphicsQuality::High, true}, Case{GraphicsQuality::Low, false}}) {
    SCOPED_TRACE(q.shadowed);
    renderer->SetQuality(q.quality);
    // Bare ground is drawn again at each quality, so the soldier is the only difference between
    // the two pictures.
    const Image bare = frame(false);
    const Image with = frame(true);
    EXPECT_NEAR(Brightness(pixel(with, sunny)), Brightness(pixel(bare, sunny)), 6);
    const Rgb ground = pixel(with, shade);
    if (q.shadowed) {
      EXPECT_LT(Brightness(ground), Brightness(pixel(bare, shade)) * 3 / 4) << ground;
    } else {
      EXPECT_NEAR(Brightness(ground), Brightness(pixel(bare, shade)), 6) << ground;
    }
  }
}

}  // namespace
}  // namespace platform
