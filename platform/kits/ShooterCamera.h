#pragma once
#include "platform/core/TypeRegistry.h"
#include "platform/kits/CameraBoom.h"

namespace platform {

/// The cover shooter's camera, over the right shoulder of `target`: it looks the way the target
/// faces (a little down), so the player stands off to the left and the middle of the screen, where
/// the shots go, stays open. Its way out from the head runs sideways to the shoulder and then back,
/// swept like the follow camera's (CameraBoom): it never enters a wall, cover, a post or the
/// player's head, pulls in at once when something comes between and eases back out when it has gone.
/// While the player fires, the view narrows (an aim zoom), so that distant enemies read larger; the
/// aim itself belongs to the weapon and does not depend on the camera.
/// On the object with the main Camera; the target should stand on a physics layer of its own.
class ShooterCamera : public Component {
 public:
  ObjectRef target;
  Vec3 offset{0.75f, 1.9f, -3.2f};  // metres, in the target's frame (x right, y up above the feet, z forward)
  float lookHeight = 1.5f;          // metres above the feet: the head, where the way out starts
  float pitch = 5.0f;               // degrees the view looks down
  float smoothing = 25.0f;          // 1/s: how fast the place eases after the target; 0 snaps
  float turnSharpness = 18.0f;      // 1/s: how fast the view swings round to the facing; 0 snaps
  float wallMargin = 0.2f;          // metres kept between the lens and a solid (the swept ball's radius)
  float recoverSharpness = 5.0f;    // 1/s: how fast it eases back out once the way is clear
  float aimFieldOfView = 32.0f;     // vertical degrees while firing; 0 leaves the field of view alone
  float zoomSharpness = 10.0f;      // 1/s: how fast the view narrows and widens
  static constexpr float kClosest = 0.35f;  // metres: nearer the head than this the head would fill the view

  void Start();
  void LateUpdate();
  /// Puts the camera at once where it wants to be, with the field of view at rest.
  void Snap();

  static void Describe(TypeBuilder<ShooterCamera>& t);

 private:
  void Place(float dt);
  GameObject* Target();
  bool Firing() const;
  float yaw_ = 0.0f;         // degrees: the view's heading
  Vec3 follow_{0.0f};        // the eased place the camera heads for, before the sweep
  CameraBoom boom_;          // the way out, with how far it reached last
  float restFieldOfView_ = 0.0f;  // the Camera's own field of view, taken when placed first
  bool placed_ = false;
};

}  // namespace platform
