#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/AssetRefs.h"
#include "platform/core/TypeRegistry.h"
#include "platform/presentation/Camera.h"

namespace game {

/// The player's gun: aims along its forward axis, draws a smoothed crosshair, locks on to the nearest
/// tagged target inside a cone after a delay, and fires projectiles with spread, muzzle flash, shells,
/// a recoil spin and shot sounds, from a magazine with a timed reload. Times are seconds of game time,
/// distances metres, spins degrees per second.
class WeaponLauncher1 : public platform::Component {
 public:
  // The weapon base's fields.
  platform::ObjectRef Owner;
  platform::ObjectRef Target;
  std::vector<std::string> TargetTag{"Enemy"};
  bool RigidbodyProjectile = false;
  platform::Vec3 TorqueSpeedAxis{0.0f};
  platform::ObjectRef TorqueObject;

  bool OnActive = false;
  std::vector<platform::ObjectRef> MissileOuter;
  platform::TemplateRef Missile;
  float FireRate = 0.1f;
  float Spread = 1.0f;
  float ForceShoot = 8000.0f;
  int NumBullet = 1;
  int Ammo = 10;
  int AmmoMax = 10;
  bool InfinityAmmo = false;
  float ReloadTime = 1.0f;
  bool ShowHUD = true;
  int MaxAimRange = 10000;
  bool ShowCrosshair = false;
  platform::TextureRef CrosshairTexture;
  platform::TextureRef TargetLockOnTexture;
  platform::TextureRef TargetLockedTexture;
  float DistanceLock = 200.0f;
  float TimeToLock = 2.0f;
  float AimDirection = 0.8f;
  bool Seeker = false;
  platform::TemplateRef Shell;
  float ShellLifeTime = 4.0f;
  std::vector<platform::ObjectRef> ShellOuter;
  int ShellOutForce = 300;
  platform::TemplateRef Muzzle;
  float MuzzleLifeTime = 2.0f;
  std::vector<platform::AudioClipRef> SoundGun;
  platform::AudioClipRef SoundReloading;
  platform::AudioClipRef SoundReloaded;
  float timetolockcount = 0.0f;
  float nextFireTime = 0.0f;
  platform::ObjectRef target;
  platform::Vec3 torqueTemp{0.0f};
  float reloadTimeTemp = 0.0f;
  platform::Ref<platform::AudioSource> audio;
  bool Reloading = false;
  float ReloadingProcess = 0.0f;
  platform::Vec3 AimPoint{0.0f};
  platform::ObjectRef AimObject;
  platform::Ref<platform::Camera> CurrentCamera;
  platform::Vec3 crosshairPos{0.0f};
  int currentOuter = 0;

  /// Pixel size of a marker or crosshair texture whose own size is unknown.
  static constexpr int kTextureSize = 64;

  void Start();
  void Update();
  void FixedUpdate();
  void OnGUI();

  /// Fires once if the magazine and the fire rate allow it.
  void Shoot();

  static void Describe(platform::TypeBuilder<WeaponLauncher1>& t);

 private:
  void ChooseCamera();
  void LockOn(float now);
  void ReleaseAndReload(float now);
  void DrawTargetLockon(platform::GameObject& aim, bool locked);
  void DrawCrosshair();
  void DrawCentred(const platform::TextureRef& texture, platform::Vec3 screen);
  /// A texture's own size in pixels (kTextureSize when the content does not know it).
  platform::Vec2 TextureSize(const platform::TextureRef& texture) const;
  float CosineTo(const platform::GameObject& o) const;
  void HandOver(platform::GameObject& projectile) const;

  bool crosshairPlaced_ = false;  // the crosshair has been drawn once
  std::string missileTag_;  // tag of the Missile template's object, read once
  std::vector<platform::GameObject*> found_;  // reused tag lookups
};

}  // namespace game
