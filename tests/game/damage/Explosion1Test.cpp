// A blast pushes the rigid bodies within its radius and plays one of its sounds where it goes off.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/goals/PhysicsGameWorld.h"

namespace {

using testing_support::PhysicsGameWorld;

struct BlastCase {
  const char* sounds;  // JSON array
  std::vector<std::string> played;
};

class Blast : public ::testing::TestWithParam<BlastCase> {};

TEST_P(Blast, PushesBodiesInItsRadiusAndPlaysOneOfItsSounds) {
  PhysicsGameWorld w;
  platform::AudioDevice& audio = w.OpenSilentAudio();
  w.Load(std::string(R"({"objects": [
    {"id": "near", "position": [3, 0, 0], "components": [{"type": "SphereCollider"}, {"type": "Rigidbody", "useGravity": false}]},
    {"id": "far", "position": [30, 0, 0], "components": [{"type": "SphereCollider"}, {"type": "Rigidbody", "useGravity": false}]},
    {"id": "wall", "position": [-3, 0, 0], "components": [{"type": "BoxCollider"}]},
    {"id": "blast", "components": [{"type": "Explosion1", "Force": 500, "Radius": 10, "Sounds": )") +
         GetParam().sounds + "}]}]}");
  w.Frames(3);
  EXPECT_EQ(audio.Played(), GetParam().played);
  EXPECT_GT(w.Velocity("near").x, 1.0f);
  EXPECT_GT(w.Velocity("near").y, 0.0f) << "the push comes from below the centre";
  EXPECT_EQ(w.Velocity("far"), platform::Vec3{0.0f});

  // Once per object: switching it off and on again does not go off again.
  w.Find("blast")->SetActive(false);
  w.Find("blast")->SetActive(true);
  w.Frames(3);
  EXPECT_EQ(audio.Played(), GetParam().played);
}

INSTANTIATE_TEST_SUITE_P(Sounds, Blast,
                         ::testing::Values(BlastCase{R"(["blast"])", {"blast"}}, BlastCase{"[]", {}},
                                           BlastCase{"[null]", {}}));

}  // namespace
