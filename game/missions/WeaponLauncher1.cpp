/*
 * Runs a gun whose state is shared by the physics step, the frame update, the GUI pass and Shoot.
 * The physics step casts a ray to set AimPoint and AimObject. The frame update uses AimObject to
 * choose a target, then drops a lost one and runs the reload clock, while the GUI pass draws from
 * the same fields. Shoot spends ammunition and hands the current target to its missiles, but
 * leaves it to the next update to notice an empty magazine. Start has to run first, because it
 * fills in the owner, the sound source and the missile tag.
 */
#include "game/missions/WeaponLauncher1.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/core/ContentLibrary.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/kits/WeaponArms.h"
#include "platform/kits/CharacterActor.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/presentation/Gui.h"

namespace game {

using platform::GameObject;
using platform::Vec3;

namespace {
// Everything but the engine's "ignore ray cast" layer, as a ray cast with default settings sees it.
constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << 2);
// Starting value for the nearest-target search, far above normal scene distances, so the first
// candidate that passes the other tests is accepted.
constexpr double kBestDistanceStart = 2147483648.0;  // 2^31

// Sets a field of any component by its registered name and C++ type; false when it has no such field.
template <class T>
bool SetField(platform::Component& c, std::string_view name, const T& value) {
  const platform::FieldInfo* f = c.Type().FindField(name);
  // The address of the ops table identifies the field's C++ type. Without this check, a field with
  // the right name but another type would be written through a wrongly cast pointer.
  if (f == nullptr || f->ops != &platform::OpsOf<T>()) return false;
  *static_cast<T*>(f->address(&c)) = value;
  return true;
}
}  // namespace

void WeaponLauncher1::Start() {
  if (!Owner) {
    // Without an assigned Owner, the topmost ancestor is taken, which is the launcher's own object
    // when it has no parent.
    GameObject* root = &gameObject();
    while (GameObject* parent = root->transform().Parent()) root = parent;
    Owner = platform::ObjectRef(root);
  }
  if (!audio) {
    auto* source = gameObject().GetComponent<platform::AudioSource>();
    if (source == nullptr) source = gameObject().AddComponent<platform::AudioSource>();
    audio = platform::Ref<platform::AudioSource>(source);
  }
  if (Missile) {
    const platform::ContentLibrary* content = gameObject().world().Content();
    const nlohmann::json* doc = content != nullptr ? content->Template(Missile.name) : nullptr;
    // Stays in force when the content library, the template document or a string tag in it is
    // absent.
    missileTag_ = "Untagged";
    if (doc != nullptr && doc->contains("object") && (*doc)["object"].is_object()) {
      const auto& object = (*doc)["object"];
      if (auto it = object.find("tag"); it != object.end() && it->is_string()) missileTag_ = it->get<std::string>();
    }
  }
  // Lookups of up to 64 objects then need not grow the list during play.
  found_.reserve(64);
  // The flashes and shells of a long burst are ready before the first shot.
  platform::ReserveCopies(Muzzle, platform::CopiesAtOnce(MuzzleLifeTime, FireRate));
  platform::ReserveCopies(Shell, platform::CopiesAtOnce(ShellLifeTime, FireRate));
}

// Follows the camera being rendered whenever there is one; the main camera only matters while none
// is current. Update calls this before testing OnActive, so an idle launcher keeps its camera up
// to date too.
void WeaponLauncher1::ChooseCamera() {
  if (!CurrentCamera) {
    platform::Camera* cam = platform::Camera::main();
    if (cam == nullptr) cam = platform::Camera::current();
    CurrentCamera = platform::Ref<platform::Camera>(cam);
  }
  platform::Camera* rendered = platform::Camera::current();
  if (rendered != nullptr && rendered != CurrentCamera.Get()) CurrentCamera = platform::Ref<platform::Camera>(rendered);
}

// Gives 1 for a point straight ahead, 0 for one to the side and -1 for one behind. The default
// AimDirection of 0.8 therefore makes a cone of about 37 degrees around the forward axis.
float WeaponLauncher1::CosineTo(const GameObject& o) const {
  const Vec3 d = o.transform().Position() - transform().Position();
  const float len = glm::length(d);
  // Objects at the same position have no direction between them; this counts them as straight
  // ahead and avoids dividing by zero.
  if (len <= 0.0f) return 1.0f;
  return glm::dot(transform().Forward(), d / len);
}

void WeaponLauncher1::Update() {
  ChooseCamera();
  if (!OnActive) return;
  const float dt = platform::Time::deltaTime();
  if (GameObject* spin = TorqueObject.Get()) {
    spin->transform().Rotate(torqueTemp * dt, false);
    // Fades the spin that Shoot set, in proportion to the frame time: at a dt of 0.02, a spin of
    // 500 drops to 490.
    torqueTemp = torqueTemp * (1.0f - dt);
  }
  const auto now = static_cast<float>(platform::Time::time());
  // Locking comes before releasing, so a target picked in this frame is also checked against the
  // release limits in this frame.
  if (Seeker) LockOn(now);
  ReleaseAndReload(now);
}

void WeaponLauncher1::FixedUpdate() {
  if (!OnActive) return;
  const Vec3 from = transform().Position();
  const Vec3 forward = transform().Forward();
  platform::RaycastHit hit;
  if (!platform::Physics::Raycast(from, forward, hit, static_cast<float>(MaxAimRange), kDefaultRaycastLayers)) {
    // On a miss the aim goes to the far end of the ray, so the crosshair still has a point to
    // show, and the old AimObject is cleared.
    AimPoint = from + forward * static_cast<float>(MaxAimRange);
    AimObject = {};
    return;
  }
  GameObject* hitObject = hit.gameObject();
  // A hit on something with the missile's own tag is passed over, which keeps the gun from aiming
  // at its own shots. AimPoint and AimObject then keep their values from the previous step.
  if (Missile && hitObject != nullptr && hitObject->Tag() != missileTag_) {
    AimPoint = hit.point;
    AimObject = platform::ObjectRef(hitObject);
  }
}

// Handles the tags in list order and restarts the distance search for each, so a match for a later
// tag replaces one for an earlier tag, even a nearer one. A frame without a match leaves the
// target as it was.
void WeaponLauncher1::LockOn(float now) {
  // Counts from the last lost lock or the last reload start: with TimeToLock 2, a lock lost at 10
  // s allows a new one only after 12 s.
  const bool delayPassed = now > timetolockcount + TimeToLock;
  const Vec3 from = transform().Position();
  for (const std::string& tag : TargetTag) {
    gameObject().world().FindAllWithTag(tag, found_);
    if (found_.empty()) continue;
    if (GameObject* aimed = AimObject.Get(); aimed != nullptr && aimed->Tag() == tag) {
      // The object under the aim ray goes ahead of nearer ones and skips the cone test. The search
      // for this tag is skipped even when the object is too far away or the delay is still
      // running.
      if (glm::length(aimed->transform().Position() - from) < DistanceLock && delayPassed)
        target = platform::ObjectRef(aimed);
      continue;
    }
    double best = kBestDistanceStart;
    for (GameObject* o : found_) {
      if (o == nullptr || o->IsBeingDestroyed()) continue;
      const float c = CosineTo(*o);
      const float r = glm::length(o->transform().Position() - from);
      if (c >= AimDirection && static_cast<double>(r) < best && r < DistanceLock && delayPassed) {
        target = platform::ObjectRef(o);
        best = r;
      }
    }
  }
}

void WeaponLauncher1::ReleaseAndReload(float now) {
  if (GameObject* t = target.Get()) {
    const float r = glm::length(t->transform().Position() - transform().Position());
    const float c = CosineTo(*t);
    // Leaving the range or the cone also restarts the lock delay, so the same target cannot be
    // locked again at once. A cosine exactly equal to AimDirection passes in LockOn but is
    // released here.
    if (r > DistanceLock || c <= AimDirection) {
      timetolockcount = now;
      target = {};
    }
  }
  if (Reloading) {
    // Falls from 1 to 0 over the reload: with ReloadTime 2 and a start at 10 s, the value at 10.5
    // s is 0.75.
    ReloadingProcess = (1.0f / ReloadTime) * (ReloadTime + reloadTimeTemp - now);
    if (now >= reloadTimeTemp + ReloadTime) {
      Reloading = false;
      if (platform::AudioSource* a = audio.Get(); a != nullptr && SoundReloaded) a->PlayOneShot(SoundReloaded.name);
      // The magazine is refilled only at the end. Shoot does not look at Reloading, so it is the
      // empty Ammo that blocks firing until then.
      Ammo = AmmoMax;
    }
  } else if (Ammo <= 0) {
    // Starting a reload drops the lock, and the delay before the next one begins here.
    timetolockcount = now;
    target = {};
    Reloading = true;
    reloadTimeTemp = now;
    if (platform::AudioSource* a = audio.Get(); a != nullptr && SoundReloading) a->PlayOneShot(SoundReloading.name);
    // Arms that hold this weapon in view play the reload over its reload time.
    if (auto* arms = gameObject().GetComponent<platform::WeaponArms>()) arms->PlayReload(ReloadTime);
  }
}

// Tries the fields on each component of the projectile and ignores the result, since a component
// without a matching field simply has nothing to receive.
void WeaponLauncher1::HandOver(GameObject& projectile) const {
  // Damage components and weapon bases of the weapon kit both carry Owner and TargetTag by these names;
  // the weapon base also carries Target.
  for (const auto& c : projectile.Components()) {
    SetField(*c, "Owner", Owner);
    SetField(*c, "TargetTag", TargetTag);
    // Passes on the lowercase target, the current lock, and not this component's own Target field.
    // With no lock, an empty reference is written.
    SetField(*c, "Target", target);
  }
}

void WeaponLauncher1::Shoot() {
  // Provides the round that is spent below, so infinite ammunition can fire even while a reload is
  // running.
  if (InfinityAmmo) {
    Ammo = 1;
  } else if (Ammo < 1) {
    return;
  }
  const auto now = static_cast<float>(platform::Time::time());
  // The end of Shoot adds FireRate once more, so shots are over twice FireRate apart: with 0.1, a
  // shot at 5.0 s stores 5.1, and the next needs a time past 5.2.
  if (!(now > nextFireTime + FireRate)) return;
  nextFireTime = now;
  torqueTemp = TorqueSpeedAxis;
  // One round is spent however many missiles follow: with NumBullet 8, Ammo still goes from 10 to
  // 9.
  --Ammo;
  if (auto* arms = gameObject().GetComponent<platform::WeaponArms>()) arms->PlayFire();

  const bool outers = !MissileOuter.empty();
  const GameObject* spawnFrom = &gameObject();
  if (outers) {
    // The index is a registered field and the list can change size, so it is brought back into
    // range before use.
    if (currentOuter < 0 || currentOuter >= static_cast<int>(MissileOuter.size())) currentOuter = 0;
    if (GameObject* o = MissileOuter[static_cast<std::size_t>(currentOuter)].Get()) spawnFrom = o;
  }
  const Vec3 pos = spawnFrom->transform().Position();
  const platform::Quat rot = spawnFrom->transform().Rotation();
  if (outers) {
    // Moves to the next outlet and wraps around. The missiles use the position already read above,
    // while the flash's parent and the shell's outlet are chosen with the new index.
    currentOuter += 1;
    if (currentOuter >= static_cast<int>(MissileOuter.size())) currentOuter = 0;
  }

  if (Muzzle) {
    if (GameObject* flash = platform::Instantiate(Muzzle, pos, rot)) {
      GameObject* parent = &gameObject();
      if (outers)
        if (GameObject* o = MissileOuter[static_cast<std::size_t>(currentOuter)].Get()) parent = o;
      flash->transform().SetParent(parent, true);
      platform::Destroy(flash, MuzzleLifeTime);
    }
  }

  for (int i = 0; i < NumBullet; ++i) {
    if (!Missile) continue;
    const Vec3 s{platform::Random::Range(-Spread, Spread), platform::Random::Range(-Spread, Spread),
                 platform::Random::Range(-Spread, Spread)};
    // Scatters around the launcher's forward axis, not the outlet's. With Spread 1, each component
    // shifts by at most 0.01, or about half a degree.
    const Vec3 direction = transform().Forward() + s / 100.0f;
    GameObject* copy = platform::Instantiate(Missile, pos, rot);
    if (copy == nullptr) continue;
    HandOver(*copy);
    copy->transform().SetRotation(platform::LookRotation(direction));
    if (RigidbodyProjectile) {
      if (auto* body = copy->GetComponent<platform::Rigidbody>()) {
        // The projectile starts with its owner's velocity, so the push below adds to the movement
        // of a running shooter.
        if (GameObject* owner = Owner.Get())
          if (auto* ownerBody = owner->GetComponent<platform::Rigidbody>()) body->SetVelocity(ownerBody->velocity());
        body->AddForce(direction * ForceShoot);
      }
    }
  }

  if (Shell) {
    const GameObject* ejectFrom = &gameObject();
    // Without a matching entry in ShellOuter, the shell leaves from the launcher itself.
    if (!ShellOuter.empty() && currentOuter < static_cast<int>(ShellOuter.size()))
      if (GameObject* o = ShellOuter[static_cast<std::size_t>(currentOuter)].Get()) ejectFrom = o;
    if (GameObject* shell = platform::Instantiate(Shell, ejectFrom->transform().Position(), platform::Random::Rotation())) {
      platform::Destroy(shell, ShellLifeTime);
      if (auto* body = shell->GetComponent<platform::Rigidbody>())
        body->AddForce(ejectFrom->transform().Forward() * static_cast<float>(ShellOutForce));
    }
  }

  if (!SoundGun.empty())
    if (platform::AudioSource* a = audio.Get()) {
      // The upper bound is exclusive, so three clips give index 0, 1 or 2. An empty entry makes
      // the shot silent.
      const auto& clip = SoundGun[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(SoundGun.size())))];
      if (clip) a->PlayOneShot(clip.name);
    }
  nextFireTime += FireRate;
}

platform::Vec2 WeaponLauncher1::TextureSize(const platform::TextureRef& texture) const {
  if (const platform::ContentLibrary* content = gameObject().world().Content())
    if (const auto size = content->TextureSize(texture.name))
      return {static_cast<float>(size->first), static_cast<float>(size->second)};
  return platform::Vec2{static_cast<float>(kTextureSize)};
}

void WeaponLauncher1::DrawCentred(const platform::TextureRef& texture, Vec3 screen) {
  const float h = static_cast<float>(platform::Screen::height());
  const platform::Vec2 size = TextureSize(texture);
  // Screen points count up from the bottom and GUI rectangles down from the top, so y is flipped.
  // On a 1080-pixel screen, a point at y 300 with a 64-pixel texture gets its top edge at 748.
  platform::GUI::DrawTexture({screen.x - size.x * 0.5f, (h - screen.y) - size.y * 0.5f, size.x, size.y}, texture);
}

void WeaponLauncher1::DrawTargetLockon(GameObject& aim, bool locked) {
  const platform::Camera* cam = CurrentCamera.Get();
  if (!ShowHUD || cam == nullptr) return;
  // Brackets and names go where the health bar goes: the character's head.
  const Vec3 point = platform::MarkerPoint(aim);
  Vec3 toAim = point - cam->transform().Position();
  const float len = glm::length(toAim);
  if (len > 0.0f) toAim /= len;
  // Draws only within 60 degrees of the camera's forward axis, which also rules out points behind
  // the camera that would project to misleading places.
  if (!(glm::dot(cam->transform().Forward(), toAim) > 0.5f)) return;
  const Vec3 screen = cam->WorldToScreenPoint(point);
  if (locked) {
    if (TargetLockedTexture) DrawCentred(TargetLockedTexture, screen);
    const float halfWidth = TargetLockedTexture ? TextureSize(TargetLockedTexture).x * 0.5f : 0.0f;
    const float h = static_cast<float>(platform::Screen::height());
    const double distance = glm::length(aim.transform().Position() - transform().Position());
    std::array<char, 160> label{};
    // The distance runs from the launcher to the object's origin, not from the camera or the head
    // point, and is rounded down: 57.8 shows as 57m.
    const int n = std::snprintf(label.data(), label.size(), "%s %lldm.", aim.Name().c_str(),
                                static_cast<long long>(std::floor(distance)));
    // snprintf returns the length the full text would have had, so a long name could point past
    // the buffer. A result of 200 is cut to 159, and a failure gives an empty label.
    const std::size_t length = n < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(n), label.size() - 1);
    // Light on the sky and the ground alike, a line tall, left-aligned beside the bracket.
    platform::GUIStyle style;
    style.alignment = platform::TextAnchor::MiddleLeft;
    style.fontSize = 22;
    style.normal.textColor = platform::Vec4{1.0f, 0.93f, 0.8f, 1.0f};
    platform::GUI::Label({screen.x + halfWidth + 8.0f, h - screen.y - 15.0f, 240.0f, 30.0f}, std::string_view(label.data(), length),
                         style);
  } else if (TargetLockOnTexture) {
    DrawCentred(TargetLockOnTexture, screen);
  }
}

void WeaponLauncher1::DrawCrosshair() {
  const platform::Camera* cam = CurrentCamera.Get();
  if (!ShowCrosshair || cam == nullptr) return;
  const Vec3 p = cam->WorldToScreenPoint(AimPoint);
  // The first frame puts it on the aim; later frames ease toward it.
  if (!crosshairPlaced_) crosshairPos = p;
  crosshairPlaced_ = true;
  // Covers a fifth of the remaining gap per call: a gap of 100 pixels shrinks to 80, then 64. The
  // speed therefore depends on how often the GUI pass runs.
  crosshairPos = crosshairPos + (p - crosshairPos) / 5.0f;
  if (CrosshairTexture) DrawCentred(CrosshairTexture, crosshairPos);
}

void WeaponLauncher1::OnGUI() {
  if (!OnActive) return;
  // World markers: beneath the HUD and any panel over it.
  platform::GUI::SetLayer(platform::GuiLayer::World);
  if (Seeker) {
    if (GameObject* t = target.Get()) DrawTargetLockon(*t, true);
    for (const std::string& tag : TargetTag) {
      gameObject().world().FindAllWithTag(tag, found_);
      for (GameObject* o : found_) {
        const float r = glm::length(o->transform().Position() - transform().Position());
        // Uses the same cone and range as LockOn but not the delay, so brackets show which objects
        // could be locked before a lock is possible. A locked target inside the cone gets this
        // marker as well.
        if (CosineTo(*o) >= AimDirection && r < DistanceLock) DrawTargetLockon(*o, false);
      }
    }
  }
  DrawCrosshair();
  // Puts the layer back to Overlay so that later drawing does not stay on the world layer.
  platform::GUI::SetLayer(platform::GuiLayer::Overlay);
}

// HandOver finds fields by these registered names, so they must match its strings exactly,
// including case: Target and target are two separate entries.
void WeaponLauncher1::Describe(platform::TypeBuilder<WeaponLauncher1>& t) {
  t.Field<&WeaponLauncher1::Owner>("Owner")
      .Field<&WeaponLauncher1::Target>("Target")
      .Field<&WeaponLauncher1::TargetTag>("TargetTag")
      .Field<&WeaponLauncher1::RigidbodyProjectile>("RigidbodyProjectile")
      .Field<&WeaponLauncher1::TorqueSpeedAxis>("TorqueSpeedAxis")
      .Field<&WeaponLauncher1::TorqueObject>("TorqueObject")
      .Field<&WeaponLauncher1::OnActive>("OnActive")
      .Field<&WeaponLauncher1::MissileOuter>("MissileOuter")
      .Field<&WeaponLauncher1::Missile>("Missile")
      .Field<&WeaponLauncher1::FireRate>("FireRate")
      .Field<&WeaponLauncher1::Spread>("Spread")
      .Field<&WeaponLauncher1::ForceShoot>("ForceShoot")
      .Field<&WeaponLauncher1::NumBullet>("NumBullet")
      .Field<&WeaponLauncher1::Ammo>("Ammo")
      .Field<&WeaponLauncher1::AmmoMax>("AmmoMax")
      .Field<&WeaponLauncher1::InfinityAmmo>("InfinityAmmo")
      .Field<&WeaponLauncher1::ReloadTime>("ReloadTime")
      .Field<&WeaponLauncher1::ShowHUD>("ShowHUD")
      .Field<&WeaponLauncher1::MaxAimRange>("MaxAimRange")
      .Field<&WeaponLauncher1::ShowCrosshair>("ShowCrosshair")
      .Field<&WeaponLauncher1::CrosshairTexture>("CrosshairTexture")
      .Field<&WeaponLauncher1::TargetLockOnTexture>("TargetLockOnTexture")
      .Field<&WeaponLauncher1::TargetLockedTexture>("TargetLockedTexture")
      .Field<&WeaponLauncher1::DistanceLock>("DistanceLock")
      .Field<&WeaponLauncher1::TimeToLock>("TimeToLock")
      .Field<&WeaponLauncher1::AimDirection>("AimDirection")
      .Field<&WeaponLauncher1::Seeker>("Seeker")
      .Field<&WeaponLauncher1::Shell>("Shell")
      .Field<&WeaponLauncher1::ShellLifeTime>("ShellLifeTime")
      .Field<&WeaponLauncher1::ShellOuter>("ShellOuter")
      .Field<&WeaponLauncher1::ShellOutForce>("ShellOutForce")
      .Field<&WeaponLauncher1::Muzzle>("Muzzle")
      .Field<&WeaponLauncher1::MuzzleLifeTime>("MuzzleLifeTime")
      .Field<&WeaponLauncher1::SoundGun>("SoundGun")
      .Field<&WeaponLauncher1::SoundReloading>("SoundReloading")
      .Field<&WeaponLauncher1::SoundReloaded>("SoundReloaded")
      .Field<&WeaponLauncher1::timetolockcount>("timetolockcount")
      .Field<&WeaponLauncher1::nextFireTime>("nextFireTime")
      .Field<&WeaponLauncher1::target>("target")
      .Field<&WeaponLauncher1::torqueTemp>("torqueTemp")
      .Field<&WeaponLauncher1::reloadTimeTemp>("reloadTimeTemp")
      .Field<&WeaponLauncher1::audio>("audio")
      .Field<&WeaponLauncher1::Reloading>("Reloading")
      .Field<&WeaponLauncher1::ReloadingProcess>("ReloadingProcess")
      .Field<&WeaponLauncher1::AimPoint>("AimPoint")
      .Field<&WeaponLauncher1::AimObject>("AimObject")
      .Field<&WeaponLauncher1::crosshairPos>("crosshairPos")
      .Field<&WeaponLauncher1::currentOuter>("currentOuter")
      .Op<&WeaponLauncher1::Shoot>("Shoot");
}

}  // namespace game
