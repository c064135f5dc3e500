// A fight allocates nothing once it is under way: enemies round the player notice it, shoot bursts
// with a muzzle flash copied from a template at every shot, and move up, frame after frame.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "TestWorld.h"
#include "platform/core/ObjectPool.h"
#include "platform/kits/EnemyAI.h"
#include "platform/kits/KitTypes.h"
#include "platform/physics/PhysicsComponentTypes.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/ui/UiTypes.h"

namespace platform::testing_kits {
namespace {

// What a flash carries: a value that a shot may change, reset on every reuse.
class Glow : public Component {
 public:
  float brightness = 1.0f;
  // Multiplies the current value, so a missed reset would show: the template's 3 becomes 1.5, and
  // a second run on the leftover would give 0.75.
  void Start() { brightness *= 0.5f; }
  static void Describe(TypeBuilder<Glow>& t) { t.Field<&Glow::brightness>("brightness").Reusable(); }
};

TEST(EnemyFight, SteadyFightFramesAllocateNothing) {
  RegisterUiTypes(TypeRegistry::Global());
  RegisterPhysicsTypes(TypeRegistry::Global());
  RegisterKitTypes(TypeRegistry::Global());
  // The template names the component by this string, not by the class name.
  TypeRegistry::Global().Register<Glow>("FightGlow");
  testing_support::TestWorld tw;
  const std::unique_ptr<PhysicsSystem> physics = PhysicsSystem::Install(tw.world());
  tw.content().AddTemplate("flash", "templates/flash.json", nlohmann::json::parse(R"({"object": {"name": "Flash",
    "tag": "Particle", "scale": [0.2, 0.2, 0.2], "components": [{"type": "FightGlow", "brightness": 3}]}})"));
  std::string enemies;
  for (int i = 0; i < 12; ++i) {
    // 0.5236 radians is 30 degrees, so twelve enemies close the circle. The radius cycles through
    // 12, 16 and 20 m: enemy 4 stands at 120 degrees, 16 m out.
    const float angle = static_cast<float>(i) * 0.5236f;
    const float radius = 12.0f + static_cast<float>(i % 3) * 4.0f;
    enemies += R"(, {"name": "enemy", "tag": "Enemy", "position": [)" + std::to_string(std::cos(angle) * radius) +
               ", 0, " + std::to_string(std::sin(angle) * radius) + R"(], "components": [
      {"type": "CharacterHealth", "health": 60, "maxHealth": 60}, {"type": "CharacterActor", "side": 1},
      {"type": "EnemyAI", "muzzle": "flash", "fireInterval": 0.2, "muzzleLifeTime": 0.5, "advanceAfter": 2,
       "closeDistance": 6, "accuracy": 0.5},
      {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.3, "height": 1.8}]})";
  }
  // The huge health keeps the player alive through the whole run, so the fight cannot end early.
  tw.Load(R"({"objects": [
    {"id": "ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
    {"id": "player", "name": "player", "tag": "Player", "components": [
      {"type": "CharacterHealth", "health": 1e30, "maxHealth": 1e30}, {"type": "CharacterActor", "side": 0},
      {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.3, "height": 1.8}]})" +
          enemies + "]}");
  // Sums the shots of all enemies. It fills a vector, which allocates, so it must be called
  // outside the counted scope.
  const auto shots = [&tw] {
    int n = 0;
    std::vector<Component*> ais;
    tw.world().FindObjectsOfType(TypeOf<EnemyAI>(), ais);
    for (Component* c : ais) n += static_cast<EnemyAI*>(c)->shotsFired();
    return n;
  };
  tw.Seconds(6.0);  // noticed, first bursts, first moves up
  const int before = shots();
  // Taken after the warm-up, to compare with the count after the measured stretch.
  const std::size_t made = tw.world().Pool().Made("flash");
  ASSERT_GT(before, 0);
  {
    // Counts only within this block, so the setup and warm-up allocations stay out.
    const testing_support::AllocationScope allocations;
    tw.Seconds(20.0);
    EXPECT_EQ(allocations.Count(), 0u);
  }
  // Shows that the zero count came from frames with shooting in them; the threshold is for the
  // twelve together.
  EXPECT_GT(shots(), before + 100) << "every enemy kept shooting";
  EXPECT_EQ(tw.world().Pool().Made("flash"), made) << "flashes come from the pool made at the start";
  // A flash lives 0.5 s and shots in a burst come 0.2 s apart, so 2.5 intervals fit and up to
  // three flashes overlap: 36 for twelve enemies.
  EXPECT_GE(made, 12u * 3u) << "each enemy reserved its flashes in flight";
}

}  // namespace
}  // namespace platform::testing_kits
