// Both third-person cameras keep out of what stands behind the player: nothing (full distance), a
// wall, a post beside the line of sight, a wall at an angle, and the player's back against a wall.
// Wherever they stop, the lens is clear of every solid, nothing stands between it and the head, and
// it is not inside the head. The shooter's camera eases back out once the way is clear again.
#include <algorithm>
#include <string>

#include "CharacterTestScene.h"
#include "platform/kits/ShooterCamera.h"
#include "platform/kits/ThirdPersonCamera.h"
#include "platform/physics/Physics.h"
#include "platform/presentation/Camera.h"
#include "platform/presentation/PresentationTypes.h"

namespace platform {
namespace {

using testing_kits::CharacterTest;

struct Rig {
  const char* name;
  const char* component;  // the camera component, as the scene gives it
  float full;             // metres behind the feet with nothing in the way
  float head;             // metres above the feet the camera's way out starts
};
const Rig kFollow{"Follow", R"({"type": "ThirdPersonCamera", "target": "player", "distance": 4.5, "height": 2.4,
    "lookHeight": 1.4, "wallMargin": 0.25})", 4.5f, 1.4f};
const Rig kShooter{"Shooter", R"({"type": "ShooterCamera", "target": "player", "offset": [0.75, 1.9, -3.2],
    "lookHeight": 1.5, "wallMargin": 0.2})", 3.2f, 1.5f};

struct BehindCase {
  const char* name;
  std::string obstacle;  // scene objects behind the player (who faces +Z at the origin), or none
  float limit;           // metres behind the feet of the nearest face in the way; 0 for nothing
};

void PrintTo(const BehindCase& c, std::ostream* os) { *os << c.name; }
void PrintTo(const Rig& r, std::ostream* os) { *os << r.name; }

const BehindCase kCases[] = {
    {"OpenGround", "", 0.0f},
    // A wall 2 m behind, its face at z = -1.9.
    {"Wall", R"({"id": "wall", "position": [0, 2, -2], "components": [{"type": "BoxCollider", "size": [10, 4, 0.2]}]})",
     1.9f},
    // A post just off the line from head to camera: a ray slips past, the swept ball does not.
    {"PostBesideTheLine",
     R"({"id": "post", "position": [0.3, 2, -2], "components": [{"type": "BoxCollider", "size": [0.2, 4, 0.2]}]})", 1.9f},
    // A wall across behind at 45 degrees, nearest on the right.
    {"WallAtAnAngle",
     R"({"id": "wall", "position": [0.8, 2, -1.6], "rotation": [0, 45, 0], "components": [{"type": "BoxCollider", "size": [10, 4, 0.2]}]})",
     1.9f},
    // The player's back against a wall: its face 2 cm behind the capsule.
    {"AgainstTheWall",
     R"({"id": "wall", "position": [0, 2, -0.42], "components": [{"type": "BoxCollider", "size": [10, 4, 0.2]}]})", 0.32f},
};

class CameraBoomTest : public CharacterTest, public ::testing::WithParamInterface<std::tuple<Rig, BehindCase>> {
 protected:
  GameObject* StartWith(const Rig& rig, const std::string& obstacle) {
    RegisterPresentationTypes(TypeRegistry::Global());
    std::string objects =
        R"({"id": "cam", "tag": "MainCamera", "components": [{"type": "Camera"}, )" + std::string(rig.component) + "]}";
    if (!obstacle.empty()) objects += ",\n" + obstacle;
    Start(objects);
    tw.Seconds(1.0);
    return tw.Find("cam");
  }
};

constexpr std::uint32_t kWorldLayers = kAllLayers & ~(1u << 8);  // all but the player's

TEST_P(CameraBoomTest, StopsShortOfWhatIsBehindThePlayer) {
  const auto& [rig, c] = GetParam();
  const GameObject* cam = StartWith(rig, c.obstacle);
  ASSERT_NE(cam, nullptr);
  const Vec3 p = cam->transform().Position();
  const float back = -p.z;
  if (c.limit == 0.0f) {
    EXPECT_NEAR(back, rig.full, 0.15f) << p.x << " " << p.y << " " << p.z;
  } else {
    EXPECT_LT(back, rig.full - 0.5f) << p.x << " " << p.y << " " << p.z;  // it did pull in
    EXPECT_LE(back, c.limit - 0.15f) << p.x << " " << p.y << " " << p.z;  // the lens stays in front of the face
  }
  // The lens is outside every solid: a ball a little smaller than the margin there touches nothing...
  RaycastHit hit;
  EXPECT_FALSE(Physics::SphereCast(p, 0.15f, {0, 0, 1}, hit, 0.01f, kWorldLayers)) << hit.distance;
  // ...nothing stands between it and the head, and it is not in the head.
  const Vec3 head{0.0f, rig.head, 0.0f};
  EXPECT_FALSE(Physics::Raycast(p, head - p, hit, glm::length(head - p), kWorldLayers)) << hit.distance;
  EXPECT_GE(glm::length(p - head), 0.3f) << p.x << " " << p.y << " " << p.z;
}

INSTANTIATE_TEST_SUITE_P(Obstacles, CameraBoomTest, ::testing::Combine(::testing::Values(kFollow, kShooter), ::testing::ValuesIn(kCases)),
                         [](const ::testing::TestParamInfo<std::tuple<Rig, BehindCase>>& info) {
                           return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

// A post that comes between pulls the shooter's camera in at once; once it is gone the camera goes
// back out smoothly, a few centimetres a frame, to its full distance.
TEST_F(CameraBoomTest, ShooterCameraEasesBackOutWithoutAPop) {
  GameObject* cam = StartWith(kShooter, R"({"id": "post", "active": false, "position": [0.45, 2, -2],
      "components": [{"type": "BoxCollider", "size": [0.2, 4, 0.2]}]})");
  ASSERT_NE(cam, nullptr);
  EXPECT_NEAR(-cam->transform().Position().z, kShooter.full, 0.15f);
  tw.Find("post")->SetActive(true);
  tw.Frames(1);
  EXPECT_LT(-cam->transform().Position().z, 1.9f);
  tw.Find("post")->SetActive(false);
  float largest = 0.0f;
  Vec3 last = cam->transform().Position();
  for (int f = 0; f < 120; ++f) {
    tw.Frames(1);
    largest = std::max(largest, glm::length(cam->transform().Position() - last));
    last = cam->transform().Position();
  }
  EXPECT_LT(largest, 0.2f);
  EXPECT_NEAR(-last.z, kShooter.full, 0.05f);
}

}  // namespace
}  // namespace platform
