// A real window hands the platform's events to the runtime as they arrive: focus lost and regained,
// Escape on the main menu, and a key that reaches the input state.
#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/navigation/MenuController.h"
#include "game/runtime/GameRuntime.h"
#include "platform/input/Input.h"
#include "platform/render/Window.h"

namespace {

TEST(WindowEvents, TheWindowHandsTheAppsTripsAwayAndItsKeysToTheRuntime) {
  // The final 0 keeps a driver already chosen in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string error;
  auto window = platform::Window::Create("window events", 320, 180, &error);
  if (!window) GTEST_SKIP() << "no OpenGL context here: " << error;
  game::RuntimeOptions o;
  o.memoryStore = true;
  o.headless = true;
  o.ads = "manual";
  o.audio = game::RuntimeOptions::Audio::Silent;
  game::GameRuntime runtime(o);
  std::vector<std::string> errors;
  ASSERT_TRUE(runtime.Start(errors));
  // The observer holds the runtime by reference, so the window must not be polled once the runtime
  // is gone.
  window->SetEventObserver([&runtime](const SDL_Event& e) { runtime.HandleEvent(e); });
  std::vector<platform::InputEvent> polled;
  // Clears the queue first, so the checks below see only events the test sends.
  window->PollEvents(polled);  // whatever the driver sent on opening
  runtime.world().LoadScene(1);
  for (int i = 0; i < 3; ++i) runtime.Frame(1.0 / 60);
  ASSERT_TRUE(runtime.ShouldDraw());

  // SDL copies the pushed event, and polling at once passes it to the observer, so its effect can
  // be checked as soon as deliver returns.
  auto deliver = [&](SDL_Event e) {
    SDL_PushEvent(&e);
    window->PollEvents(polled);
  };
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  deliver(focus);
  EXPECT_FALSE(runtime.ShouldDraw());
  EXPECT_TRUE(runtime.audio().IsPaused());
  focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  deliver(focus);
  EXPECT_TRUE(runtime.ShouldDraw());
  EXPECT_FALSE(runtime.audio().IsPaused());

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  deliver(key);
  auto* menu = runtime.world().FindObjectOfType<game::MenuController>();
  ASSERT_NE(menu, nullptr);
  // No frame runs between the key and this check: Escape has to open the panel while the event is
  // being handled.
  EXPECT_TRUE(menu->exitPanel->ActiveInHierarchy());
  key.key.keysym.sym = SDLK_w;
  deliver(key);
  // W, unlike Escape, is looked up in the input state after a frame has run.
  runtime.Frame(1.0 / 60);
  EXPECT_TRUE(platform::Input::GetKey(SDLK_w));
}

}  // namespace
