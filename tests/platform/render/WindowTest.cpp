/*
 * Pushes hand-made SDL events onto SDL's queue and checks the input events that a real window
 * turns them into. The fixture creates the window, then empties the queue, so that Deliver returns
 * only what its own event caused. Two further tests cover resizing and the failure to create a
 * window where OpenGL is missing.
 */
#include "platform/render/Window.h"

#include <SDL2/SDL.h>

#include "RenderTestSupport.h"

namespace platform {
namespace {

using Kind = InputEvent::Kind;

class WindowTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 240;

  void SetUp() override {
    test::UseOffscreenVideoUnlessSet();
    std::string error;
    window = Window::Create("window test", kWidth, kHeight, &error);
    // Skipping returns from SetUp at once, so Drain and the test body never run with a null
    // window.
    if (!window) GTEST_SKIP() << "no OpenGL context here: " << error;
    // Creating a window can queue events of its own, which would upset the exact counts checked
    // after the first Deliver.
    Drain();
  }

  void Drain() {
    std::vector<InputEvent> ignored;
    window->PollEvents(ignored);
  }

  // SDL copies the pushed event into its queue and the poll right after translates it, so an empty
  // result means the window dropped it.
  std::vector<InputEvent> Deliver(SDL_Event e) {
    SDL_PushEvent(&e);
    std::vector<InputEvent> out;
    window->PollEvents(out);
    return out;
  }

  static SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
  }

  // SDL gives finger positions as fractions of the window with y growing downwards, while mouse
  // positions are in pixels.
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }

  static SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
  }

  std::unique_ptr<Window> window;
};

TEST_F(WindowTest, ReportsTheDrawableSize) {
  EXPECT_EQ(window->Width(), kWidth);
  EXPECT_EQ(window->Height(), kHeight);
}

TEST_F(WindowTest, MouseBecomesPointerZeroCountedFromTheBottomLeft) {
  auto down = Deliver(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20));
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0].kind, Kind::PointerDown);
  EXPECT_EQ(down[0].pointerId, 0);
  // A mouse pixel is reported at its centre with y turned over: pixel (10, 20) in a window 240
  // high gives x = 10.5, y = 219.5.
  EXPECT_FLOAT_EQ(down[0].x, 10.5f);
  EXPECT_FLOAT_EQ(down[0].y, kHeight - 20.5f);

  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 0;
  move.motion.y = kHeight - 1;
  auto moved = Deliver(move);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].kind, Kind::PointerMove);
  EXPECT_FLOAT_EQ(moved[0].y, 0.5f) << "the bottom row";

  auto up = Deliver(MouseButton(SDL_MOUSEBUTTONUP, 10, 20));
  ASSERT_EQ(up.size(), 1u);
  EXPECT_EQ(up[0].kind, Kind::PointerUp);
}

TEST_F(WindowTest, MouseCopiesOfTouchesAndOtherButtonsAreDropped) {
  // SDL can report a touch a second time as a mouse event; passing it on would turn one tap into
  // two pointers.
  EXPECT_TRUE(Deliver(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID)).empty());
  EXPECT_TRUE(Deliver(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, 0, SDL_BUTTON_RIGHT)).empty());
}

TEST_F(WindowTest, EachFingerKeepsItsOwnPointerIdFromOneUp) {
  auto a = Deliver(Finger(SDL_FINGERDOWN, 900, 0.25f, 0.75f));
  auto b = Deliver(Finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f));  // SDL finger ids may be 0
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(a[0].kind, Kind::PointerDown);
  EXPECT_GE(a[0].pointerId, 1);
  EXPECT_GE(b[0].pointerId, 1);
  EXPECT_NE(a[0].pointerId, b[0].pointerId);
  // Fractions are scaled without the mouse's half-pixel shift: (0.25, 0.75) becomes x = 80 and y =
  // (1 - 0.75) * 240 = 60.
  EXPECT_FLOAT_EQ(a[0].x, 0.25f * kWidth);
  EXPECT_FLOAT_EQ(a[0].y, 0.25f * kHeight);

  auto moved = Deliver(Finger(SDL_FINGERMOTION, 900, 0.3f, 0.7f));
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].kind, Kind::PointerMove);
  EXPECT_EQ(moved[0].pointerId, a[0].pointerId);

  auto up = Deliver(Finger(SDL_FINGERUP, 900, 0.3f, 0.7f));
  ASSERT_EQ(up.size(), 1u);
  EXPECT_EQ(up[0].kind, Kind::PointerUp);
  EXPECT_EQ(up[0].pointerId, a[0].pointerId);

  EXPECT_TRUE(Deliver(Finger(SDL_FINGERMOTION, 900, 0.3f, 0.7f)).empty()) << "a lifted finger is forgotten";
  // Finger 0 is still down and keeps its id, so the new finger can match the first one only if
  // lifting released that id.
  auto again = Deliver(Finger(SDL_FINGERDOWN, 901, 0.1f, 0.1f));
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].pointerId, a[0].pointerId) << "freed ids are reused, so ids stay small";
}

TEST_F(WindowTest, KeysWithoutRepeatsAndQuit) {
  auto down = Deliver(Key(SDL_KEYDOWN, SDLK_SPACE));
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0].kind, Kind::KeyDown);
  EXPECT_EQ(down[0].key, SDLK_SPACE);
  EXPECT_TRUE(Deliver(Key(SDL_KEYDOWN, SDLK_SPACE, 1)).empty());
  auto up = Deliver(Key(SDL_KEYUP, SDLK_SPACE));
  ASSERT_EQ(up.size(), 1u);
  EXPECT_EQ(up[0].kind, Kind::KeyUp);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  auto q = Deliver(quit);
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0].kind, Kind::Quit);
}

TEST_F(WindowTest, PollEventsAppends) {
  // Starts with three default events, so a poll that cleared the vector first would not end with
  // four.
  std::vector<InputEvent> out(3);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  window->PollEvents(out);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out.back().kind, Kind::Quit);
}

TEST_F(WindowTest, ResizeShowsInTheSizeAndAsAnEvent) {
  window->SetSize(200, 150);
  std::vector<InputEvent> events;
  // A resize may take effect late, so this polls for about 100 ms at most and keeps the events met
  // on the way.
  for (int i = 0; i < 20 && window->Width() != 200; ++i) {
    window->PollEvents(events);
    SDL_Delay(5);
  }
  // Picks up a resize event still queued when the loop stops, or when the size changed at once and
  // the loop never ran.
  window->PollEvents(events);
  if (window->Width() != 200) GTEST_SKIP() << "this video driver does not resize windows";
  EXPECT_EQ(window->Height(), 150);
  bool sawResize = false;
  for (const InputEvent& e : events) {
    if (e.kind == Kind::Resized && e.x == 200.0f && e.y == 150.0f) sawResize = true;
  }
  EXPECT_TRUE(sawResize);
}

TEST(WindowCreate, FailsWithAMessageWhereThereIsNoOpenGl) {
  const char* old = getenv("SDL_VIDEODRIVER");
  // The string from getenv may not outlive the setenv below, so it is copied; afterwards old only
  // tells whether the variable was set.
  const std::string saved = old ? old : "";
  setenv("SDL_VIDEODRIVER", "dummy", 1);  // SDL's dummy driver has no GL
  std::string error;
  auto window = Window::Create("no gl", 64, 64, &error);
  // Restored before the checks, so later tests in this process get their video driver back
  // whatever the outcome.
  if (old) setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_VIDEODRIVER");
  EXPECT_EQ(window, nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace platform
