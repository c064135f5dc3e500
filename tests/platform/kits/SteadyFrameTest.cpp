// Play with the touch controls allocates nothing from frame to frame: dragging the stick, holding and
// tapping buttons, keys and the script.
#include <atomic>
#include <cstdlib>
#include <new>

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "TouchTestScene.h"


namespace platform::testing_kits {
namespace {

// The window's part and the frame hook's part of one frame, without the rest of the world's frame.
void InputFrame(int frame) {
  Input::BeginFrame();
  const float wobble = static_cast<float>(frame % 40);
  Input::OnEvent(Move(1, 250 + wobble, 250 - wobble));
  Input::OnEvent(Move(2, 1670 - wobble, 250));
  if (frame % 10 == 0) {  // a quick tap of a third finger on the held button
    Input::OnEvent(Press(3, 1660, 240));
    Input::OnEvent(Lift(3, 1660, 240));
  }
  if (frame % 15 == 0) TouchControls::ScriptButton("Fire", TouchControls::Press::Tap);
  TouchControls::SetScriptStick(Vec2{0.0f, frame % 2 == 0 ? 1.0f : 0.0f});
  TouchControls::BeginFrame();
}

TEST_F(TouchHud, SteadyPlayAllocatesNothing) {
  Input::BeginFrame();
  Input::OnEvent(Press(1, 250, 250));
  Input::OnEvent(Press(2, 1670, 250));
  Input::OnEvent(KeyEvent(true, SDLK_LSHIFT));
  TouchControls::BeginFrame();
  for (int i = 0; i < 60; ++i) InputFrame(i);  // every path once before counting

  const testing_support::AllocationScope allocations;
  int reads = 0;
  for (int i = 0; i < 600; ++i) {
    InputFrame(i);
    reads += TouchControls::Button("Jump") + TouchControls::ButtonDown("Fire") + TouchControls::Button("Sprint");
    reads += TouchControls::Stick().x > 0.0f;
  }
  EXPECT_EQ(allocations.Count(), 0u);
  EXPECT_GT(reads, 0);
  EXPECT_TRUE(stick->IsDragged());
  EXPECT_TRUE(jump->IsPressed());
}

}  // namespace
}  // namespace platform::testing_kits
