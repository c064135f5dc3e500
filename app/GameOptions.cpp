/*
 * Reads the command line into GameOptions and copies the part the runtime needs into
 * RuntimeOptions. ParseOptions lets CLI11 fill the fields and make the simple range and membership
 * checks, then tests by hand what those do not cover: finite numbers, the seed, empty folder
 * names, the screen size and options that exclude or need each other. Fields are written as
 * parsing goes on, so the options may be partly filled when an exit status comes back.
 */
#include "app/GameOptions.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <regex>

#include <CLI/CLI.hpp>

namespace app {

// The script, screenshot, run length, autoplay and control report settings are not passed on; they
// stay with the caller.
game::RuntimeOptions ToRuntimeOptions(const GameOptions& options) {
  game::RuntimeOptions r;
  r.dataDir = options.dataDir;
  r.contentDir = options.contentDir;
  r.headless = options.headless;
  r.ads = options.ads;
  r.seed = options.seed;
  r.fps = options.fps;
  r.screenWidth = options.screenWidth;
  r.screenHeight = options.screenHeight;
  r.startScene = options.startScene;
  return r;
}

std::optional<int> ParseOptions(int argc, char** argv, GameOptions& out) {
  CLI::App cli{"Army Training: obstacle courses, combat missions and shooting missions."};
  cli.set_help_flag("-h,--help", "Show this help and exit");
  std::string screen;
  cli.add_flag("--headless", out.headless, "Run without a window or sound device (virtual clock)");
  cli.add_option("--script", out.script, "Replay a scenario script (needs --headless)")->check(CLI::ExistingFile);
  auto* dataDir = cli.add_option("--data-dir", out.dataDir, "Folder of the progress store (default: $XDG_DATA_HOME/army-training)");
  auto* contentDir = cli.add_option("--content", out.contentDir, "Folder of the game's content (default: the built-in one)");
  // Taken as text so that the whole value can be checked below before it becomes a number.
  std::string seed;
  // The option handle is kept because its count tells an option given with an empty value from one
  // not given at all. The two folder options are handled the same way.
  auto* seedOption = cli.add_option("--seed", seed, "Seed of the random source (default 1)");
  cli.add_option("--fps", out.fps, "Frames per second of the virtual clock in headless runs (default 60)")
      ->check(CLI::Range(1, 1000));
  cli.add_option("--screen", screen, "Virtual screen size WxH in headless runs (default 1920x1080)");
  cli.add_option("--ads", out.ads, "Ad networks: auto (simulated, self-driving) or manual (driven by a script)")
      ->check(CLI::IsMember({"auto", "manual"}));
  cli.add_option("--screenshot", out.screenshot, "Write a PNG of the window after --at seconds of play, then exit");
  cli.add_option("--at", out.screenshotAt, "Seconds of play before the screenshot (default 1)")->check(CLI::Range(0.0, 3600.0));
  cli.add_option("--scene", out.startScene, "Go to this scene after the start-up scene's first frame (screenshots, testing)")
      ->check(CLI::Range(0, 99));
  cli.add_option("--seconds", out.seconds, "Headless run length in seconds when there is no script")
      ->check(CLI::Range(0.0, 1.0e6));
  cli.add_flag("--autoplay", out.autoplay, "Play levels by the game's own controls and report their times (in a window to watch, or --headless)");
  cli.add_option("--mode", out.autoplayMode, "Mode that --autoplay plays: 1 course, 2 combat, 3 shooting (default 1)")
      ->check(CLI::Range(1, 3));
  cli.add_option("--level", out.autoplayLevel, "Level that --autoplay plays: 1 to 10, or all (default 1)")
      ->check(CLI::IsMember({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "all"}));
  cli.add_flag("--report-controls", out.reportControls,
               "Log the tappable controls and their centres whenever they change (for test drivers)");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << cli.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << "army-training: " << e.what() << "\n(run army-training --help for the options)\n";
    return 2;
  }
  // Range checks pass NaN, and a number type would quietly saturate or wrap: check the values here.
  if (!std::isfinite(out.seconds)) {
    std::cerr << "army-training: --seconds: expected a finite number of seconds\n";
    return 2;
  }
  if (!std::isfinite(out.screenshotAt)) {
    std::cerr << "army-training: --at: expected a finite number of seconds\n";
    return 2;
  }
  if (seedOption->count() > 0) {
    std::uint64_t value = 0;
    const char* first = seed.data();
    const char* last = seed.data() + seed.size();
    const auto [end, ec] = std::from_chars(first, last, value);
    // The emptiness test must come before seed[0] is read. "12abc" fails because reading stops
    // before the end, "-1" fails on its first character, and 18446744073709551616 fails with a
    // range error.
    if (seed.empty() || seed[0] < '0' || seed[0] > '9' || ec != std::errc() || end != last) {
      std::cerr << "army-training: --seed: expected a whole number from 0 to 18446744073709551615, found \"" << seed
                << "\"\n";
      return 2;
    }
    out.seed = value;
  }
  // The default is empty as well, so only the count shows that an empty name was actually given.
  if (dataDir->count() > 0 && out.dataDir.empty()) {
    std::cerr << "army-training: --data-dir: expected a folder name, found an empty one\n";
    return 2;
  }
  if (contentDir->count() > 0 && out.contentDir.empty()) {
    std::cerr << "army-training: --content: expected a folder name, found an empty one\n";
    return 2;
  }
  if (!screen.empty()) {
    // Two to five digits a side keep std::stoi well inside the range of int. "1280x720" gives 1280
    // and 720, while "15x100" fits the pattern but is refused by the limits below.
    static const std::regex kSize("^([0-9]{2,5})x([0-9]{2,5})$");
    std::smatch m;
    if (!std::regex_match(screen, m, kSize)) {
      std::cerr << "army-training: --screen: expected WIDTHxHEIGHT such as 1280x720, found \"" << screen << "\"\n";
      return 2;
    }
    out.screenWidth = std::stoi(m[1]);
    out.screenHeight = std::stoi(m[2]);
    if (out.screenWidth < 16 || out.screenHeight < 16 || out.screenWidth > 16384 || out.screenHeight > 16384) {
      std::cerr << "army-training: --screen: each side must be from 16 to 16384 pixels\n";
      return 2;
    }
    out.screenGiven = true;
  }
  // The order of these checks decides which message appears: --autoplay with --script but without
  // --headless reports the autoplay conflict, not the missing --headless.
  if (!out.screenshot.empty() && out.headless) {
    std::cerr << "army-training: --screenshot needs the window; leave out --headless\n";
    return 2;
  }
  if (out.autoplay && !out.script.empty()) {
    std::cerr << "army-training: --autoplay plays on its own; leave out --script\n";
    return 2;
  }
  if (!out.script.empty() && !out.headless) {
    std::cerr << "army-training: --script replays headless; add --headless\n";
    return 2;
  }
  return std::nullopt;
}

}  // namespace app
