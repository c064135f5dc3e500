/*
 * Picks the camera to draw with and projects world points to the screen. A point goes through the
 * view matrix, then the projection, then the divide by clip w, which gives fractions of the
 * screen; the pixel version scales those. The camera set as current is kept in a shared reference,
 * and the main camera stands in when that reference yields nothing.
 */
#include "platform/presentation/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Screen.h"
#include "platform/core/World.h"

namespace platform {

namespace {
Ref<Camera> gCurrent;
}

Camera* Camera::main() {
  World* world = World::Current();
  if (world == nullptr) return nullptr;
  static std::vector<GameObject*> tagged;  // reused: the main camera is asked for every frame
  world->FindAllWithTag("MainCamera", tagged);
  // Tagged objects without an enabled camera are passed over, so switching one camera off lets the
  // next tagged one take its place.
  for (GameObject* o : tagged)
    if (auto* c = o->GetComponent<Camera>(); c != nullptr && c->IsActiveAndEnabled()) return c;
  return nullptr;
}

Camera* Camera::current() {
  if (Camera* c = gCurrent.Get()) return c;
  return main();
}

void Camera::SetCurrent(Camera* camera) { gCurrent = Ref<Camera>(camera); }

glm::mat4 Camera::ViewMatrix() const {
  // World to camera space with the camera's axes as they are (+Z forward, left-handed).
  const Transform& t = transform();
  // Scale is left out, so a scaled object does not stretch the view.
  const glm::mat4 world = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
  return glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  // Left-handed perspective: clip w is the camera-space depth, so points behind get negative depth.
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect > 0.0f ? aspect : 1.0f, nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
  const glm::vec4 clip = ProjectionMatrix(w / h) * view;
  const float depth = view.z;
  // A point in the camera's own plane has w near 0 and no projection; it gets the screen centre
  // instead of a division by zero.
  if (std::abs(clip.w) < 1e-12f) return {0.5f, 0.5f, depth};
  // Maps -1..1 to 0..1: clip x 2 with w 4 gives 0.5, then 0.75. Behind the camera w is negative,
  // which mirrors x and y, so check z before using them.
  return {(clip.x / clip.w + 1.0f) * 0.5f, (clip.y / clip.w + 1.0f) * 0.5f, depth};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec3 v = WorldToViewportPoint(world);
  return {v.x * static_cast<float>(Screen::width()), v.y * static_cast<float>(Screen::height()), v.z};
}

// Reports only the first rule broken. The comparisons are negated so that NaN fails them too.
std::optional<FieldError> Camera::CheckValues(const Camera& c) {
  // A projection needs an opening angle strictly between 0 and 180 degrees and 0 < near < far.
  if (!(c.fieldOfView > 0.0f && c.fieldOfView < 180.0f))
    return FieldError{"/fieldOfView", "the field of view must be above 0 and below 180 degrees"};
  if (!(c.nearClipPlane > 0.0f)) return FieldError{"/nearClipPlane", "the near clip plane must be above 0"};
  // The ratio test also turns down an infinite far plane, which would pass the comparison alone.
  if (!(c.farClipPlane > c.nearClipPlane) || !std::isfinite(c.farClipPlane / c.nearClipPlane))
    return FieldError{"/farClipPlane", "the far clip plane must lie beyond the near clip plane"};
  return std::nullopt;
}

void Camera::Describe(TypeBuilder<Camera>& t) {
  t.Checked<&Camera::CheckValues>();
  t.Field<&Camera::fieldOfView>("fieldOfView")
      .Field<&Camera::nearClipPlane>("nearClipPlane")
      .Field<&Camera::farClipPlane>("farClipPlane")
      .Field<&Camera::backgroundColor>("backgroundColor");
}

}  // namespace platform
