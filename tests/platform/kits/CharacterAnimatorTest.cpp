// The character animator plays the soldier's clips from what the third-person character does, on
// the game's own player model.
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "CharacterTestScene.h"
#include "platform/kits/CharacterAnimator.h"
#include "platform/presentation/ModelRenderer.h"
#include "platform/presentation/PresentationTypes.h"

namespace platform::testing_kits {
namespace {

// Reads the whole file into memory and decodes it from there. A failed load is only recorded here
// with the loader's error; the null model still goes back, so the caller has to stop on it.
std::shared_ptr<const ModelAsset> PlayerModel() {
  std::ifstream in(std::string(ARMY_SOURCE_DIR) + "/content/models/player.glb", std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  auto loaded = LoadModelFromMemory(bytes.data(), bytes.size());
  EXPECT_TRUE(loaded.model) << loaded.error;
  return loaded.model;
}

// The animator finds its figure by the child's id, and the renderer's model path must equal the
// name the test gives to AddModel.
std::string AnimatedScene() {
  return R"({"objects": [
  {"id": "ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
  {"id": "player", "name": "player", "tag": "Player", "layer": 8, "components": [
    {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]},
    {"type": "Rigidbody", "mass": 70, "freezeRotation": true},
    {"type": "ThirdPersonHealth"},
    {"type": "ThirdPersonCharacter"},
    {"type": "CharacterAnimator", "figure": "figure"}],
   "children": [{"id": "figure", "name": "figure", "components": [{"type": "ModelRenderer", "model": "models/player.glb"}]}]}]})";
}

struct ClipCase {
  const char* name;
  Vec2 stick;
  const char* held;    // a button held, or nullptr
  const char* tapped;  // a button tapped, or nullptr
  // Short for moves that end by themselves: the jump is sampled after 0.1 s and the roll after 0.2
  // s, while still under way.
  double after;        // seconds
  const char* clip;    // the base clip then
};

TEST_F(CharacterTest, AnimatorPlaysTheClipOfWhatTheCharacterDoes) {
  // The fixture registers UI, physics and kit types only; the ModelRenderer in this scene needs
  // these too.
  RegisterPresentationTypes(TypeRegistry::Global());
  const auto model = PlayerModel();
  ASSERT_TRUE(model);
  tw.content().AddModel("models/player.glb", model);
  const ClipCase cases[] = {
      {"standing", {0.0f, 0.0f}, nullptr, nullptr, 0.5, "idle"},
      {"walking at half stick", {0.0f, 0.5f}, nullptr, nullptr, 1.0, "walk"},
      {"sprinting", {0.0f, 1.0f}, "Sprint", nullptr, 1.0, "run"},
      {"crouching", {0.0f, 0.0f}, "Crouch", nullptr, 0.5, "crouch_idle"},
      {"jumping", {0.0f, 0.0f}, nullptr, "Jump", 0.1, "jump"},
      {"rolling", {0.0f, 1.0f}, nullptr, "Roll", 0.2, "roll"},
  };
  // Done by hand because Start loads its own scene. The hook and the physics belong to the world
  // that all cases share, so they are set up once, before the loop.
  tw.world().AddFrameHook([](double) { TouchControls::BeginFrame(); });
  physics = PhysicsSystem::Install(tw.world());
  for (const ClipCase& c : cases) {
    // Each case loads the scene afresh, so the player, character and figure pointers must be
    // fetched again after it.
    TouchControls::Reset();
    tw.Load(AnimatedScene());
    GameObject* player = tw.Find("player");
    ASSERT_NE(player, nullptr);
    character = player->GetComponent<ThirdPersonCharacter>();
    auto* figure = tw.Find("figure")->GetComponent<ModelRenderer>();
    ASSERT_EQ(figure->Asset(), model.get());
    tw.Seconds(0.5);
    if (c.held != nullptr) TouchControls::ScriptButton(c.held, TouchControls::Press::Down);
    TouchControls::SetScriptStick(c.stick);
    if (c.tapped != nullptr) Tap(c.tapped);
    tw.Seconds(c.after);
    const int clip = figure->Animation().BaseClip();
    // Guards the cast below: a negative index would become a huge unsigned one.
    ASSERT_GE(clip, 0) << c.name;
    EXPECT_EQ(model->clips[static_cast<std::size_t>(clip)].name, c.clip) << c.name;
    // The kit only turns an animated figure: no tilt from a roll, no squash from a crouch.
    const Vec3 up = figure->transform().LocalRotation() * Vec3{0.0f, 1.0f, 0.0f};
    // The y of the turned up vector is the cosine of the tilt, so a lean of 10 degrees would give
    // about 0.985 and fail.
    EXPECT_NEAR(up.y, 1.0f, 1e-4f) << c.name;
    EXPECT_FLOAT_EQ(figure->transform().LocalScale().y, 1.0f) << c.name;
    TouchControls::Reset();
  }
  // A death plays the death clip to its end and holds it there.
  character->OnDeath();
  // The character is still the one from the last case, with its input released by the reset that
  // ended the loop.
  tw.Seconds(2.0);
  auto* figure = tw.Find("figure")->GetComponent<ModelRenderer>();
  EXPECT_EQ(model->clips[static_cast<std::size_t>(figure->Animation().BaseClip())].name, "death");
  EXPECT_TRUE(figure->Animation().BaseFinished());
}

}  // namespace
}  // namespace platform::testing_kits
