#include "platform/kits/ShooterCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/kits/CameraBoom.h"
#include "platform/kits/PlayerInput.h"
#include "platform/presentation/Camera.h"

namespace platform {

namespace {
// The share of the way to `goal` that easing at `sharpness` per second covers in dt seconds; all of it
// for a sharpness of 0 (or less).
float Ease(float sharpness, float dt) { return sharpness > 0.0f ? 1.0f - std::exp(-sharpness * dt) : 1.0f; }

// Heading in degrees of the target's flat forward (0 along +Z); only the heading counts, so the
// camera never rolls or pitches with the target.
float HeadingOf(const GameObject& o) {
  const Vec3 f = o.transform().Forward();
  if (f.x * f.x + f.z * f.z < 1e-8f) return 0.0f;
  return glm::degrees(std::atan2(f.x, f.z));
}
}  // namespace

GameObject* ShooterCamera::Target() {
  if (GameObject* t = target.Get(); t != nullptr && t->ActiveInHierarchy()) return t;
  return nullptr;
}

bool ShooterCamera::Firing() const {
  const GameObject* t = target.Get();
  const auto* input = t != nullptr ? t->GetComponent<PlayerInput>() : nullptr;
  return input != nullptr && input->IsActiveAndEnabled() && input->IsFiring();
}

void ShooterCamera::Start() { Snap(); }

void ShooterCamera::Snap() {
  GameObject* t = Target();
  if (t == nullptr) return;
  if (auto* cam = gameObject().GetComponent<Camera>()) {
    if (!placed_) restFieldOfView_ = cam->fieldOfView;
    cam->fieldOfView = restFieldOfView_;
  }
  yaw_ = HeadingOf(*t);
  placed_ = false;
  Place(0.0f);
  placed_ = true;
}

void ShooterCamera::LateUpdate() {
  if (Target() == nullptr) return;
  if (!placed_) {
    Snap();
    return;
  }
  // Game time: the view holds still behind the pause panel, as the game does.
  Place(std::min(Time::deltaTime(), 0.1f));
}

void ShooterCamera::Place(float dt) {
  GameObject* t = Target();
  if (t == nullptr) return;
  const bool first = !placed_;
  yaw_ += DeltaAngle(yaw_, HeadingOf(*t)) * (first ? 1.0f : Ease(turnSharpness, dt));
  const float r = glm::radians(yaw_);
  const Vec3 fwd{std::sin(r), 0.0f, std::cos(r)};
  const Vec3 right{fwd.z, 0.0f, -fwd.x};
  const Vec3 feet = t->transform().Position();
  const Vec3 wanted = feet + right * offset.x + kUp * offset.y + fwd * offset.z;
  follow_ = first ? wanted : Lerp(follow_, wanted, Ease(smoothing, dt));

  // The way out: from the head sideways and up to the shoulder, then back to the eased place.
  boom_.radius = wallMargin;
  boom_.closest = kClosest;
  boom_.layerMask = CameraBoom::LayersBut(*t);
  if (first) boom_.Reset();
  const Vec3 head = feet + kUp * lookHeight;
  const Vec3 shoulder = feet + right * offset.x + kUp * offset.y;
  const Vec3 legs[] = {shoulder - head, follow_ - shoulder};
  transform().SetPosition(boom_.Reach(head, legs, Ease(recoverSharpness, dt)));

  const float down = std::isfinite(pitch) ? glm::radians(std::clamp(pitch, -80.0f, 80.0f)) : 0.0f;
  transform().SetRotation(LookRotation(fwd * std::cos(down) - kUp * std::sin(down)));

  if (auto* cam = gameObject().GetComponent<Camera>(); cam != nullptr && aimFieldOfView > 0.0f && restFieldOfView_ > 0.0f) {
    const float goal = Firing() ? std::min(aimFieldOfView, restFieldOfView_) : restFieldOfView_;
    cam->fieldOfView += (goal - cam->fieldOfView) * (first ? 1.0f : Ease(zoomSharpness, dt));
  }
}

void ShooterCamera::Describe(TypeBuilder<ShooterCamera>& t) {
  t.Field<&ShooterCamera::target>("target")
      .Field<&ShooterCamera::offset>("offset")
      .Field<&ShooterCamera::lookHeight>("lookHeight")
      .Field<&ShooterCamera::pitch>("pitch")
      .Field<&ShooterCamera::smoothing>("smoothing")
      .Field<&ShooterCamera::turnSharpness>("turnSharpness")
      .Field<&ShooterCamera::wallMargin>("wallMargin")
      .Field<&ShooterCamera::recoverSharpness>("recoverSharpness")
      .Field<&ShooterCamera::aimFieldOfView>("aimFieldOfView")
      .Field<&ShooterCamera::zoomSharpness>("zoomSharpness");
}

}  // namespace platform
