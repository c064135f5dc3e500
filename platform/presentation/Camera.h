#pragma once
#include "platform/core/TypeRegistry.h"

namespace platform {

/// A perspective camera looking along its object's +Z. The main camera is the first enabled camera
/// whose object is tagged "MainCamera".
class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Vec4 backgroundColor{0.55f, 0.72f, 0.90f, 1.0f};

  /// The main camera, or nullptr.
  static Camera* main();
  /// The camera rendering now (the main camera outside a render pass).
  static Camera* current();
  static void SetCurrent(Camera* camera);

  /// Screen point of a world point: x and y in pixels from the bottom-left corner of the screen,
  /// z the depth in world units in front of the camera (negative behind it).
  Vec3 WorldToScreenPoint(Vec3 world) const;
  /// The same with x and y as fractions of the screen (0..1 across it).
  Vec3 WorldToViewportPoint(Vec3 world) const;
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix(float aspect) const;

  static void Describe(TypeBuilder<Camera>& t);
  /// The projection needs 0 < fieldOfView < 180 and 0 < nearClipPlane < farClipPlane.
  static std::optional<FieldError> CheckValues(const Camera& c);
};

}  // namespace platform
