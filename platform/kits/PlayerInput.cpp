/*
 * Reads keys, touch controls and pointers each frame and turns them into weapon changes, walking,
 * turning and firing. Update settles the weapon first, then measures the drag, moves and turns the
 * object, and fires last, so a shot uses this frame's weapon and facing. Equip stores the weapon's
 * shooting component and operation for FireHeld, and Unequip clears them. DragTurnDegrees
 * remembers its pointer between frames, and Move checks that pointer to choose between hand aiming
 * and aim assist.
 */
#include "platform/kits/PlayerInput.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL_keycode.h>

#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/kits/CharacterActor.h"
#include "platform/kits/CharacterRegistry.h"
#include "platform/kits/Joystick.h"
#include "platform/kits/TouchButton.h"
#include "platform/kits/TouchControls.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace platform {

PlayerInput::StartHook PlayerInput::startHook = nullptr;

namespace {
constexpr int kKey0 = '0';  // SDL keycodes of the digit keys are their characters

// The stick the movement keys give, as the touch controls read them, with or without the side arrows.
Vec2 KeyStick(bool sideArrows) {
  const auto held = [](int a, int b) { return Input::GetKey(a) || Input::GetKey(b); };
  Vec2 v{0.0f};
  if (sideArrows ? held(SDLK_d, SDLK_RIGHT) : Input::GetKey(SDLK_d)) v.x += 1.0f;
  if (sideArrows ? held(SDLK_a, SDLK_LEFT) : Input::GetKey(SDLK_a)) v.x -= 1.0f;
  if (held(SDLK_w, SDLK_UP)) v.y += 1.0f;
  if (held(SDLK_s, SDLK_DOWN)) v.y -= 1.0f;
  // Opposite keys cancel out. W with D gives (1, 1), length 1.41, which is scaled to about (0.71,
  // 0.71) so diagonals are no faster.
  const float length = glm::length(v);
  return length > 1.0f ? v / length : v;
}

// Whether `o` or anything under it covers `at` for a pointer: an on-screen control, or a visible image
// that catches pointers (the rule the touch controls follow).
bool Covers(const GameObject& o, Vec2 at, float width, float height) {
  if (!o.ActiveInHierarchy()) return false;
  if (const auto* rect = o.GetComponent<RectTransform>(); rect != nullptr && rect->ScreenRectOn(width, height).Contains(at.x, at.y)) {
    const auto enabled = [](const Component* c) { return c != nullptr && c->IsActiveAndEnabled(); };
    const auto* image = o.GetComponent<Image>();
    if (enabled(o.GetComponent<Joystick>()) || enabled(o.GetComponent<TouchButton>()) || enabled(o.GetComponent<Button>()) ||
        (enabled(image) && image->raycastTarget && image->color.w > 0.01f))
      return true;
  }
  // Children are searched even when the parent's own rectangle misses the point, since a child may
  // reach outside it.
  for (const ObjectRef& child : o.transform().Children())
    if (const GameObject* c = child.Get(); c != nullptr && Covers(*c, at, width, height)) return true;
  return false;
}
}  // namespace

void PlayerInput::Awake() {
  if (static_cast<int>(inventory.size()) > kInventorySize) inventory.resize(kInventorySize);
  // The kit's own set-up: every weapon starts put away.
  for (const ObjectRef& w : inventory)
    if (GameObject* o = w.Get()) o->SetActive(false);
  equippedWeapon = 0;
  shooter_ = {};
  shoot_ = nullptr;
  aimPointer_ = -1;
  roots_.reserve(16);
  // The hook runs last, so a weapon it equips is not put away again by the set-up above.
  if (startHook != nullptr) startHook(*this);
}

GameObject* PlayerInput::EquippedObject() const {
  // equippedWeapon counts from 1, with 0 for empty hands, so slot 0 of the inventory is weapon 1.
  if (equippedWeapon <= 0 || equippedWeapon > static_cast<int>(inventory.size())) return nullptr;
  return inventory[static_cast<std::size_t>(equippedWeapon - 1)].Get();
}

void PlayerInput::EquipNumber(int k) {
  // With no inventory a weapon number is ignored, while 0 or less still goes on to Unequip. A
  // number beyond a filled inventory also puts the weapon away.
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
      // The first component with a parameterless Shoot wins; if none has one, shooter_ and shoot_
      // stay empty and FireHeld does nothing.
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
    // With targetIndex 2 the button steps 0, 1, 2 and back to 0, where 0 means empty hands.
    weaponIndex = weaponIndex + 1 > targetIndex ? 0 : weaponIndex + 1;
    EquipNumber(weaponIndex);
  }
  // Measured even when dt is 0, so the stored pointer position keeps up during a pause and the
  // view does not jump afterwards.
  const float dragDegrees = DragTurnDegrees();
  if (dt > 0.0f) Move(dt, dragDegrees);
  firing_ = TouchControls::Button("Fire") && FireHeld();
}

bool PlayerInput::OnInterface(Vec2 pixels) {
  const auto width = static_cast<float>(Screen::width());
  const auto height = static_cast<float>(Screen::height());
  gameObject().world().RootObjects(roots_);
  for (const GameObject* root : roots_)
    if (root->GetComponent<Canvas>() != nullptr && Covers(*root, pixels, width, height)) return true;
  return false;
}

float PlayerInput::aimSensitivity = 1.0f;

namespace {
float AimSensitivityScale() {
  const float s = PlayerInput::aimSensitivity;
  // NaN is tested first because clamp would let it through.
  return std::isnan(s) ? 1.0f : std::clamp(s, 0.25f, 2.0f);
}
}  // namespace

float PlayerInput::DragTurnDegrees() {
  const auto height = static_cast<float>(Screen::height());
  if (height <= 0.0f) return 0.0f;
  if (aimPointer_ >= 0) {
    const Pointer* p = Input::FindPointer(aimPointer_);
    // The pointer has vanished from the input list, so the drag ends without a turn.
    if (p == nullptr) {
      aimPointer_ = -1;
      return 0.0f;
    }
    const float dx = p->position.x - aimPointerX_;
    aimPointerX_ = p->position.x;
    // The lifting frame's last move still turns.
    if (p->ended || !p->down) aimPointer_ = -1;
    // Dividing by screen height makes the turn independent of resolution: 108 pixels on a
    // 1080-pixel-high screen is 0.1, so a dragTurn of 180 would give 18 degrees at sensitivity 1.
    return std::isfinite(dx) ? dx / height * dragTurn * AimSensitivityScale() : 0.0f;
  }
  const float half = static_cast<float>(Screen::width()) * 0.5f;
  for (const Pointer& p : Input::Pointers()) {
    // Only a press that begins this frame in the right half, off the interface, can start aiming.
    // It turns nothing yet, as there is no earlier position to compare with.
    if (!p.began || !p.down || p.startPosition.x < half) continue;
    if (OnInterface(p.startPosition)) continue;
    aimPointer_ = p.id;
    aimPointerX_ = p.position.x;
    break;
  }
  return 0.0f;
}

void PlayerInput::Move(float dt, float dragDegrees) {
  Vec2 stick = TouchControls::Stick();
  const float keyTurn = (Input::GetKey(SDLK_RIGHT) ? 1.0f : 0.0f) - (Input::GetKey(SDLK_LEFT) ? 1.0f : 0.0f);
  // A side arrow turns instead of stepping sideways, unless the stick comes from elsewhere.
  if ((Input::GetKey(SDLK_RIGHT) || Input::GetKey(SDLK_LEFT)) && glm::length(stick - KeyStick(true)) < 1e-4f)
    stick = KeyStick(false);
  Vec3 forward = kForward;
  if (GameObject* cam = viewCamera.Get()) {
    forward = cam->transform().Forward();
    forward.y = 0.0f;
    // A camera looking straight up or down has no horizontal direction left, and normalizing a
    // zero vector would give NaN.
    forward = glm::dot(forward, forward) > 1e-6f ? glm::normalize(forward) : kForward;
  }
  const Vec3 right{forward.z, 0.0f, -forward.x};
  const Vec3 walk = right * stick.x + forward * stick.y;
  transform().Translate(walk * moveSpeed * dt, true);

  // Aiming by hand (drag, arrows, SetAimInput) holds the facing; the aim assist waits until it ends.
  const float handTurn = keyTurn != 0.0f ? keyTurn * AimSensitivityScale() : aimInput_;
  // A held aiming pointer counts even while still, so resting the finger keeps the facing instead
  // of handing it to the aim assist.
  if (aimPointer_ >= 0 || dragDegrees != 0.0f || handTurn != 0.0f) {
    // The drag is already an angle for this frame, while handTurn is a rate and needs dt.
    const float turn = glm::radians(dragDegrees + turnSpeed * handTurn * dt);
    if (turn == 0.0f) return;
    const Vec3 fwd = transform().Forward();
    const float current = std::atan2(fwd.x, fwd.z);
    transform().SetRotation(glm::angleAxis(current + turn, kUp));
    return;
  }
  // Face the nearest opponent in reach, or else the way it walks.
  Vec3 face{0.0f};
  // Without a CharacterActor the object searches for opponents as side 0.
  const int side = [&] {
    const auto* actor = gameObject().GetComponent<CharacterActor>();
    return actor != nullptr ? actor->side : 0;
  }();
  if (aimAssistRange > 0.0f) {
    if (CharacterActor* target = CharacterRegistry::NearestOpponent(transform().Position(), side, aimAssistRange))
      face = target->transform().Position() - transform().Position();
  }
  // Used when no opponent is in reach or the target stands on the same spot; if it is not walking
  // either, the facing stays.
  if (glm::dot(face, face) < 1e-6f) face = walk;
  face.y = 0.0f;
  if (glm::dot(face, face) < 1e-6f) return;
  const Vec3 fwd = transform().Forward();
  const float current = std::atan2(fwd.x, fwd.z);
  const float wanted = std::atan2(face.x, face.z);
  // The loops below bring the difference into half a turn either way: from 170 to -170 degrees is
  // -340, which becomes +20, the short way round.
  float delta = wanted - current;
  while (delta > glm::pi<float>()) delta -= glm::two_pi<float>();
  while (delta < -glm::pi<float>()) delta += glm::two_pi<float>();
  // The most it may turn this frame; at a turnSpeed of 360 and dt of 0.02 that is 7.2 degrees, so
  // the 20 above takes three frames.
  const float step = glm::radians(turnSpeed) * dt;
  transform().SetRotation(glm::angleAxis(current + std::clamp(delta, -step, step), kUp));
}

bool PlayerInput::FireHeld() {
  Component* c = shooter_.Get();
  // The component is looked up through its Ref on every call and must be active, so a weapon
  // switched off elsewhere does not fire.
  if (c == nullptr || shoot_ == nullptr || !c->IsActiveAndEnabled()) return false;
  shoot_->call(c, OpArg{});
  return true;
}

void PlayerInput::Describe(TypeBuilder<PlayerInput>& t) {
  t.Field<&PlayerInput::inventory>("inventory")
      .Field<&PlayerInput::targetIndex>("targetIndex")
      .Field<&PlayerInput::weaponIndex>("weaponIndex")
      .Field<&PlayerInput::equippedWeapon>("equippedWeapon")
      .Field<&PlayerInput::moveSpeed>("moveSpeed")
      .Field<&PlayerInput::turnSpeed>("turnSpeed")
      .Field<&PlayerInput::aimAssistRange>("aimAssistRange")
      .Field<&PlayerInput::dragTurn>("dragTurn")
      .Field<&PlayerInput::viewCamera>("viewCamera")
      .Op<&PlayerInput::EquipNumber>("EquipNumber")
      .Op<&PlayerInput::Unequip>("Unequip");
}

}  // namespace platform
