#include "platform/kits/PlayerInput.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/kits/CharacterActor.h"
#include "platform/kits/CharacterRegistry.h"
#include "platform/kits/TouchControls.h"

namespace platform {

PlayerInput::StartHook PlayerInput::startHook = nullptr;

namespace {
constexpr int kKey0 = '0';  // SDL keycodes of the digit keys are their characters
}

void PlayerInput::Awake() {
  if (static_cast<int>(inventory.size()) > kInventorySize) inventory.resize(kInventorySize);
  // The kit's own set-up: every weapon starts put away.
  for (const ObjectRef& w : inventory)
    if (GameObject* o = w.Get()) o->SetActive(false);
  equippedWeapon = 0;
  shooter_ = {};
  shoot_ = nullptr;
  if (startHook != nullptr) startHook(*this);
}

GameObject* PlayerInput::EquippedObject() const {
  if (equippedWeapon <= 0 || equippedWeapon > static_cast<int>(inventory.size())) return nullptr;
  return inventory[static_cast<std::size_t>(equippedWeapon - 1)].Get();
}

void PlayerInput::EquipNumber(int k) {
  if (k >= 1 && inventory.empty()) return;
  if (k <= 0 || k > static_cast<int>(inventory.size())) {
    Unequip();
    return;
  }
  Equip(k - 1);
}

void PlayerInput::Equip(int index) {
  if (index < 0 || index >= static_cast<int>(inventory.size())) return;
  for (std::size_t i = 0; i < inventory.size(); ++i)
    if (GameObject* o = inventory[i].Get()) o->SetActive(static_cast<int>(i) == index);
  equippedWeapon = index + 1;
  // Find the weapon's Shoot operation once, not every frame the trigger is held.
  shooter_ = {};
  shoot_ = nullptr;
  if (GameObject* o = inventory[static_cast<std::size_t>(index)].Get()) {
    for (const auto& c : o->Components()) {
      if (const OperationInfo* op = c->Type().FindOperation("Shoot"); op != nullptr && op->param == ParamKind::None) {
        shooter_ = Ref<Component>(c.get());
        shoot_ = op;
        break;
      }
    }
  }
}

void PlayerInput::SetAimInput(float turn) {
  aimInput_ = std::isfinite(turn) ? std::clamp(turn, -1.0f, 1.0f) : 0.0f;
}

void PlayerInput::Unequip() {
  for (const ObjectRef& w : inventory)
    if (GameObject* o = w.Get()) o->SetActive(false);
  equippedWeapon = 0;
  shooter_ = {};
  shoot_ = nullptr;
}

void PlayerInput::Update() {
  const float dt = Time::deltaTime();
  // Weapon keys, then the cycling button.
  for (int k = 0; k <= kInventorySize; ++k)
    if (Input::GetKeyDown(kKey0 + k)) EquipNumber(k);
  if (TouchControls::ButtonDown("ChangeWeapon")) {
    weaponIndex = weaponIndex + 1 > targetIndex ? 0 : weaponIndex + 1;
    EquipNumber(weaponIndex);
  }
  if (dt > 0.0f) Move(dt);
  if (TouchControls::Button("Fire")) FireHeld();
}

void PlayerInput::Move(float dt) {
  const Vec2 stick = TouchControls::Stick();
  Vec3 forward = kForward;
  if (GameObject* cam = viewCamera.Get()) {
    forward = cam->transform().Forward();
    forward.y = 0.0f;
    forward = glm::dot(forward, forward) > 1e-6f ? glm::normalize(forward) : kForward;
  }
  const Vec3 right{forward.z, 0.0f, -forward.x};
  const Vec3 walk = right * stick.x + forward * stick.y;
  transform().Translate(walk * moveSpeed * dt, true);

  if (aimInput_ != 0.0f) {
    const Vec3 fwd = transform().Forward();
    const float current = std::atan2(fwd.x, fwd.z);
    transform().SetRotation(glm::angleAxis(current + glm::radians(turnSpeed) * aimInput_ * dt, kUp));
    return;
  }
  // Face the nearest opponent in reach, or else the way it walks.
  Vec3 face{0.0f};
  const int side = [&] {
    const auto* actor = gameObject().GetComponent<CharacterActor>();
    return actor != nullptr ? actor->side : 0;
  }();
  if (aimAssistRange > 0.0f) {
    if (CharacterActor* target = CharacterRegistry::NearestOpponent(transform().Position(), side, aimAssistRange))
      face = target->transform().Position() - transform().Position();
  }
  if (glm::dot(face, face) < 1e-6f) face = walk;
  face.y = 0.0f;
  if (glm::dot(face, face) < 1e-6f) return;
  const Vec3 fwd = transform().Forward();
  const float current = std::atan2(fwd.x, fwd.z);
  const float wanted = std::atan2(face.x, face.z);
  float delta = wanted - current;
  while (delta > glm::pi<float>()) delta -= glm::two_pi<float>();
  while (delta < -glm::pi<float>()) delta += glm::two_pi<float>();
  const float step = glm::radians(turnSpeed) * dt;
  transform().SetRotation(glm::angleAxis(current + std::clamp(delta, -step, step), kUp));
}

void PlayerInput::FireHeld() {
  Component* c = shooter_.Get();
  if (c == nullptr || shoot_ == nullptr || !c->IsActiveAndEnabled()) return;
  shoot_->call(c, OpArg{});
}

void PlayerInput::Describe(TypeBuilder<PlayerInput>& t) {
  t.Field<&PlayerInput::inventory>("inventory")
      .Field<&PlayerInput::targetIndex>("targetIndex")
      .Field<&PlayerInput::weaponIndex>("weaponIndex")
      .Field<&PlayerInput::equippedWeapon>("equippedWeapon")
      .Field<&PlayerInput::moveSpeed>("moveSpeed")
      .Field<&PlayerInput::turnSpeed>("turnSpeed")
      .Field<&PlayerInput::aimAssistRange>("aimAssistRange")
      .Field<&PlayerInput::viewCamera>("viewCamera")
      .Op<&PlayerInput::EquipNumber>("EquipNumber")
      .Op<&PlayerInput::Unequip>("Unequip");
}

}  // namespace platform
