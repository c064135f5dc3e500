#include "platform/kits/TouchControls.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <SDL2/SDL_keycode.h>

#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/kits/Joystick.h"
#include "platform/kits/TouchButton.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {

struct ButtonState {
  std::string name;
  bool held = false;
  bool down = false;
  bool up = false;
  bool scriptHeld = false;
  bool pressedSinceFrame = false;  // a press since the last frame: held for at least one frame
  bool sourceHeld = false;         // scratch while a frame is worked out
};

struct KeyButton {
  int key;
  const char* name;
};

constexpr std::array<KeyButton, 7> kKeyButtons{{
    {SDLK_SPACE, "Jump"},
    {SDLK_e, "Action"},
    {SDLK_LCTRL, "Fire"},
    {SDLK_q, "ChangeWeapon"},
    {SDLK_LSHIFT, "Sprint"},
    {SDLK_c, "Crouch"},
    {SDLK_r, "Roll"},
}};

struct State {
  std::vector<Joystick*> sticks;
  std::vector<TouchButton*> buttons;
  std::vector<ButtonState> states;  // by name; names are never removed, so indices stay put
  std::array<std::size_t, kKeyButtons.size()> keyState{};
  std::vector<GameObject*> roots;   // scratch for hit tests
  std::vector<Ref<TouchButton>> pressed;  // scratch: buttons whose press bindings run this frame
  Vec2 pendingScriptStick{0.0f};
  Vec2 scriptStick{0.0f};
  Vec2 stick{0.0f};
  bool walking = false;

  State() {
    sticks.reserve(4);
    buttons.reserve(16);
    states.reserve(16);
    roots.reserve(64);
    pressed.reserve(16);
    for (std::size_t i = 0; i < kKeyButtons.size(); ++i) keyState[i] = Intern(kKeyButtons[i].name);
  }
  std::size_t Intern(std::string_view name) {
    for (std::size_t i = 0; i < states.size(); ++i)
      if (states[i].name == name) return i;
    states.push_back(ButtonState{std::string(name)});
    return states.size() - 1;
  }
  ButtonState* Find(std::string_view name) {
    for (ButtonState& b : states)
      if (b.name == name) return &b;
    return nullptr;
  }
};

// Never destroyed: a control destroyed late in process exit may still unregister itself.
State& S() {
  static State& state = *new State;
  return state;
}

bool IsZero(Vec2 v) { return v.x == 0.0f && v.y == 0.0f; }

Vec2 KeyStick() {
  const auto held = [](int a, int b) { return Input::GetKey(a) || Input::GetKey(b); };
  Vec2 v{0.0f};
  if (held(SDLK_d, SDLK_RIGHT)) v.x += 1.0f;
  if (held(SDLK_a, SDLK_LEFT)) v.x -= 1.0f;
  if (held(SDLK_w, SDLK_UP)) v.y += 1.0f;
  if (held(SDLK_s, SDLK_DOWN)) v.y -= 1.0f;
  const float length = glm::length(v);
  return length > 1.0f ? v / length : v;
}

// The control a pointer going down at `at` lands on: walking the canvases in drawing order, the last
// thing hit is the one on top. A control's rectangle and the images inside it count as the control; any
// other visible image (a panel in front) covers what is behind it.
struct HitTest {
  Vec2 at;
  float width;
  float height;
  Component* top = nullptr;

  void Walk(GameObject& o, Component* owner) {
    if (!o.ActiveInHierarchy()) return;
    Component* control = nullptr;
    if (auto* s = o.GetComponent<Joystick>(); s && s->IsActiveAndEnabled()) control = s;
    else if (auto* b = o.GetComponent<TouchButton>(); b && b->IsActiveAndEnabled()) control = b;
    if (control != nullptr) owner = control;
    if (const auto* rect = o.GetComponent<RectTransform>()) {
      const bool inside = rect->ScreenRectOn(width, height).Contains(at.x, at.y);
      if (inside && control != nullptr) top = control;
      const auto* image = o.GetComponent<Image>();
      if (inside && image && image->enabled() && image->raycastTarget && image->color.w > 0.01f) top = owner;
    }
    for (const ObjectRef& child : o.transform().Children())
      if (GameObject* c = child.Get()) Walk(*c, owner);
  }
};

int SortOrderOf(const GameObject* root) {
  const auto* canvas = root->GetComponent<Canvas>();
  return canvas ? canvas->sortOrder : 0;
}

Component* ControlAt(World& world, Vec2 at, State& s) {
  world.RootObjects(s.roots);
  // Insertion sort: stable, in place, and the roots are few.
  for (std::size_t i = 1; i < s.roots.size(); ++i)
    for (std::size_t j = i; j > 0 && SortOrderOf(s.roots[j - 1]) > SortOrderOf(s.roots[j]); --j)
      std::swap(s.roots[j - 1], s.roots[j]);
  HitTest hit{at, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  for (GameObject* root : s.roots)
    if (root->GetComponent<Canvas>() != nullptr) hit.Walk(*root, nullptr);
  return hit.top;
}

bool GoneOrLifted(int pointerId) {
  const Pointer* p = Input::FindPointer(pointerId);
  return p == nullptr || p->ended;
}

}  // namespace

void TouchControls::BeginFrame() {
  State& s = S();

  // Let go first, then take new presses: a finger lifted and pressed again within the frame reads
  // ended and began at once, and must end its old hold before starting a new one.
  for (Joystick* stick : s.sticks)
    if (stick->IsDragged() && GoneOrLifted(stick->pointerId_)) stick->Release();
  for (TouchButton* button : s.buttons)
    if (button->IsPressed() && GoneOrLifted(button->pointerId_)) button->Release();
  if (World* world = World::Current()) {
    for (const Pointer& p : Input::Pointers()) {
      if (!p.began) continue;
      // The pointer takes the control under it, unless another pointer holds that already.
      Component* control = ControlAt(*world, p.position, s);
      if (auto* stick = dynamic_cast<Joystick*>(control); stick && !stick->IsDragged()) {
        stick->Grab(p.id);
      } else if (auto* button = dynamic_cast<TouchButton*>(control); button && !button->IsPressed()) {
        button->Grab(p.id);
        if (!button->buttonName.empty()) s.states[s.Intern(button->buttonName)].pressedSinceFrame = true;
      }
      // Pressed and lifted within one frame: a button still reads one frame held (pressedSinceFrame).
      if (!p.down) {
        for (Joystick* stick : s.sticks)
          if (stick->pointerId_ == p.id) stick->Release();
        for (TouchButton* button : s.buttons)
          if (button->pointerId_ == p.id) button->Release();
      }
    }
  }

  // Buttons: held by any finger, key or the script; a press since last frame holds for this one.
  for (ButtonState& b : s.states) b.sourceHeld = b.scriptHeld;
  for (TouchButton* button : s.buttons)
    if (button->IsPressed())
      if (ButtonState* b = s.Find(button->buttonName)) b->sourceHeld = true;
  for (std::size_t i = 0; i < kKeyButtons.size(); ++i) {
    ButtonState& b = s.states[s.keyState[i]];
    if (Input::GetKey(kKeyButtons[i].key)) b.sourceHeld = true;
    if (Input::GetKeyDown(kKeyButtons[i].key)) b.pressedSinceFrame = true;
  }
  for (ButtonState& b : s.states) {
    const bool now = b.sourceHeld || b.pressedSinceFrame;
    b.down = now && !b.held;
    b.up = !now && b.held;
    b.held = now;
    b.pressedSinceFrame = false;
  }

  // The stick.
  s.scriptStick = s.pendingScriptStick;
  const Vec2 keys = KeyStick();
  const Vec2 undragged = IsZero(s.scriptStick) ? keys : s.scriptStick;
  const Joystick* dragged = nullptr;
  for (Joystick* stick : s.sticks) {
    if (stick->IsDragged()) {
      stick->Drag(Input::FindPointer(stick->pointerId_)->position);
      if (dragged == nullptr) dragged = stick;
    } else {
      stick->Show(undragged);
    }
  }
  s.stick = dragged ? dragged->Value() : undragged;

  // Written on change only, so that whoever else sets the flag is not overruled every frame.
  const bool walking = dragged != nullptr || !IsZero(s.scriptStick) || !IsZero(keys);
  if (walking != s.walking) {
    s.walking = walking;
    Joystick::playWalkingSoundCheck = walking;
  }

  // Press bindings last, with every state of the frame settled. A binding may switch controls on or
  // off, so the buttons to run are picked first.
  s.pressed.clear();
  for (TouchButton* button : s.buttons)
    if (!button->onPress.empty() && button->IsActiveAndEnabled())
      if (const ButtonState* b = s.Find(button->buttonName); b != nullptr && b->down) s.pressed.emplace_back(button);
  for (const Ref<TouchButton>& r : s.pressed)
    if (TouchButton* button = r.Get(); button != nullptr && button->IsActiveAndEnabled()) RunBindings(button->onPress);
  s.pressed.clear();
}

Vec2 TouchControls::Stick() { return S().stick; }

bool TouchControls::Button(std::string_view name) {
  const ButtonState* b = S().Find(name);
  return b != nullptr && b->held;
}

bool TouchControls::ButtonDown(std::string_view name) {
  const ButtonState* b = S().Find(name);
  return b != nullptr && b->down;
}

bool TouchControls::ButtonUp(std::string_view name) {
  const ButtonState* b = S().Find(name);
  return b != nullptr && b->up;
}

void TouchControls::SetScriptStick(Vec2 value) {
  if (!std::isfinite(value.x) || !std::isfinite(value.y)) value = Vec2{0.0f};
  value = glm::clamp(value, Vec2{-1.0f}, Vec2{1.0f});
  const float length = glm::length(value);
  S().pendingScriptStick = length > 1.0f ? value / length : value;
}

bool TouchControls::ScriptButton(std::string_view name, Press press) {
  if (name.empty()) return false;
  State& s = S();
  ButtonState& b = s.states[s.Intern(name)];
  switch (press) {
    case Press::Tap:
      b.pressedSinceFrame = true;
      b.scriptHeld = false;
      break;
    case Press::Down:
      b.pressedSinceFrame = true;
      b.scriptHeld = true;
      break;
    case Press::Up:
      b.scriptHeld = false;
      break;
  }
  return true;
}

std::optional<TouchControls::Press> TouchControls::ParsePress(std::string_view word) {
  if (word == "tap") return Press::Tap;
  if (word == "down") return Press::Down;
  if (word == "up") return Press::Up;
  return std::nullopt;
}

void TouchControls::Reset() {
  State& s = S();
  for (Joystick* stick : s.sticks) {
    stick->Release();
    stick->Show(Vec2{0.0f});
  }
  for (TouchButton* button : s.buttons) button->Release();
  for (ButtonState& b : s.states) b.held = b.down = b.up = b.scriptHeld = b.pressedSinceFrame = false;
  s.pendingScriptStick = s.scriptStick = s.stick = Vec2{0.0f};
  s.walking = false;
  Joystick::playWalkingSoundCheck = false;
}

void TouchControls::Add(Joystick* stick) {
  State& s = S();
  if (std::find(s.sticks.begin(), s.sticks.end(), stick) == s.sticks.end()) s.sticks.push_back(stick);
}

void TouchControls::Remove(Joystick* stick) { std::erase(S().sticks, stick); }

void TouchControls::Add(TouchButton* button) {
  State& s = S();
  if (std::find(s.buttons.begin(), s.buttons.end(), button) == s.buttons.end()) s.buttons.push_back(button);
  // Known from now on, so that its first press finds its name without growing the table mid-play.
  if (!button->buttonName.empty()) s.Intern(button->buttonName);
}

void TouchControls::Remove(TouchButton* button) { std::erase(S().buttons, button); }

}  // namespace platform
