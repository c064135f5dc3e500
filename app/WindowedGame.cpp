#include "app/WindowedGame.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

#include <SDL.h>

#include "app/AdOverlay.h"
#include "game/runtime/DataFolder.h"
#include "app/AutoplayRun.h"
#include "game/runtime/GameRuntime.h"
#include "platform/app/Application.h"
#include "platform/core/ContentFiles.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/presentation/Effects.h"
#include "platform/presentation/SceneRenderer.h"
#include "game/progress/GameSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiHitTest.h"

namespace app {

GraphicsQualityChooser::GraphicsQualityChooser(bool fixedClock) : fixedClock_(fixedClock) {}

void GraphicsQualityChooser::Frame(platform::Renderer& renderer) {
  const auto now = std::chrono::steady_clock::now();
  // The stored choice is read again now and then, so a change in the settings panel takes effect.
  if (frames_ % 30 == 0) {
    stored_ = game::GameSettings::GraphicsQuality();
  }
  ++frames_;
  platform::GraphicsQuality wanted = platform::GraphicsQuality::High;
  if (stored_ == game::GameSettings::kQualityLow) wanted = platform::GraphicsQuality::Low;
  else if (stored_ == game::GameSettings::kQualityAutomatic && !fixedClock_) {
    // Automatic: high unless the first frames of play come slower than 30 a second on it; then low
    // for the rest of the run.
    if (frames_ > kSkipFrames && frames_ <= kSkipFrames + kMeasuredFrames && measured_ >= 0.0) {
      measured_ += std::chrono::duration<double>(now - last_).count();
      if (frames_ == kSkipFrames + kMeasuredFrames) {
        automaticLow_ = measured_ / kMeasuredFrames > 1.0 / 30.0;
        platform::Log::Info(std::string("graphics quality chosen from the first frames: ") + (automaticLow_ ? "low" : "high"));
      }
    }
    if (automaticLow_) wanted = platform::GraphicsQuality::Low;
  }
  last_ = now;
  if (renderer.Quality() != wanted) renderer.SetQuality(wanted);
}

int RunWindowed(const GameOptions& options) {
#if defined(__linux__) && !defined(__ANDROID__)
  // Without a display, screenshots still work through the offscreen (EGL) video driver; a game to
  // play needs a display, and running it invisibly would help nobody.
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr &&
      std::getenv("SDL_VIDEODRIVER") == nullptr) {
    if (options.screenshot.empty()) {
      std::cerr << "army-training: there is no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset)\n"
                   "(run with --headless to play without one, or --screenshot FILE to draw offscreen)\n";
      return 2;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
  }
#endif

  const std::string dataDir = options.dataDir.empty() ? game::DefaultDataDir() : options.dataDir;
  platform::Log::SetRecording(false);  // a long session must not keep every line in memory
  platform::Log::UseFile(std::filesystem::path(dataDir) / "army-training.log");
  platform::Log::UseConsole();
  game::GameRuntime::SetPlatformHints();

  std::string error;
  const int startW = options.screenGiven ? options.screenWidth : 1280;
  const int startH = options.screenGiven ? options.screenHeight : 720;
  auto window = platform::Window::Create("Army Training", startW, startH, &error);
  if (!window) {
    std::cerr << "army-training: cannot open a window: " << error << "\n(run with --headless to play without one)\n";
    return 2;
  }
  const std::string contentDir = platform::ContentFiles::FindRoot(options.contentDir, ARMY_CONTENT_DIR);
  auto renderer = platform::Renderer::Create(contentDir, &error);
  if (!renderer) {
    std::cerr << "army-training: cannot start the renderer: " << error << "\n";
    return 2;
  }
  game::RuntimeOptions runtimeOptions = ToRuntimeOptions(options);
  runtimeOptions.contentDir = contentDir;
  runtimeOptions.screenWidth = window->Width();
  runtimeOptions.screenHeight = window->Height();
  game::GameRuntime session(runtimeOptions);
  std::vector<std::string> errors;
  if (!session.Start(errors)) {
    for (const auto& e : errors) std::cerr << "army-training: content does not load: " << e << "\n";
    return 2;
  }
  window->SetEventObserver([&session](const SDL_Event& e) { session.HandleEvent(e); });
  platform::SceneRenderer sceneRenderer(*renderer);
  AdOverlay ads(session.primaryAds(), session.fallbackAds());
  platform::Effects::Install(&renderer->Particles());
  struct EffectsOff {
    ~EffectsOff() { platform::Effects::Install(nullptr); }
  } effectsOff;
  GraphicsQualityChooser quality(!options.screenshot.empty());

  auto draw = [&]() {
    quality.Frame(*renderer);
    renderer->BeginFrame(window->Width(), window->Height(), platform::SceneRenderer::ClearColor());
    sceneRenderer.Draw(session.world(), window->Width(), window->Height());
    ads.Draw(*renderer, window->Width(), window->Height());
    renderer->EndFrame();
  };
  std::vector<platform::InputEvent> events;
  platform::ButtonTaps taps;

  if (options.autoplay) {
    // The autoplayer drives the frames on the virtual clock; each one is drawn and shown at the pace
    // of real time so that a person can watch. Closing the window ends the run.
    // With --screenshot it takes the picture after --at seconds of the bot's play and stops.
    auto shown = std::chrono::steady_clock::now();
    double playedByBot = 0.0;
    int shotStatus = -1;
    session.SetPresenter([&]() {
      events.clear();
      window->PollEvents(events);
      for (const auto& e : events)
        if (e.kind == platform::InputEvent::Kind::Quit) platform::Application::Quit();
      platform::Screen::SetSize(window->Width(), window->Height());
      if (!options.screenshot.empty()) {
        draw();
        playedByBot += 1.0 / options.fps;
        if (shotStatus < 0 && playedByBot + 1e-9 >= options.screenshotAt) {
          const bool ok = renderer->SavePng(options.screenshot, window->Width(), window->Height());
          if (!ok) std::cerr << "army-training: cannot write " << options.screenshot << ": " << renderer->LastError() << "\n";
          shotStatus = ok ? 0 : 1;
          platform::Application::Quit();
        }
        return;
      }
      if (session.ShouldDraw()) {
        draw();
        window->Swap();
      }
      std::this_thread::sleep_until(shown + std::chrono::duration<double>(1.0 / options.fps));
      shown = std::chrono::steady_clock::now();
    });
    const int status = RunAutoplay(session, options);
    return shotStatus >= 0 ? shotStatus : status;
  }

  // A screenshot run plays on the virtual clock so that the picture is the same every time.
  const bool screenshot = !options.screenshot.empty();
  const double fixedStep = 1.0 / options.fps;
  double played = 0.0;
  auto last = std::chrono::steady_clock::now();
  while (!session.QuitRequested()) {
    events.clear();
    window->PollEvents(events);  // keys and the app's trips away reach the session as they arrive
    platform::Input::BeginFrame();
    for (const auto& e : events) {
      if (e.kind != platform::InputEvent::Kind::KeyDown && e.kind != platform::InputEvent::Kind::KeyUp)
        platform::Input::OnEvent(e);
    }
    bool quit = false;
    for (const auto& e : events) {
      if (e.kind == platform::InputEvent::Kind::Quit) quit = true;
      const float w = static_cast<float>(window->Width()), h = static_cast<float>(window->Height());
      if (e.kind == platform::InputEvent::Kind::PointerDown) {
        if (ads.FullscreenShowing()) taps.Clear();
        else taps.PointerDown(session.world(), e.pointerId, e.x, e.y, w, h);
      }
      if (e.kind == platform::InputEvent::Kind::PointerUp) {
        if (ads.HandleTap(e.x, e.y, window->Width(), window->Height())) {
          taps.Clear();
          continue;
        }
        // Only a press and release on the same button taps it: an aiming drag that ends over PAUSE does not.
        if (auto* b = taps.PointerUp(session.world(), e.pointerId, e.x, e.y, w, h)) b->Click();
      }
    }
    if (quit) break;
    platform::Screen::SetSize(window->Width(), window->Height());
    const auto now = std::chrono::steady_clock::now();
    const double dt = screenshot ? fixedStep : std::chrono::duration<double>(now - last).count();
    last = now;
    session.Frame(dt);
    played += dt;

    if (!screenshot && !session.ShouldDraw()) {
      // Away in the background: nothing is drawn, and the loop idles instead of spinning.
      std::this_thread::sleep_for(std::chrono::duration<double>(fixedStep));
      continue;
    }
    draw();
    if (screenshot && played + 1e-9 >= options.screenshotAt) {
      const bool ok = renderer->SavePng(options.screenshot, window->Width(), window->Height());
      if (!ok) std::cerr << "army-training: cannot write " << options.screenshot << ": " << renderer->LastError() << "\n";
      return ok ? 0 : 1;
    }
    window->Swap();
  }
  return 0;
}

}  // namespace app
