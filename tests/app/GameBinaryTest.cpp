// The game binary as players and testers meet it: start-up on damaged stores and broken content,
// bad options and bad scripts.
#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

struct RunResult {
  // Stays -1 when the process could not be started, so that no test takes that for one of the exit
  // statuses 0, 1 or 2 it looks for.
  int status = -1;
  std::string output;  // stdout and stderr together
};

// The command goes through a shell. That is why args may hold quoted empty words ('') and
// redirections, why prefix can be an env command ending in a space, and why a path with spaces
// would be split.
RunResult RunGame(const std::string& args, const std::string& prefix = "") {
  const std::string cmd = prefix + std::string(ARMY_GAME_BINARY) + " " + args + " 2>&1";
  RunResult r;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (pipe == nullptr) return r;
  std::array<char, 4096> buf{};
  while (std::fgets(buf.data(), buf.size(), pipe) != nullptr) r.output += buf.data();
  // The output is read to its end first, since a child with a full pipe would never finish. pclose
  // then waits for it and returns a wait status, from which an exit code can be taken only after a
  // normal exit.
  const int raw = pclose(pipe);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

// A folder of its own for each test or case, removed with everything in it when the object goes
// out of scope, also when an ASSERT returns early.
class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer to a
    // literal.
    char pattern[] = "/tmp/army-test-XXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~TempDir() {
    // With an error code remove_all reports failure instead of throwing, which a destructor must
    // not do.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Creates missing parent folders and replaces an existing file. Binary mode keeps line ends and
// marks byte for byte, and the temporary stream closes at the end of its statement, so a game
// started next reads the complete text.
void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string, so callers that care check for existence
// first.
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A copy of the game's content in which one scene file can be broken.
fs::path CopyContent(const fs::path& dir) {
  const fs::path content = dir / "content";
  fs::copy(fs::path(ARMY_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
  return content;
}

}  // namespace

TEST(GameBinary, DamagedStoreIsKeptAsideAndTheGameStarts) {
  TempDir dir;
  const std::string garbage = "this is not a progress store \x01\x02\x03";
  Write(dir.path() / "progress.db", garbage);
  // The first run writes Consent and shows the consent panel. The second script checks Consent
  // before its first frame, so no frame of its own can have written it, and then expects the panel
  // to stay hidden.
  Write(dir.path() / "first.scn", "frames 1\nexpect-prefs Consent 1\nexpect-active LoadSplash.consent true\n");
  const RunResult r = RunGame("--headless --script " + (dir.path() / "first.scn").string() + " --data-dir " + dir.path().string());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("warning: "), std::string::npos) << r.output;
  ASSERT_TRUE(fs::exists(dir.path() / "progress.db.damaged-1"));
  EXPECT_EQ(Read(dir.path() / "progress.db.damaged-1"), garbage);
  // The fresh store kept what the first run wrote.
  Write(dir.path() / "second.scn", "expect-prefs Consent 1\nframes 1\nexpect-active LoadSplash.consent false\n");
  EXPECT_EQ(RunGame("--headless --script " + (dir.path() / "second.scn").string() + " --data-dir " + dir.path().string()).status, 0);
}

TEST(GameBinary, BrokenContentStopsStartUpNamingFileAndPlace) {
  struct Case {
    const char* what;
    const char* change;  // applied to the first component of the main menu's first object
    const char* expected;
  };
  const Case cases[] = {
      {"unknown component type", "type", "scenes/menu.json: /objects/0/components/0/type: unknown component type \"MenuControler\""},
      {"unknown field", "field", "scenes/menu.json: /objects/0/components/0/exitPanl: unknown field \"exitPanl\" of MenuController"},
      {"wrong field type", "wrongtype", "scenes/menu.json: /objects/0/components/0/moreAppsUrl: expected a string, found an integer"},
      {"dangling reference", "dangling", "scenes/menu.json: /objects/0/components/0/exitPanel: no object with id \"noSuchPanel\" in this file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh folder and content copy for each case, so exactly one fault is present and the
    // source tree is never touched.
    TempDir dir;
    const fs::path content = CopyContent(dir.path());
    nlohmann::json menu = nlohmann::json::parse(Read(content / "scenes" / "menu.json"));
    nlohmann::json& comp = menu["objects"][0]["components"][0];
    // The expected messages name MenuController and its fields, so the cases mean something only
    // while that component comes first in the menu.
    ASSERT_EQ(comp["type"], "MenuController");
    const std::string change = c.change;
    // The misspelt names here are deliberate and must match the expected texts letter for letter.
    // Each message gives the file, the JSON path to the spot and the reason.
    if (change == "type") comp["type"] = "MenuControler";
    if (change == "field") comp["exitPanl"] = "exitPanel";
    if (change == "wrongtype") comp["moreAppsUrl"] = 7;
    if (change == "dangling") comp["exitPanel"] = "noSuchPanel";
    Write(content / "scenes" / "menu.json", menu.dump(1));
    Write(dir.path() / "s.scn", "frames 1\n");
    const RunResult r = RunGame("--headless --content " + content.string() + " --script " + (dir.path() / "s.scn").string() +
                            " --data-dir " + (dir.path() / "data").string());
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find(c.expected), std::string::npos) << r.output;
  }
}

TEST(GameBinary, BadOptionsAndScriptsExitWithStatusTwo) {
  TempDir dir;
  struct Case {
    const char* script;  // nullptr: no script, use the options only
    const char* options;
    const char* expected;
  };
  const Case cases[] = {
      {nullptr, "--headless --frobnicate", "frobnicate"},
      {nullptr, "--headless --fps 0", "--fps"},
      {nullptr, "--headless --screen 12by7", "--screen"},
      {nullptr, "--headless --seconds nan", "--seconds: expected a finite number"},
      {nullptr, "--headless --seconds inf", "--seconds"},
      {nullptr, "--headless --at nan", "--at: expected a finite number"},
      {nullptr, "--headless --seed -1", "--seed: expected a whole number"},
      {nullptr, "--headless --seed 18446744073709551616", "--seed: expected a whole number"},
      {nullptr, "--headless --seed ''", "--seed: expected a whole number"},
      {nullptr, "--headless --seed 7x", "--seed: expected a whole number"},
      {nullptr, "--headless --data-dir ''", "--data-dir: expected a folder name"},
      {nullptr, "--headless --content ''", "--content: expected a folder name"},
      {"jump 3\n", "", ":1: unknown verb \"jump\""},
      {"frames\n", "", ":1: expected frames N"},
      {"frames 1\nexpect-log \"unterminated\n", "", ":2: a quoted word is not closed"},
      {"frames 1\nload 9\n", "", ":2: no scene with build index 9"},
      {"frames x\n", "", ":1: the frame count must be an integer"},
      {"expect-field NoSuchType.x 1\n", "", ":1: unknown component type \"NoSuchType\""},
      {"frames 1\nkey NoSuchKey\n", "", ":2: unknown key \"NoSuchKey\""},
      {"key\n", "", ":1: expected key NAME"},
      {"app asleep\n", "", ":1: expected app background|foreground|focus-lost|focus-gained, found \"asleep\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    std::string args = c.options;
    if (c.script != nullptr) {
      Write(dir.path() / "bad.scn", c.script);
      // Replaces the options altogether, which is why the script cases leave theirs empty. bad.scn
      // is overwritten on each round.
      args = "--headless --script " + (dir.path() / "bad.scn").string() + " --data-dir " + (dir.path() / "data").string();
    }
    const RunResult r = RunGame(args);
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find(c.expected), std::string::npos) << r.output;
  }
}

TEST(GameBinary, FailedExpectationSaysWhatWasExpectedAndFound) {
  TempDir dir;
  Write(dir.path() / "f.scn", "frames 1\nexpect-scene 2\nexpect-scene 0\n");
  const RunResult r = RunGame("--headless --script " + (dir.path() / "f.scn").string() + " --data-dir " + dir.path().string());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("f.scn:2: expected scene 2, found scene 0"), std::string::npos) << r.output;
}

TEST(GameBinary, SameScriptAndSeedGiveTheSameOutput) {
  // Two data folders, so that the second run cannot pick up progress saved by the first. Only the
  // script and the seed are shared, and the whole output, stderr included, has to match.
  TempDir a, b;
  const std::string script = std::string(ARMY_TEST_DIR) + "/scenarios/ads/auto-mode.scn";
  const RunResult first = RunGame("--headless --script " + script + " --data-dir " + a.path().string() + " --seed 7");
  const RunResult second = RunGame("--headless --script " + script + " --data-dir " + b.path().string() + " --seed 7");
  EXPECT_EQ(first.status, 0) << first.output;
  EXPECT_EQ(first.output, second.output);
}

TEST(GameBinary, AScriptThatIsNoRegularFileAndAWindowWithoutADisplayExitWithStatusTwo) {
  TempDir dir;
  ASSERT_EQ(mkfifo((dir.path() / "pipe.scn").c_str(), 0600), 0);
  const std::string data = " --data-dir " + (dir.path() / "data").string();
  // A FIFO would block the game for ever if it were opened.
  RunResult r = RunGame("--headless --script " + (dir.path() / "pipe.scn").string() + data);
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_NE(r.output.find("pipe.scn:0: the script cannot be read: it is not a regular file"), std::string::npos)
      << r.output;
  // A game to play in a window needs a display; it does not run invisibly.
  r = RunGame("--seconds 1" + data + " </dev/null", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ");
  // This run leaves out --headless, and env removes the variables that could lead to a display or
  // choose a video driver, so the result does not depend on the machine running the test.
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_NE(r.output.find("there is no display"), std::string::npos) << r.output;
}

TEST(GameBinary, ScriptsReadTheLineEndsAndMarkEditorsWrite) {
  TempDir dir;
  struct Case {
    const char* what;
    const char* bom;
    const char* end;
  };
  // "\xEF\xBB\xBF" is the UTF-8 byte-order mark. If it were taken as part of the first word,
  // "frames" would be an unknown verb and the status 2 instead of 1.
  const Case cases[] = {{"LF", "", "\n"}, {"CR LF", "", "\r\n"}, {"CR alone", "", "\r"},
                        {"byte-order mark", "\xEF\xBB\xBF", "\n"}, {"mark and CR", "\xEF\xBB\xBF", "\r"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string e = c.end;
    // The failing line is the fourth, after an empty one, so the message also checks line
    // counting. Skipping the empty line would report 3, and counting CR LF as two line ends would
    // report 7.
    Write(dir.path() / "l.scn", std::string(c.bom) + "frames 1" + e + "expect-scene 0" + e + e + "expect-scene 2" + e);
    const RunResult r = RunGame("--headless --script " + (dir.path() / "l.scn").string() + " --data-dir " + dir.path().string());
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("l.scn:4: expected scene 2, found scene 0"), std::string::npos) << r.output;
  }
}
