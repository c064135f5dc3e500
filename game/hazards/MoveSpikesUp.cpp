#include "game/hazards/MoveSpikesUp.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace game {

namespace {
// Two positions count as the same when closer than 1e-5 units (squared distance below 1e-10).
constexpr float kArrivedSquaredDistance = 1e-10f;
}  // namespace

void MoveSpikesUp::Start() {
  back = transform().Position();
  to = platform::Vec3(back.x, kTopHeight, back.z);
  check = false;
}

void MoveSpikesUp::Update() {
  platform::Transform& t = transform();
  const platform::Vec3 target = check ? back : to;
  const platform::Vec3 position =
      platform::MoveTowards(t.Position(), target, kUnitsPerSecond * platform::Time::deltaTime());
  t.SetPosition(position);
  const platform::Vec3 left = target - position;
  // Spikes placed at the top height have both ends equal: they turn round every frame and stay put.
  if (glm::dot(left, left) < kArrivedSquaredDistance) check = !check;
}

void MoveSpikesUp::Describe(platform::TypeBuilder<MoveSpikesUp>& t) {
  t.Field<&MoveSpikesUp::to>("to").Field<&MoveSpikesUp::back>("back").Field<&MoveSpikesUp::check>("check");
}

}  // namespace game
