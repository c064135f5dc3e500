#include "app/WindowedGame.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

#include <SDL.h>

#include "app/AutoplayRun.h"
#include "game/runtime/DataFolder.h"
#include "platform/app/Application.h"
#include "platform/core/ContentFiles.h"
#include "platform/core/Screen.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiHitTest.h"

namespace app {

WindowedGame::WindowedGame(GameOptions options) : options_(std::move(options)) {}

bool WindowedGame::Start() {
  std::string error;
  const int startW = options_.screenGiven ? options_.screenWidth : 1280;
  const int startH = options_.screenGiven ? options_.screenHeight : 720;
  window_ = platform::Window::Create("Army Training", startW, startH, &error);
  if (!window_) {
    std::cerr << "army-training: cannot open a window: " << error << "\n(run with --headless to play without one)\n";
    return false;
  }
  const std::string contentDir = platform::ContentFiles::FindRoot(options_.contentDir, ARMY_CONTENT_DIR);
  renderer_ = platform::Renderer::Create(contentDir, &error);
  if (!renderer_) {
    std::cerr << "army-training: cannot start the renderer: " << error << "\n";
    return false;
  }
  game::RuntimeOptions runtimeOptions = ToRuntimeOptions(options_);
  runtimeOptions.contentDir = contentDir;
  runtimeOptions.screenWidth = window_->Width();
  runtimeOptions.screenHeight = window_->Height();
  runtime_ = std::make_unique<game::GameRuntime>(runtimeOptions);
  std::vector<std::string> errors;
  if (!runtime_->Start(errors)) {
    for (const auto& e : errors) std::cerr << "army-training: content does not load: " << e << "\n";
    return false;
  }
  window_->SetEventObserver([this](const SDL_Event& e) { runtime_->HandleEvent(e); });
  sceneRenderer_ = std::make_unique<platform::SceneRenderer>(*renderer_);
  ads_ = std::make_unique<AdOverlay>(runtime_->primaryAds(), runtime_->fallbackAds());
  return true;
}

bool WindowedGame::HandleEvents(bool playerInput) {
  events_.clear();
  window_->PollEvents(events_);  // keys and the app's trips away reach the runtime as they arrive
  bool open = true;
  if (playerInput) platform::Input::BeginFrame();
  for (const auto& e : events_) {
    if (e.kind == platform::InputEvent::Kind::Quit) open = false;
    if (!playerInput) continue;
    if (e.kind != platform::InputEvent::Kind::KeyDown && e.kind != platform::InputEvent::Kind::KeyUp)
      platform::Input::OnEvent(e);
  }
  if (playerInput) {
    const int w = window_->Width();
    const int h = window_->Height();
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    for (const auto& e : events_) {
      if (e.kind == platform::InputEvent::Kind::PointerDown) {
        if (ads_->FullscreenShowing()) taps_.Clear();
        else taps_.PointerDown(runtime_->world(), e.pointerId, e.x, e.y, fw, fh);
      }
      if (e.kind == platform::InputEvent::Kind::PointerUp) {
        if (ads_->HandleTap(e.x, e.y, w, h)) {
          taps_.Clear();
          continue;
        }
        // Only a press and release on the same button taps it: an aiming drag that ends over PAUSE does not.
        if (auto* b = taps_.PointerUp(runtime_->world(), e.pointerId, e.x, e.y, fw, fh)) b->Click();
      }
    }
  }
  platform::Screen::SetSize(window_->Width(), window_->Height());
  return open;
}

void WindowedGame::Draw() {
  const int w = window_->Width();
  const int h = window_->Height();
  renderer_->BeginFrame(w, h, platform::SceneRenderer::ClearColor());
  sceneRenderer_->Draw(runtime_->world(), w, h);
  ads_->Draw(*renderer_, w, h);
  renderer_->EndFrame();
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

  WindowedGame game(options);
  if (!game.Start()) return 2;

  if (options.autoplay) {
    // The autoplayer drives the frames on the virtual clock; each one is drawn and shown at the pace
    // of real time so that a person can watch. Closing the window ends the run.
    // With --screenshot it takes the picture after --at seconds of the bot's play and stops.
    auto shown = std::chrono::steady_clock::now();
    double playedByBot = 0.0;
    int shotStatus = -1;
    game.runtime().SetPresenter([&]() {
      if (!game.HandleEvents(false)) platform::Application::Quit();
      if (!options.screenshot.empty()) {
        game.Draw();
        playedByBot += 1.0 / options.fps;
        if (shotStatus < 0 && playedByBot + 1e-9 >= options.screenshotAt) {
          const bool ok = game.renderer().SavePng(options.screenshot, game.Width(), game.Height());
          if (!ok) std::cerr << "army-training: cannot write " << options.screenshot << ": " << game.renderer().LastError() << "\n";
          shotStatus = ok ? 0 : 1;
          platform::Application::Quit();
        }
        return;
      }
      if (game.runtime().ShouldDraw()) {
        game.Draw();
        game.Show();
      }
      std::this_thread::sleep_until(shown + std::chrono::duration<double>(1.0 / options.fps));
      shown = std::chrono::steady_clock::now();
    });
    const int status = RunAutoplay(game.runtime(), options);
    return shotStatus >= 0 ? shotStatus : status;
  }

  // A screenshot run plays on the virtual clock so that the picture is the same every time.
  const bool screenshot = !options.screenshot.empty();
  const double fixedStep = 1.0 / options.fps;
  double played = 0.0;
  auto last = std::chrono::steady_clock::now();
  while (!game.runtime().QuitRequested()) {
    if (!game.HandleEvents()) break;
    const auto now = std::chrono::steady_clock::now();
    const double dt = screenshot ? fixedStep : std::chrono::duration<double>(now - last).count();
    last = now;
    game.Frame(dt);
    played += dt;

    if (!screenshot && !game.runtime().ShouldDraw()) {
      // Away in the background: nothing is drawn, and the loop idles instead of spinning.
      std::this_thread::sleep_for(std::chrono::duration<double>(fixedStep));
      continue;
    }
    game.Draw();
    if (screenshot && played + 1e-9 >= options.screenshotAt) {
      const bool ok = game.renderer().SavePng(options.screenshot, game.Width(), game.Height());
      if (!ok) std::cerr << "army-training: cannot write " << options.screenshot << ": " << game.renderer().LastError() << "\n";
      return ok ? 0 : 1;
    }
    game.Show();
  }
  return 0;
}

}  // namespace app
