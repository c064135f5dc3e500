#pragma once
// A HUD with the movement stick bottom-left and a Jump button bottom-right, on a 1920 x 1080 reference
// canvas, run the way the app runs it: the window's events reach Input, then the world's frame hook
// updates the touch controls before any Update.
#include <vector>

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/kits/Joystick.h"
#include "platform/kits/KitTypes.h"
#include "platform/kits/TouchButton.h"
#include "platform/kits/TouchControls.h"
#include "platform/ui/UiTypes.h"

namespace platform::testing_kits {

// Stick: 300 x 300 centred at (250, 250) px on the reference screen, radius 100. Jump: 200 x 200
// centred at (1670, 250). The overlay (inactive until a test shows it) is a panel over everything.
inline constexpr const char* kHudScene = R"({"objects": [
  {"id": "hud", "components": [{"type": "Canvas"}], "children": [
    {"id": "stick", "position": [250, 250, 0], "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "size": [300, 300]},
      {"type": "Image", "color": [1, 1, 1, 0.4]},
      {"type": "Joystick", "handle": "knob", "radius": 100, "deadZone": 0.1}],
     "children": [{"id": "knob", "components": [{"type": "RectTransform", "size": [120, 120]},
                                                {"type": "Image"}]}]},
    {"id": "jump", "position": [-250, 250, 0], "components": [
      {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "size": [200, 200]},
      {"type": "Image", "color": [1, 1, 1, 1]},
      {"type": "TouchButton", "buttonName": "Jump"}]}]},
  {"id": "overlay", "active": false, "components": [{"type": "Canvas", "sortOrder": 5}], "children": [
    {"id": "panel", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
      {"type": "Image", "color": [0, 0, 0, 0.6]}]}]}]})";

inline InputEvent PointerEvent(InputEvent::Kind kind, int id, float x, float y) {
  InputEvent e;
  e.kind = kind;
  e.pointerId = id;
  e.x = x;
  e.y = y;
  return e;
}
inline InputEvent Press(int id, float x, float y) { return PointerEvent(InputEvent::Kind::PointerDown, id, x, y); }
inline InputEvent Move(int id, float x, float y) { return PointerEvent(InputEvent::Kind::PointerMove, id, x, y); }
inline InputEvent Lift(int id, float x, float y) { return PointerEvent(InputEvent::Kind::PointerUp, id, x, y); }
inline InputEvent KeyEvent(bool down, int key) {
  InputEvent e;
  e.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
  e.key = key;
  return e;
}

class TouchHud : public ::testing::Test {
 protected:
  struct Registration {
    Registration() {
      RegisterUiTypes(TypeRegistry::Global());
      RegisterKitTypes(TypeRegistry::Global());
    }
  };
  Registration registration_;
  testing_support::TestWorld tw;
  Joystick* stick = nullptr;
  TouchButton* jump = nullptr;

  void SetUp() override {
    Screen::SetSize(1920, 1080);
    Input::Reset();
    TouchControls::Reset();
    tw.world().AddFrameHook([](double) { TouchControls::BeginFrame(); });
    tw.Load(kHudScene);
    stick = tw.Find("stick")->GetComponent<Joystick>();
    jump = tw.Find("jump")->GetComponent<TouchButton>();
  }
  void TearDown() override {
    Input::Reset();
    TouchControls::Reset();
    Screen::SetSize(1920, 1080);
  }

  // One frame of the app: the window's events, then the world's frame.
  void Frame(const std::vector<InputEvent>& events = {}) {
    Input::BeginFrame();
    for (const InputEvent& e : events) Input::OnEvent(e);
    tw.Frames(1);
  }
  Vec2 Knob() {
    const Vec3 p = tw.Find("knob")->transform().LocalPosition();
    return Vec2{p.x, p.y};
  }
};

}  // namespace platform::testing_kits
