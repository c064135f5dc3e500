// Army Training in a web browser (WebAssembly, WebGL 2): the page (web/page.js) hands over the
// command line it made from the address's query, mounts the browser's lasting storage on the data
// folder and holds the tab's claim on it; this file plays the game one frame per animation frame.
#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/Autoplayer.h"
#include "app/ControlReport.h"
#include "app/GameOptions.h"
#include "app/WindowedGame.h"
#include "game/runtime/DataFolder.h"
#include "game/runtime/GameRuntime.h"
#include "platform/log/Log.h"
#include "platform/store/SqliteProgressStore.h"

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
  explicit WebGame(app::GameOptions options) : options_(std::move(options)), game_(options_) {}

  /// One animation frame: waits for the stored data, then starts, then plays.
  void Step() {
    if (!started_) {
      const int state = PageDataState();
      if (state == 0) return;  // the browser is still reading the stored files
      if (state < 0)
        platform::Log::Warning("The browser's storage cannot be read; progress made now is kept for this visit only");
      if (!Start()) {
        emscripten_cancel_main_loop();
        PageMessage("The game cannot start: see the console.");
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
    if (!game_.Start()) return false;
    if (options_.autoplay) {
      autoplayer_ = std::make_unique<app::Autoplayer>(game_.runtime(), 1,
                                                      options_.autoplayLevel == "all" ? 0 : std::stoi(options_.autoplayLevel));
      autoplayer_->Attach();
    }
    return true;
  }

  // Returns false once the game has quit.
  bool Play() {
    if (!game_.HandleEvents(autoplayer_ == nullptr)) return false;
    const auto now = std::chrono::steady_clock::now();
    if (autoplayer_) {
      // The autoplayer plays on the virtual clock, as many frames as fit in a share of the frame
      // time, so that a slow (software) renderer does not slow the game it plays.
      const double dt = 1.0 / options_.fps;
      while (!autoplayer_->Done() && !game_.runtime().QuitRequested()) {
        game_.Frame(dt);
        if (std::chrono::steady_clock::now() - now > std::chrono::milliseconds(25)) break;
      }
      if (autoplayer_->Done() && !autoplayDone_) {
        autoplayDone_ = true;
        platform::Log::Info("autoplay finished with exit status " + std::to_string(autoplayer_->ExitStatus()));
      }
    } else {
      // Real time, with a stall (a hidden tab, a debugger) counted as one short frame.
      game_.Frame(std::min(std::chrono::duration<double>(now - last_).count(), 0.25));
    }
    last_ = now;
    if (options_.reportControls) controls_.Update(game_.runtime().world(), game_.Width(), game_.Height());
    if (game_.runtime().ShouldDraw()) {  // nothing is drawn while the tab is away
      game_.Draw();
      game_.Show();
    }
    return !game_.runtime().QuitRequested();
  }

  app::GameOptions options_;
  app::WindowedGame game_;
  bool started_ = false;
  bool autoplayDone_ = false;
  std::chrono::steady_clock::time_point last_;
  std::unique_ptr<app::Autoplayer> autoplayer_;
  app::ControlReport controls_;
};

void StepGame(void* game) { static_cast<WebGame*>(game)->Step(); }

}  // namespace

int main(int argc, char* argv[]) {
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
  if (options.dataDir.empty()) options.dataDir = game::DefaultDataDir();
  platform::Log::UseConsole();
  game::GameRuntime::SetPlatformHints();
  PageMountData(options.dataDir.c_str());
  // The game lives for the page's life; the main loop never returns here.
  static WebGame* game = new WebGame(options);
  emscripten_set_main_loop_arg(&StepGame, game, 0, 1);
  return 0;
}
