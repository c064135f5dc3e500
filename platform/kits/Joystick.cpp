/*
 * Turns a pointer position, or a vector handed in, into the stick's value and moves the knob image
 * to match. OnEnable and OnDisable bracket the time the stick is known to TouchControls, which as
 * a friend can reach the private Grab, Drag, Release and Show. Drag and Show both set value_ and
 * end in MoveKnob, which offsets the knob from the rest position Awake stored.
 */
#include "platform/kits/Joystick.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/kits/TouchControls.h"
#include "platform/log/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {
constexpr float kDefaultRadius = 100.0f;

// Pixels per reference unit of the canvas the stick sits on.
float CanvasScale(const GameObject& object) {
  // The search starts at the object itself and climbs, so the nearest canvas wins; with none, a
  // scale of 1 makes a unit one pixel.
  for (const GameObject* o = &object; o != nullptr; o = o->transform().Parent())
    if (const auto* canvas = o->GetComponent<Canvas>()) {
      const float scale = canvas->ScaleFactor(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
      return scale > 0.0f && std::isfinite(scale) ? scale : 1.0f;
    }
  return 1.0f;
}
}  // namespace

bool Joystick::playWalkingSoundCheck = false;

Joystick::~Joystick() {
  // A world torn down without callbacks still must not leave a dangling stick behind.
  if (registered_) TouchControls::Remove(this);
}

void Joystick::Awake() {
  const std::string& name = gameObject().Name();
  if (gameObject().GetComponent<RectTransform>() == nullptr)
    Log::Warning("Joystick on \"" + name + "\" has no RectTransform: it cannot be touched");
  // Awake only warns and leaves the fields as set; Radius() and DeadZone() put in the fallback at
  // each read. The negated test also catches NaN.
  if (!(radius > 0.0f) || !std::isfinite(radius))
    Log::Warning("Joystick on \"" + name + "\": radius must be above 0, using 100");
  if (!(deadZone >= 0.0f && deadZone < 1.0f))
    Log::Warning("Joystick on \"" + name + "\": deadZone must be from 0 to below 1, using 0.1");
  if (GameObject* knob = handle.Get()) handleRest_ = knob->transform().LocalPosition();
}

void Joystick::OnEnable() {
  TouchControls::Add(this);
  registered_ = true;
}

void Joystick::OnDisable() {
  Release();
  value_ = Vec2{0.0f};
  MoveKnob(Vec2{0.0f});
  TouchControls::Remove(this);
  registered_ = false;
}

float Joystick::Radius() const { return radius > 0.0f && std::isfinite(radius) ? radius : kDefaultRadius; }

float Joystick::DeadZone() const { return deadZone >= 0.0f && deadZone < 1.0f ? deadZone : 0.1f; }

void Joystick::Grab(int pointerId) { pointerId_ = pointerId; }

// Any negative id means not held, as IsDragged tests for 0 and up; value_ keeps its last
// deflection until something overwrites it.
void Joystick::Release() { pointerId_ = -1; }

void Joystick::Drag(Vec2 pixels) {
  const auto* rect = gameObject().GetComponent<RectTransform>();
  if (rect == nullptr) return;
  const ScreenRect onScreen =
      rect->ScreenRectOn(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  const float r = Radius();
  // At canvas scale 2 and radius 100, a finger 300 pixels right of centre is 150 units out, cut to
  // 100, giving a value of 1.
  Vec2 offset = (pixels - onScreen.Center()) / CanvasScale(gameObject());
  const float length = glm::length(offset);
  if (length > r) offset *= r / length;
  const Vec2 deflection = offset / r;
  value_ = glm::length(deflection) < DeadZone() ? Vec2{0.0f} : deflection;
  // The knob follows the finger even inside the dead zone, so the stick never feels stuck.
  MoveKnob(offset);
}

void Joystick::Show(Vec2 value) {
  // No dead zone or length limit applies here, so the caller must pass a vector no longer than 1.
  value_ = value;
  MoveKnob(value * Radius());
}

void Joystick::MoveKnob(Vec2 offset) {
  GameObject* knob = handle.Get();
  if (knob == nullptr) return;
  knob->transform().SetLocalPosition(handleRest_ + Vec3{offset.x, offset.y, 0.0f});
}

void Joystick::Describe(TypeBuilder<Joystick>& t) {
  t.Field<&Joystick::handle>("handle")
      .Field<&Joystick::radius>("radius")
      .Field<&Joystick::deadZone>("deadZone")
      .Static<&Joystick::playWalkingSoundCheck>("playWalkingSoundCheck");
}

void Joystick::ResetStatics() { TouchControls::Reset(); }

}  // namespace platform
