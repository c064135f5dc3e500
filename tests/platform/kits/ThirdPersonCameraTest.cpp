// The follow camera keeps out of what stands behind the player: a wall, a post beside the line of
// sight, or nothing at all (then it sits at its full distance).
#include <string>

#include "CharacterTestScene.h"
#include "platform/kits/ThirdPersonCamera.h"
#include "platform/physics/Physics.h"
#include "platform/presentation/Camera.h"
#include "platform/presentation/PresentationTypes.h"

namespace platform {
namespace {

using testing_kits::CharacterTest;

struct BehindCase {
  const char* name;
  std::string obstacle;  // scene objects behind the player (at negative Z), or none
  float maxBack;         // metres the camera may end up behind the feet at most
  float minBack;
};

void PrintTo(const BehindCase& c, std::ostream* os) { *os << c.name; }

class ThirdPersonCameraTest : public CharacterTest, public ::testing::WithParamInterface<BehindCase> {};

TEST_P(ThirdPersonCameraTest, StopsShortOfWhatIsBehindThePlayer) {
  RegisterPresentationTypes(TypeRegistry::Global());
  const BehindCase& c = GetParam();
  std::string objects = R"({"id": "cam", "tag": "MainCamera", "components": [{"type": "Camera"},
      {"type": "ThirdPersonCamera", "target": "player", "distance": 4.5, "height": 2.4, "wallMargin": 0.25}]})";
  if (!c.obstacle.empty()) objects += ",\n" + c.obstacle;
  Start(objects);
  tw.Seconds(1.0);
  const GameObject* cam = tw.Find("cam");
  ASSERT_NE(cam, nullptr);
  const Vec3 p = cam->transform().Position();
  const float back = -p.z;  // the player faces +Z, so behind is -Z
  EXPECT_LE(back, c.maxBack) << p.x << " " << p.y << " " << p.z;
  EXPECT_GE(back, c.minBack) << p.x << " " << p.y << " " << p.z;
  // Wherever it stops, the lens is outside every solid: a ball of the margin there touches nothing.
  RaycastHit hit;
  EXPECT_FALSE(Physics::SphereCast(p, 0.2f, {0, 0, 1}, hit, 0.01f, kAllLayers & ~(1u << 8))) << hit.distance;
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, ThirdPersonCameraTest,
    ::testing::Values(
        BehindCase{"OpenGround", "", 4.6f, 4.3f},
        // A wall 2 m behind: the camera stays in front of its face at z = -1.9.
        BehindCase{"Wall", R"({"id": "wall", "position": [0, 2, -2], "components": [{"type": "BoxCollider", "size": [10, 4, 0.2]}]})",
                   1.9f - 0.2f, 0.35f},
        // A post just off the line from head to camera: a ray slips past, the swept ball does not.
        BehindCase{"PostBesideTheLine",
                   R"({"id": "post", "position": [0.3, 2, -2], "components": [{"type": "BoxCollider", "size": [0.2, 4, 0.2]}]})",
                   1.8f, 0.35f}),
    [](const ::testing::TestParamInfo<BehindCase>& info) { return info.param.name; });

}  // namespace
}  // namespace platform
