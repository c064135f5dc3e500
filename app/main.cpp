// Army Training: the game binary. In a window when a display exists; --headless runs without one,
// replaying a scenario script (--script) on the virtual clock.
#include <iostream>

#include <SDL.h>  // SDL_main: phones and browsers enter the game through SDL

#include "app/AutoplayRun.h"
#include "app/GameOptions.h"
#include "game/runtime/GameRuntime.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "app/WindowedGame.h"
#include "platform/core/ContentFiles.h"
#include "platform/log/Log.h"

namespace {

int RunHeadless(const app::GameOptions& options) {
  app::ScriptParseResult parsed;
  if (!options.script.empty()) {
    std::string text, why;
    if (!platform::ContentFiles::Read(options.script, text, &why)) {
      std::cerr << options.script << ":0: the script cannot be read: it " << why << "\n";
      return 2;
    }
    parsed = app::ParseScript(text, options.script);
    if (!parsed.error.empty()) {
      std::cerr << parsed.error << "\n";
      return 2;
    }
  }
  platform::Log::UseStdout();
  game::GameRuntime session(app::ToRuntimeOptions(options));
  std::vector<std::string> errors;
  if (!session.Start(errors)) {
    const std::string where = options.script.empty() ? std::string("army-training") : options.script + ":0";
    for (const auto& e : errors) std::cerr << where << ": content does not load: " << e << "\n";
    return 2;
  }
  if (options.autoplay) return app::RunAutoplay(session, options);
  if (!options.script.empty()) {
    app::ScriptRunner runner(session, options.script, std::move(parsed.commands));
    return runner.Run();
  }
  // Without a script: play on the virtual clock until the app quits or the given time is over.
  const double dt = 1.0 / options.fps;
  for (long long frame = 0; !session.QuitRequested(); ++frame) {
    if (options.seconds >= 0 && static_cast<double>(frame) * dt >= options.seconds) break;
    session.Frame(dt);
  }
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  app::GameOptions options;
  if (auto status = app::ParseOptions(argc, argv, options)) return *status;
  if (options.headless) return RunHeadless(options);
  return app::RunWindowed(options);
}
