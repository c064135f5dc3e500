#include "platform/kits/ThirdPersonCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/kits/CameraBoom.h"
#include "platform/kits/ThirdPersonCharacter.h"

namespace platform {

GameObject* ThirdPersonCamera::Target() {
  if (GameObject* t = target.Get(); t != nullptr && t->ActiveInHierarchy()) return t;
  // When no tagged object is found the old reference stays, so an inactive target is still
  // followed.
  if (GameObject* p = FindWithTag("Player")) target = p;
  return target.Get();
}

void ThirdPersonCamera::Start() { Snap(); }

Vec3 ThirdPersonCamera::Wanted(float yawDegrees) const {
  GameObject* t = target.Get();
  if (t == nullptr) return transform().Position();
  const Vec3 feet = t->transform().Position();
  const Vec3 eye = feet + kUp * lookHeight;
  const float r = glm::radians(yawDegrees);
  const Vec3 back{-std::sin(r), 0.0f, -std::cos(r)};
  const Vec3 wanted = feet + back * distance + kUp * height;
  // Keep out of walls and posts on the way from the character's head back to the wanted place.
  CameraBoom boom;
  boom.radius = wallMargin;
  boom.closest = kClosest;
  boom.layerMask = CameraBoom::LayersBut(*t);
  const Vec3 way[] = {wanted - eye};
  return boom.Reach(eye, way);
}

void ThirdPersonCamera::Snap() {
  GameObject* t = Target();
  if (t == nullptr) return;
  if (auto* c = t->GetComponent<ThirdPersonCharacter>()) yaw_ = c->FacingYaw();
  transform().SetPosition(Wanted(yaw_));
  transform().LookAt(t->transform().Position() + kUp * lookHeight);
  placed_ = true;
}

void ThirdPersonCamera::LateUpdate() {
  GameObject* t = Target();
  if (t == nullptr) return;
  if (!placed_) {
    Snap();
    return;
  }
  // Real time: the view still settles while the game is frozen behind a panel.
  const float dt = std::min(Time::unscaledDeltaTime(), 0.1f);
  if (auto* c = t->GetComponent<ThirdPersonCharacter>()) {
    const float follow = 1.0f - std::exp(-turnSharpness * dt);
    yaw_ += DeltaAngle(yaw_, c->FacingYaw()) * follow;
  }
  const Vec3 wanted = Wanted(yaw_);
  const float ease = 1.0f - std::exp(-followSharpness * dt);
  Vec3 p = Lerp(transform().Position(), wanted, ease);
  // Never lag so far that a wall comes between: a wanted place pulled in by a wall is taken at once.
  const Vec3 eye = t->transform().Position() + kUp * lookHeight;
  if (glm::length(wanted - eye) < glm::length(p - eye)) p = wanted;
  transform().SetPosition(p);
  transform().LookAt(eye);
}

void ThirdPersonCamera::Describe(TypeBuilder<ThirdPersonCamera>& t) {
  t.Field<&ThirdPersonCamera::target>("target")
      .Field<&ThirdPersonCamera::distance>("distance")
      .Field<&ThirdPersonCamera::height>("height")
      .Field<&ThirdPersonCamera::lookHeight>("lookHeight")
      .Field<&ThirdPersonCamera::followSharpness>("followSharpness")
      .Field<&ThirdPersonCamera::turnSharpness>("turnSharpness")
      .Field<&ThirdPersonCamera::wallMargin>("wallMargin");
}

}  // namespace platform
