// Army Training in a web browser (WebAssembly, WebGL 2): the page (web/page.js) hands over the
// command line it made from the address's query, mounts the browser's lasting storage on the data
// folder and holds the tab's claim on it; this file plays the game one frame per animation frame.
#include <emscripten.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/AdOverlay.h"
#include "app/Autoplayer.h"
#include "app/ControlReport.h"
#include "app/GameOptions.h"
#include "app/GameSession.h"
#include "platform/app/Application.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/presentation/SceneRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/store/SqliteProgressStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiHitTest.h"

// web/library.js: brings in the parts of emscripten's library that SDL's audio needs.
extern "C" void army_web_link_helpers();

namespace {

// The page's side (web/page.js): storage, the tab's claim on it, and messages shown over the game.
EM_JS(void, PageMountData, (const char* dir), { Module.armyMountData(UTF8ToString(dir)); });
EM_JS(int, PageDataState, (), { return Module.armyDataState | 0; });
EM_JS(int, PageStoreWritable, (), { return Module.armyStoreWritable ? 1 : 0; });
EM_JS(void, PageSyncStore, (), { Module.armySyncStore(); });
EM_JS(void, PageMessage, (const char* text), { Module.armyShowMessage(UTF8ToString(text)); });

void SyncStoreToBrowser() { PageSyncStore(); }

class WebGame {
 public:
  explicit WebGame(app::GameOptions options) : options_(std::move(options)) {}

  /// One animation frame: waits for the stored data, then starts, then plays.
  void Step() {
    if (!started_) {
      const int state = PageDataState();
      if (state == 0) return;  // the browser is still reading the stored files
      if (state < 0)
        platform::Log::Warning("The browser's storage cannot be read; progress made now is kept for this visit only");
      if (!Start()) {
        emscripten_cancel_main_loop();
        return;
      }
      started_ = true;
      last_ = std::chrono::steady_clock::now();
    }
    if (Play()) return;
    emscripten_cancel_main_loop();
    PageMessage("The game has ended. Reload the page to play again.");
  }

 private:
  bool Start() {
    if (PageStoreWritable()) {
      platform::SqliteProgressStore::SetCommittedWriteHook(&SyncStoreToBrowser);
    } else {
      platform::Log::Warning("The game is open in another tab: this tab plays with the progress found at start, "
                             "and what it changes is not kept");
      PageMessage("The game is open in another tab: progress made here is not kept.");
    }
    std::string error;
    window_ = platform::Window::Create("Army Training", 1280, 720, &error);
    if (!window_) return Fail("cannot start WebGL 2: " + error);
    renderer_ = platform::Renderer::Create(options_.contentDir, &error);
    if (!renderer_) return Fail("cannot start the renderer: " + error);
    app::GameOptions sessionOptions = options_;
    sessionOptions.screenWidth = window_->Width();
    sessionOptions.screenHeight = window_->Height();
    session_ = std::make_unique<app::GameSession>(sessionOptions);
    std::vector<std::string> errors;
    if (!session_->Start(errors)) {
      std::string all;
      for (const auto& e : errors) all += "content does not load: " + e + "\n";
      return Fail(all);
    }
    sceneRenderer_ = std::make_unique<platform::SceneRenderer>(*renderer_);
    ads_ = std::make_unique<app::AdOverlay>(session_->primaryAds(), session_->fallbackAds());
    if (options_.autoplay) {
      autoplayer_ = std::make_unique<app::Autoplayer>(*session_, 1, options_.autoplayLevel == "all" ? 0 : std::stoi(options_.autoplayLevel));
      autoplayer_->Attach();
    }
    return true;
  }

  bool Fail(const std::string& why) {
    std::cerr << "army-training: " << why << "\n";
    PageMessage(("The game cannot start: " + why).c_str());
    return false;
  }

  // Returns false once the game has quit.
  bool Play() {
    events_.clear();
    window_->PollEvents(events_);
    platform::Input::BeginFrame();
    for (const auto& e : events_) platform::Input::OnEvent(e);
    const int w = window_->Width();
    const int h = window_->Height();
    for (const auto& e : events_) {
      if (e.kind != platform::InputEvent::Kind::PointerUp || autoplayer_) continue;
      if (ads_->HandleTap(e.x, e.y, w, h)) continue;
      if (auto* b = platform::ButtonUnderPointer(session_->world(), e.x, e.y, static_cast<float>(w), static_cast<float>(h)))
        b->Click();
    }
    platform::Screen::SetSize(w, h);
    const auto now = std::chrono::steady_clock::now();
    if (autoplayer_) {
      // The autoplayer plays on the virtual clock, as many frames as fit in a share of the frame
      // time, so that a slow (software) renderer does not slow the game it plays.
      const double dt = 1.0 / options_.fps;
      while (!autoplayer_->Done() && !session_->QuitRequested()) {
        session_->Frame(dt);
        if (std::chrono::steady_clock::now() - now > std::chrono::milliseconds(25)) break;
      }
      if (autoplayer_->Done() && !autoplayDone_) {
        autoplayDone_ = true;
        platform::Log::Info("autoplay finished with exit status " + std::to_string(autoplayer_->ExitStatus()));
      }
    } else {
      // Real time, with a stall (a hidden tab, a debugger) counted as one short frame.
      const double dt = std::min(std::chrono::duration<double>(now - last_).count(), 0.25);
      session_->Frame(dt);
    }
    last_ = now;
    if (options_.reportControls) controls_.Update(session_->world(), w, h);

    renderer_->BeginFrame(w, h, platform::SceneRenderer::ClearColor());
    sceneRenderer_->Draw(session_->world(), w, h);
    ads_->Draw(*renderer_, w, h);
    renderer_->EndFrame();
    window_->Swap();
    return !session_->QuitRequested();
  }

  app::GameOptions options_;
  bool started_ = false;
  bool autoplayDone_ = false;
  std::chrono::steady_clock::time_point last_;
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<platform::Renderer> renderer_;
  std::unique_ptr<app::GameSession> session_;
  std::unique_ptr<platform::SceneRenderer> sceneRenderer_;
  std::unique_ptr<app::AdOverlay> ads_;
  std::unique_ptr<app::Autoplayer> autoplayer_;
  std::vector<platform::InputEvent> events_;
  app::ControlReport controls_;
};

void StepGame(void* game) { static_cast<WebGame*>(game)->Step(); }

}  // namespace

int main(int argc, char** argv) {
  army_web_link_helpers();
  app::GameOptions options;
  if (auto status = app::ParseOptions(argc, argv, options)) {
    if (*status != 0) PageMessage("The address asks for options the game does not take: see the console.");
    return *status;
  }
  if (options.headless || !options.script.empty() || !options.screenshot.empty()) {
    std::cerr << "army-training: the browser build plays in the page; --headless, --script and --screenshot are "
                 "for the desktop build\n";
    PageMessage("Headless runs, scripts and screenshots are for the desktop build.");
    return 2;
  }
  if (options.autoplay && options.autoplayMode != 1) {
    std::cerr << "army-training: in the browser the autoplayer plays the course (mode 1) only\n";
    PageMessage("In the browser the autoplayer plays the course (mode 1) only.");
    return 2;
  }
  if (options.contentDir.empty()) options.contentDir = "/content";
  if (options.dataDir.empty()) options.dataDir = app::DefaultDataDir();
  platform::Log::UseStdout();
  PageMountData(options.dataDir.c_str());
  // The game lives for the page's life; the main loop never returns here.
  static WebGame* game = new WebGame(options);
  emscripten_set_main_loop_arg(&StepGame, game, 0, 1);
  return 0;
}
