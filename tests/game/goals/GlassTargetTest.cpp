// Shooting targets: a shot breaks a glass pane with the glass sound and anything else with a knock;
// whatever does not carry the breaker's tag leaves it standing.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsGameWorld.h"
#include "platform/core/Collision.h"
#include "platform/kits/BreakOnContact.h"
#include "platform/physics/Collider.h"

namespace {

using testing_support::PhysicsGameWorld;

// One shot at one target: the target's material, the tag the shot carries, and what should come of
// it.
struct GlassShot {
  const char* material;
  const char* shotTag;
  bool breaks;
  // Everything the audio device is expected to have played, in order; empty when the target stays
  // up.
  std::vector<std::string> sounds;
};

// The test library finds this by argument-dependent lookup, so it must stay in the namespace of
// GlassShot. A failing case then reads "glass hit by Projectile".
void PrintTo(const GlassShot& c, std::ostream* os) { *os << c.material << " hit by " << c.shotTag; }

class GlassTarget : public ::testing::TestWithParam<GlassShot> {};

TEST_P(GlassTarget, AShotBreaksItWithTheSoundOfWhatItIsMadeOf) {
  const GlassShot& c = GetParam();
  PhysicsGameWorld w;
  // The world starts without an audio device. One has to be open before the hit, or audio() below
  // would have nothing to return.
  w.OpenSilentAudio();
  w.Load(std::string(R"({"objects": [
    {"id": "target", "tag": "BreakableGlass", "position": [0, 1, 10], "scale": [0.8, 2, 0.2], "components": [
      {"type": "MeshRenderer", "mesh": "Box", "color": [0.8, 0.92, 1, 0.4], "material": ")") + c.material + R"("},
      {"type": "BoxCollider"}, {"type": "BreakOnContact", "breakerTag": "Projectile"}]},
    {"id": "shot", "tag": ")" + c.shotTag + R"(", "position": [0, 1, 9.8], "components": [{"type": "SphereCollider", "radius": 0.05}]}
  ]})");
  w.Frames(1);
  // The contact is made by hand and passed straight to the component. Neither object has a
  // Rigidbody, so the outcome does not hang on a simulated impact.
  platform::Collision contact;
  contact.gameObject = w.Find("shot");
  contact.collider = contact.gameObject->GetComponent<platform::Collider>();
  w.Get<platform::BreakOnContact>("target")->OnCollisionEnter(contact);
  // A broken target must stay findable until the frame ends, because this lookup is used without a
  // null check. The second call must not add a second sound.
  w.Get<platform::BreakOnContact>("target")->OnCollisionEnter(contact);  // a second contact in the frame
  // Lets the removal of a broken target take effect before it is looked up again.
  w.Frames(1);
  EXPECT_EQ(w.Find("target") == nullptr, c.breaks);
  EXPECT_EQ(w.audio()->Played(), c.sounds) << "one sound, once";
}

INSTANTIATE_TEST_SUITE_P(Targets, GlassTarget,
                         ::testing::Values(GlassShot{"glass", "Projectile", true, {"glass"}},
                                           GlassShot{"wood", "Projectile", true, {"hit"}},
                                           GlassShot{"glass", "Player", false, {}}),
                         [](const ::testing::TestParamInfo<GlassShot>& info) {
                           // Gives names such as "glass_by_Projectile". They must be unique and
                           // hold only letters, digits and underscores, so a new row needs a new
                           // pair of material and tag without other characters.
                           return std::string(info.param.material) + "_by_" + info.param.shotTag;
                         });

}  // namespace
