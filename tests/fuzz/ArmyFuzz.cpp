// army-fuzz: a seeded mutation driver for the inputs a hostile player controls: content files, scenario
// scripts (parsed, and run by the game), the progress store's files and the command line. Each case runs
// in a child process with an alarm, so a crash or a hang is counted, never fatal to the run.
//
//   army-fuzz [--seed N] [--content N] [--play N] [--scripts N] [--run N] [--store N] [--options N]
//
// Prints "input class | cases | clean error | recovered with warning | crash | hang | data lost" and
// exits 1 when any case crashed, hung, lost data or failed without naming its file.
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/Script.h"
#include "game/GameTypes.h"
#include "platform/core/ContentLibrary.h"
#include "platform/core/JsonText.h"
#include "platform/core/TypeRegistry.h"
#include "platform/log/Log.h"
#include "platform/store/SqliteProgressStore.h"

namespace fs = std::filesystem;

namespace {

// What a child reports by its exit status.
enum Result {
  // Statuses start at 10 so that an ordinary exit status such as 0, 1 or 2 matches none of these
  // names; Tally::Count then files it under crash. They must stay below 256, because waitpid hands
  // back just eight bits of an exit status.
  kAccepted = 10,     // read and used as it is
  kCleanError = 11,   // refused with a message naming the file (and line or place)
  kWarned = 12,       // recovered, with a warning
  kDataLost = 13,     // stored values gone or changed without a word
  kBadMessage = 14,   // refused, but the message does not say where
  kCrash = 100,       // signal or sanitizer report
  kHang = 101,        // the alarm went off
};

// Running totals for one input class, which becomes one row of the table that main prints. A name
// in faults is what makes the whole run fail.
struct Tally {
  explicit Tally(std::string n) : name(std::move(n)) {}
  std::string name;
  int cases = 0;
  int accepted = 0;
  int clean = 0;
  int warned = 0;
  int crash = 0;
  int hang = 0;
  int lost = 0;
  int badMessage = 0;
  std::vector<std::string> faults;  // where each bad case was kept

  // The good outcomes return straight from the switch, while the bad ones break and so reach the
  // push_back at the end. A new Result must pick one of these two ways out, since that decides
  // whether it fails the run.
  void Count(int r, const std::string& keep) {
    ++cases;
    switch (r) {
      case kAccepted: ++accepted; return;
      case kCleanError: ++clean; return;
      case kWarned: ++warned; return;
      case kDataLost: ++lost; break;
      case kBadMessage: ++badMessage; break;
      case kHang: ++hang; break;
      // Takes kCrash and also a status that is no Result at all, such as the 1 a sanitizer may
      // exit with inside an InChild body.
      default: ++crash; break;
    }
    faults.push_back(keep);
  }
};

// The standard fixes the output of mt19937_64 for a given seed, and a plain modulo is used in
// place of a library distribution, whose results differ between implementations. The same seed
// therefore gives the same draws on another machine.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : g_(seed) {}
  // Gives 0 to n - 1, and 0 for n == 0 without using up a draw. Pick indexes with this result, so
  // its list must not be empty; that is why the mutators test spans.empty() first.
  std::size_t Below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(g_() % n); }
  // Below(100) gives 0 to 99, so Chance(30) holds for the thirty values 0 to 29, Chance(0) fails
  // and Chance(100) holds.
  bool Chance(int percent) { return static_cast<int>(Below(100)) < percent; }
  template <class T>
  const T& Pick(const std::vector<T>& v) { return v[Below(v.size())]; }

 private:
  std::mt19937_64 g_;
};

// Binary mode keeps carriage returns and odd bytes as they are. A file that can't be opened reads
// as an empty string, with no error.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& file, const std::string& text) {
  // The stream is a temporary, so it is flushed and closed at the end of this statement. The bytes
  // are in the file before a child is forked to read it.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Appends to the name instead of replacing its extension, so run-3.scn gets run-3.scn.log and sits
// next to it in a sorted listing.
fs::path WithLog(const fs::path& p) {
  fs::path out = p;
  out += ".log";
  return out;
}

fs::path MakeTemp(const std::string& stem) {
  std::string pattern = (fs::temp_directory_path() / (stem + "-XXXXXX")).string();
  // mkdtemp writes the chosen letters over the six X's in place, so after the call pattern holds
  // the real folder name. That is why it gets the string's own buffer and not a constant.
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    std::exit(2);
  }
  return pattern;
}

// Runs `body` in a child with an alarm; a signal is a crash, the alarm a hang.
int InChild(int seconds, const std::function<int()>& body) {
  // Pending stdio output would be copied into the child by fork and could be written a second time
  // from there.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return kCrash;
  if (pid == 0) {
    // The default action of SIGALRM ends the process, which is how a hang becomes visible to the
    // waitpid below. The body must not install its own handler or reset the alarm.
    alarm(static_cast<unsigned>(seconds));
    // The body works on the child's copy of memory, so nothing it changes reaches the parent
    // except through files and this status. _exit skips exit handlers and static destructors that
    // belong to the parent.
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A death by signal is looked at first, because WEXITSTATUS has a meaning only after a normal
  // exit.
  if (WIFSIGNALED(status)) return WTERMSIG(status) == SIGALRM ? kHang : kCrash;
  return WEXITSTATUS(status);
}

// Runs the game binary with `args` (output to `log`), HOME and XDG_DATA_HOME inside `home`.
int RunGame(const std::vector<std::string>& args, const fs::path& home, const fs::path& log, int seconds) {
  // Returns the game's exit status, -1 when it died by a signal or fork failed, and -2 when the
  // alarm ended it. The negative values can't be mistaken for an exit status, which lies between 0
  // and 255.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    // A pending alarm survives execv, so the limit set here still holds for the game that replaces
    // this process.
    alarm(static_cast<unsigned>(seconds));
    // Opened before the chdir below, so a relative log path still refers to the caller's folder.
    // The game path and the paths in args are resolved after it, so they should be absolute.
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      dup2(fd, 1);
      dup2(fd, 2);
    }
    // Relative folders among the options land in the case's own folder, never in the caller's.
    if (chdir(home.c_str()) != 0) _exit(127);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "xdg").c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // A sanitizer report must end the game by a signal, never by an exit status a game also uses.
    setenv("ASAN_OPTIONS", "abort_on_error=1:detect_leaks=0", 1);
    setenv("UBSAN_OPTIONS", "halt_on_error=1:abort_on_error=1:print_stacktrace=1", 1);
    std::vector<char*> argv;
    static std::string game = ARMY_GAME_BINARY;
    argv.push_back(game.data());
    // execv wants writable char pointers, and args is const. The copy must stay unchanged once its
    // pointers are in argv, since growing it could move the strings they point at.
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(game.c_str(), argv.data());
    // Reached only when execv fails. The callers treat 0, 2 and in one case 1 as proper endings,
    // so 127 is counted as a crash and a missing game binary can't pass unnoticed.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFSIGNALED(status)) return WTERMSIG(status) == SIGALRM ? -2 : -1;
  return WEXITSTATUS(status);
}

// ---------------------------------------------------------------- mutations

const std::vector<std::string> kHostileNumbers = {
    "0", "-0", "-1", "1e400", "-1e400", "1e38", "-1e38", "3.5e38", "1e-45", "2147483648", "-2147483649",
    "18446744073709551616", "0.0", "1e308", "4294967295", "-9223372036854775809", "1E2", "0.5"};

// The entries carry their own quotes, because a string span from Literals includes both of them.
// Those without quotes put another JSON type, such as null or a list, where a string stood.
const std::vector<std::string> kHostileStrings = {
    "\"\"", "\".\"", "\"..\"", "\"/etc/hostname\"", "\"../templates/Soldier.json\"", "\"\\u0000\"", "\"\\ud800\"",
    "\"MainCamera\"", "\"Player\"", "\"no such thing\"", "\"\\\\\"", "\"%s%n\"", "null", "true", "[]", "{}"};

// Put in at a random offset, so most of these break the syntax around them. They include a lone
// 0xff and a lone 0xc3, which are not valid UTF-8, and a byte order mark away from the start of
// the file.
const std::vector<std::string> kHostileTokens = {
    "1e400", "[", "{", "}", "]", ",", ":", "\"", "null", "\"a\": 1,", "\xff", "\xc3", "\r", "\t", "/*", "//",
    "\xef\xbb\xbf", "NaN", "Infinity", "-", "0x10", "01", "\"k\": {\"k\": 1}, \"k\": 2,"};

std::string Nest(const std::string& open, const std::string& close, int depth, const std::string& core) {
  std::string out;
  // Reserves the exact final length, since callers ask for depths up to 300000. For example,
  // Nest("[", "]", 3, "1") gives [[[1]]].
  out.reserve((open.size() + close.size()) * static_cast<std::size_t>(depth) + core.size());
  for (int i = 0; i < depth; ++i) out += open;
  out += core;
  for (int i = 0; i < depth; ++i) out += close;
  return out;
}

// Where literals of one kind start: numbers (after ':', ',' or '[') or strings after ':'.
std::vector<std::pair<std::size_t, std::size_t>> Literals(const std::string& text, bool numbers) {
  // Each pair is a start offset and a length, ready for string::replace. This is a text scan and
  // not a parser, so it also works on text that an earlier mutation has already broken.
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // The character before must be one that can precede a value, so in "fps": 30 the span is 30,
    // while the 2 in Level2 is passed over. A number after a space inside a string does count.
    if (numbers && (c == '-' || (c >= '0' && c <= '9')) && i > 0 &&
        std::strchr(":,[ ", text[i - 1]) != nullptr) {
      std::size_t j = i + 1;
      while (j < text.size() && std::strchr("0123456789.eE+-", text[j]) != nullptr) ++j;
      spans.push_back({i, j - i});
      // Together with the loop's ++i this steps over the character after the number. In [1,2] the
      // scan leaves the 1, skips the comma and meets the 2 with the comma before it, as the test
      // needs.
      i = j;
    } else if (!numbers && c == ':' && i + 2 < text.size()) {
      std::size_t s = text.find('"', i);
      // The opening quote has to come within three characters of the colon. Otherwise the value is
      // not a string, and the quote found belongs to some later key.
      if (s == std::string::npos || s > i + 3) continue;
      std::size_t e = text.find('"', s + 1);
      if (e == std::string::npos) break;
      // The length counts both quotes: for "a": "b" the span covers the three characters of "b".
      spans.push_back({s, e - s + 1});
      i = e;
    }
  }
  return spans;
}

std::string MutateJson(std::string text, Rng& rng) {
  // One to three changes, each made to the result of the one before, so a later step may work on
  // text that is no longer JSON.
  const int steps = 1 + static_cast<int>(rng.Below(3));
  for (int s = 0; s < steps; ++s) {
    // May equal text.size(), which erase, insert, substr and find all accept as the end position.
    // A larger value would make erase, insert and substr throw.
    const std::size_t at = rng.Below(text.size() + 1);
    switch (rng.Below(10)) {
      case 0: {  // one byte changed
        if (!text.empty()) text[rng.Below(text.size())] = static_cast<char>(rng.Below(256));
        break;
      }
      case 1: {  // a span dropped
        text.erase(at, 1 + rng.Below(24));
        break;
      }
      case 2: {  // a span repeated
        const std::size_t len = 1 + rng.Below(64);
        // substr makes its own copy before insert moves anything, and clips at the end of the
        // text, so a length running past the end is harmless.
        text.insert(at, text.substr(at, len));
        break;
      }
      case 3: {
        text.insert(at, rng.Pick(kHostileTokens));
        break;
      }
      case 4:
      // Shares its body with case 4, which gives number replacement two draws in ten where the
      // other kinds get one.
      case 5: {  // a number replaced by an awkward one
        auto spans = Literals(text, true);
        if (spans.empty()) break;
        const auto [p, n] = rng.Pick(spans);
        text.replace(p, n, rng.Pick(kHostileNumbers));
        break;
      }
      case 6: {  // a string value replaced
        auto spans = Literals(text, false);
        if (spans.empty()) break;
        const auto [p, n] = rng.Pick(spans);
        text.replace(p, n, rng.Pick(kHostileStrings));
        break;
      }
      case 7: {  // a value replaced by deep nesting
        auto spans = Literals(text, true);
        if (spans.empty()) break;
        const auto [p, n] = rng.Pick(spans);
        static const std::vector<int> kDepths = {50, 99, 100, 101, 5000, 300000};
        const bool arrays = rng.Chance(50);
        text.replace(p, n, arrays ? Nest("[", "]", rng.Pick(kDepths), "1") : Nest("{\"a\":", "}", rng.Pick(kDepths), "1"));
        break;
      }
      case 8: {  // a chain of children into an object
        const std::size_t brace = text.find('{', at);
        if (brace == std::string::npos) break;
        static const std::vector<int> kDepths = {10, 31, 32, 33, 45, 20000};
        // With a depth of 1 the text put in is "children": [{"children": [{}]}], followed by a
        // comma. That comma joins it to the object's first member; in an empty object it is left
        // dangling, and the file becomes a syntax error instead.
        text.insert(brace + 1, "\"children\": [" + Nest("{\"children\": [", "]}", rng.Pick(kDepths), "{}") + "], ");
        break;
      }
      default: {  // a key given twice
        const std::size_t brace = text.find('{', at);
        if (brace == std::string::npos) break;
        // Goes right after the brace, so an object that already has a name now holds that key
        // three times.
        text.insert(brace + 1, "\"name\": \"a\", \"name\": \"b\", ");
        break;
      }
    }
  }
  return text;
}

// Splits at line feeds only: "a\nb\n" gives two lines, with no empty third. A carriage return
// before the line feed stays at the end of its line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

const std::vector<std::string> kHostileWords = {
    "nan", "inf", "-inf", "-1", "0", "1e400", "99999999999999999999", "\"", "\\", "#", "\"\"", "\"unclosed",
    "\"a\\q\"", "\xef\xbb\xbf", "\xff\xfe", "Component.", ".field", "A.b[", "A.b[-1]", "A.b[99999999999]",
    "LevelLock", "%n", std::string(3000, 'x'), "tap", "down", "top", "true", "1.5e-7"};

// `sizes` false keeps numbers as they were, for scripts that the game then plays to the end.
std::string MutateScript(const std::string& text, const std::vector<std::string>& corpus, Rng& rng, bool sizes) {
  // Works on whole lines and last words, so much of a mutant is still a script. The line ends of
  // the source are dropped here and chosen afresh at the end.
  std::vector<std::string> lines = Lines(text);
  const int steps = 1 + static_cast<int>(rng.Below(3));
  for (int s = 0; s < steps; ++s) {
    // May equal lines.size(). The insertion from another script can use that to append, while the
    // cases that index lines[at] test for it and then leave the script as it is.
    const std::size_t at = rng.Below(lines.size() + 1);
    // Nine draws give the default branch 6, 7 and 8, a third of the steps. Six draws can't reach
    // it, so no hostile word is put in when sizes is false.
    switch (rng.Below(sizes ? 9 : 6)) {
      case 0:
        if (at < lines.size()) lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
        break;
      case 1:
        // Inserting an element of a vector into that same vector is allowed by the standard, even
        // if the storage moves.
        if (at < lines.size()) lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), lines[at]);
        break;
      case 2: {  // a line from another script
        const std::vector<std::string> other = Lines(rng.Pick(corpus));
        if (!other.empty()) lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), rng.Pick(other));
        break;
      }
      case 3:
        // Both draws may give the same index, in which case the step changes nothing.
        if (lines.size() > 1) std::swap(lines[rng.Below(lines.size())], lines[rng.Below(lines.size())]);
        break;
      case 4: {  // a byte changed
        if (at < lines.size() && !lines[at].empty()) lines[at][rng.Below(lines[at].size())] = static_cast<char>(rng.Below(256));
        break;
      }
      case 5: {  // a word dropped
        if (at >= lines.size()) break;
        // Cuts at the last space, so "a b c" becomes "a b". A line of one word has no space and
        // stays whole.
        const std::size_t space = lines[at].rfind(' ');
        if (space != std::string::npos) lines[at].erase(space);
        break;
      }
      default: {  // a word replaced or added
        if (at >= lines.size()) break;
        std::string& line = lines[at];
        const std::size_t space = line.rfind(' ');
        // Six times in ten the last word makes way for the new one, so "a b" becomes "a nan";
        // otherwise, or when there is just one word, the new one is appended, as in "a b nan".
        if (space != std::string::npos && rng.Chance(60)) line.erase(space + 1);
        else line += ' ';
        line += rng.Pick(kHostileWords);
        break;
      }
    }
  }
  // The line feed is listed twice to get half of the draws. One ending serves the whole script, so
  // with a lone carriage return a reader that splits at line feeds sees a single line.
  static const std::vector<std::string> kEnds = {"\n", "\n", "\r\n", "\r"};
  const std::string& end = rng.Pick(kEnds);
  std::string out = rng.Chance(10) ? "\xef\xbb\xbf" : "";
  for (const std::string& l : lines) out += l + end;
  return out;
}

// ---------------------------------------------------------------- content

struct ContentCorpus {
  fs::path original;                    // the game's content folder
  std::vector<fs::path> files;          // relative paths of its scene and template files
  // A name's position in this list is the number passed to the game as --scene.
  std::vector<std::string> buildList;   // scene file names by build index
};

// True when every message names a content file first ("content/scenes/x.json: ...").
bool EveryMessageNamesItsFile(const std::vector<std::string>& errors) {
  // An empty list gives true, so the caller has to deal with the case of no errors first.
  for (const std::string& e : errors) {
    const std::size_t colon = e.find(": ");
    // The prefix content/ is eight characters long, so a colon at position 8 would mean an empty
    // file name. "content/: bad" is refused and "content/a: bad" passes.
    if (colon == std::string::npos || e.compare(0, 8, "content/") != 0 || colon <= 8) return false;
  }
  return true;
}

void FuzzContent(const ContentCorpus& corpus, int cases, int play, Rng& rng, Tally& tally, Tally& played,
                 const fs::path& keep) {
  // Mutants are written into a copy, so the game's own content folder is just read. The copy is
  // made once and repaired after each case.
  const fs::path work = MakeTemp("army-fuzz-content");
  const fs::path dir = work / "content";
  fs::copy(corpus.original, dir, fs::copy_options::recursive);
  platform::TypeRegistry& registry = platform::TypeRegistry::Global();
  // Done once in the parent; each child gets the filled registry through fork.
  game::RegisterGameTypes(registry);
  for (int i = 0; i < cases; ++i) {
    const fs::path rel = rng.Pick(corpus.files);
    // Kept so that the end of the loop can put the file back. Without that, mutations would pile
    // up and a fault could not be traced to the one file that is kept.
    const std::string before = ReadFile(dir / rel);
    const std::string mutant = MutateJson(before, rng);
    WriteFile(dir / rel, mutant);
    const int r = InChild(30, [&] {
      std::vector<std::string> errors;
      auto lib = platform::ContentLibrary::Load(dir, errors);
      // Validate runs only when Load reported nothing, so lib is not used after a failed load.
      if (errors.empty()) errors = lib->Validate(registry);
      if (errors.empty()) return kAccepted;
      return EveryMessageNamesItsFile(errors) ? kCleanError : kBadMessage;
    });
    const fs::path kept = keep / ("content-" + std::to_string(i) + "-" + rel.filename().string());
    if (r != kAccepted && r != kCleanError) WriteFile(kept, mutant);
    tally.Count(r, kept.string() + " (" + rel.string() + ")");
    // Only mutants that loaded are played, and at most `play` of them in the whole run. The played
    // count can stay below that when few mutants are accepted.
    if (r == kAccepted && played.cases < play) {
      // Content that loads is played for two seconds: the mutated scene, or for a template any scene.
      const fs::path home = work / "home";
      // A fresh home for each game, so progress saved by an earlier case can't influence this one.
      fs::remove_all(home);
      fs::create_directories(home);
      const auto found = std::find(corpus.buildList.begin(), corpus.buildList.end(), rel.filename().string());
      // For a scene file the index is its place in the build list, so the third name gives 2.
      // Templates and files not in the list get a random scene, which may not use the mutated
      // file.
      const std::size_t scene = found != corpus.buildList.end() ? static_cast<std::size_t>(found - corpus.buildList.begin())
                                                                : rng.Below(corpus.buildList.size());
      const int status = RunGame({"--headless", "--content", dir.string(), "--data-dir", (home / "data").string(),
                                  "--seconds", "2", "--scene", std::to_string(scene)},
                                 home, work / "game.log", 120);
      // Status 2 is the game's refusal and counts as clean. Everything else apart from 0 and the
      // alarm is a crash here, status 1 included, while FuzzScripts accepts 1 because a script's
      // expectations may fail.
      const int worst = status == 0 ? kAccepted : status == 2 ? kCleanError : status == -2 ? kHang : kCrash;
      if (worst != kAccepted && worst != kCleanError) {
        WriteFile(kept, mutant);
        fs::copy_file(work / "game.log", WithLog(kept), fs::copy_options::overwrite_existing);
      }
      played.Count(worst, kept.string() + " (" + rel.string() + ", played)");
    }
    WriteFile(dir / rel, before);
  }
  fs::remove_all(work);
}

// ---------------------------------------------------------------- scripts

void FuzzScripts(const std::vector<std::string>& corpus, int cases, int run, Rng& rng, Tally& parsed, Tally& ran,
                 const fs::path& keep) {
  const fs::path work = MakeTemp("army-fuzz-scripts");
  // Parsing first: every kind of mutation, sizes included.
  for (int i = 0; i < cases; ++i) {
    const std::string mutant = MutateScript(rng.Pick(corpus), corpus, rng, true);
    const int r = InChild(10, [&] {
      const app::ScriptParseResult result = app::ParseScript(mutant, "fuzz.scn");
      if (result.error.empty()) return kAccepted;
      // "fuzz.scn:LINE: why"
      const bool named = result.error.rfind("fuzz.scn:", 0) == 0 && result.errorLine > 0 &&
                         result.error.find(":" + std::to_string(result.errorLine) + ": ") != std::string::npos;
      return named ? kCleanError : kBadMessage;
    });
    const fs::path kept = keep / ("script-" + std::to_string(i) + ".scn");
    if (r != kAccepted && r != kCleanError) WriteFile(kept, mutant);
    parsed.Count(r, kept.string());
  }
  // Then the game plays scripts to their end: structure changed, sizes kept.
  for (int i = 0; i < run; ++i) {
    // A fresh mutant with sizes false, not one of those parsed above, so many of these may be
    // refused by the game without being played.
    const std::string mutant = MutateScript(rng.Pick(corpus), corpus, rng, false);
    const fs::path script = work / "run.scn";
    WriteFile(script, mutant);
    const fs::path home = work / "home";
    fs::remove_all(home);
    fs::create_directories(home);
    const int status = RunGame({"--headless", "--script", script.string(), "--data-dir", (home / "data").string()},
                               home, work / "game.log", 300);
    // 0 and 1: the script ran (its expectations held or not, each failure named FILE:LINE); 2: refused.
    const int r = status == 0 ? kAccepted : (status == 1 || status == 2) ? kCleanError : status == -2 ? kHang : kCrash;
    const fs::path kept = keep / ("run-" + std::to_string(i) + ".scn");
    if (r != kAccepted && r != kCleanError) {
      WriteFile(kept, mutant);
      // The next run truncates game.log, so the log of a bad case is copied beside its script
      // right away.
      fs::copy_file(work / "game.log", WithLog(kept), fs::copy_options::overwrite_existing);
    }
    ran.Count(r, kept.string());
  }
  fs::remove_all(work);
}

// ---------------------------------------------------------------- store

// Rows SQLite still gives out of a store, read from a copy so that nothing of it changes.
std::map<std::string, int> ReadableRows(const fs::path& file) {
  std::map<std::string, int> rows;
  const fs::path scratch = MakeTemp("army-fuzz-read");
  std::error_code ec;
  struct stat info {};
  // lstat and the regular file test keep out what Spoil leaves behind: a missing file or a folder
  // here, and a folder in place of the -wal file below. No readable file means an empty map, so
  // FuzzStore then expects no old values back.
  if (::lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    fs::remove_all(scratch, ec);
    return rows;
  }
  fs::copy_file(file, scratch / "p.db", ec);
  fs::path wal = file;
  wal += "-wal";
  // The -wal file can hold commits that are not yet in the main file, and SQLite finds it by name,
  // so the copy has to be called p.db-wal. The -shm file is left out because SQLite rebuilds it
  // from the log.
  if (::lstat(wal.c_str(), &info) == 0 && S_ISREG(info.st_mode)) fs::copy_file(wal, scratch / "p.db-wal", ec);
  sqlite3* db = nullptr;
  if (sqlite3_open_v2((scratch / "p.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr) == SQLITE_OK) {
      // Stops at the first result that is not a row, a corruption error included, and keeps what
      // was read up to there. Rows with another key or value type are skipped, so the store is not
      // held to them.
      while (sqlite3_step(st) == SQLITE_ROW)
        if (sqlite3_column_type(st, 0) == SQLITE_TEXT && sqlite3_column_type(st, 1) == SQLITE_INTEGER)
          rows[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = sqlite3_column_int(st, 1);
    }
    sqlite3_finalize(st);
  }
  // sqlite3_open_v2 normally hands out a handle even when it fails, so the close stands outside
  // the success branch. Closing or finalizing a null pointer does nothing.
  sqlite3_close(db);
  fs::remove_all(scratch, ec);
  return rows;
}

// Builds the names SQLite uses for its companion files: progress.db with "-wal" gives
// progress.db-wal. An empty suffix gives the file itself, which lets FuzzStore loop over all
// three.
fs::path Side(const fs::path& file, const char* suffix) {
  fs::path p = file;
  p += suffix;
  return p;
}

void ReplaceWithFolder(const fs::path& p) {
  std::error_code ec;
  // A file of that name would make create_directory fail, so it goes first. Errors are ignored, as
  // there is often nothing to remove.
  fs::remove(p, ec);
  fs::create_directory(p, ec);
}

// Spoils the store at `file` one way; returns what was done, for the kept case.
std::string Spoil(const fs::path& file, Rng& rng) {
  std::string bytes = ReadFile(file);
  // Draws 12 and 13 fall to the default, so about one store in seven stays intact and shows
  // whether a healthy one is kept.
  switch (rng.Below(14)) {
    case 0:
      // Below(size) is less than the size, so a file with content gets at least one byte shorter,
      // possibly down to nothing.
      bytes.resize(rng.Below(bytes.size()));
      WriteFile(file, bytes);
      return "truncated";
    case 1: {
      const int n = 1 + static_cast<int>(rng.Below(32));
      for (int i = 0; i < n && !bytes.empty(); ++i) bytes[rng.Below(bytes.size())] = static_cast<char>(rng.Below(256));
      WriteFile(file, bytes);
      return "bytes changed";
    }
    case 2:
      // The SQLite header takes the first 100 bytes and opens with a 16-byte signature. Offsets 16
      // to 99 spoil its fields while the file still looks like a database.
      if (bytes.size() >= 100) bytes[16 + rng.Below(84)] = static_cast<char>(rng.Below(256));
      WriteFile(file, bytes);
      return "header byte changed";
    case 3:
      WriteFile(file, "");
      return "emptied";
    case 4: {
      std::string junk(1 + rng.Below(40000), '\0');
      for (char& c : junk) c = static_cast<char>(rng.Below(256));
      WriteFile(Side(file, rng.Chance(50) ? "-wal" : "-shm"), junk);
      return "junk journal";
    }
    case 5:
      ReplaceWithFolder(Side(file, "-wal"));
      return "-wal folder";
    case 6:
      // mkfifo fails when the name is taken, so an existing -shm file has to go first.
      std::filesystem::remove(Side(file, "-shm"));
      mkfifo(Side(file, "-shm").c_str(), 0644);
      return "-shm pipe";
    case 7:
      ReplaceWithFolder(Side(file, "-journal"));
      return "-journal folder";
    case 8: {
      // Zeroes bytes 4096 to 8191, or up to the end of a shorter file: the second page when pages
      // are 4096 bytes.
      if (bytes.size() > 4096) std::fill(bytes.begin() + 4096, bytes.begin() + std::min<std::size_t>(bytes.size(), 8192), '\0');
      WriteFile(file, bytes);
      return "page zeroed";
    }
    case 9: {
      // These changes go through SQLite, so the file stays well formed while its contents no
      // longer suit the store. The statement is returned as the label even when SQLite refuses it.
      sqlite3* db = nullptr;
      sqlite3_open(file.c_str(), &db);
      static const char* kSql[] = {"PRAGMA user_version=7", "DROP TABLE prefs", "ALTER TABLE prefs RENAME TO old",
                                   "UPDATE prefs SET value = 'text'", "UPDATE prefs SET value = 99999999999",
                                   "INSERT INTO prefs VALUES(x'00ff', 1)"};
      const char* sql = kSql[rng.Below(6)];
      sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
      sqlite3_close(db);
      return sql;
    }
    case 10: {
      // The header keeps the schema format as a big-endian number in bytes 44 to 47, so this sets
      // its low byte to a value from 2 to 251. SQLite knows formats 1 to 4, so most draws are
      // beyond it.
      if (bytes.size() > 100) bytes[47] = static_cast<char>(2 + rng.Below(250));
      WriteFile(file, bytes);
      return "schema format";
    }
    case 11:
      fs::remove(file);
      return "file removed, journals kept";
    default:
      return "left as it was";
  }
}

void FuzzStore(int cases, Rng& rng, Tally& tally, const fs::path& keep) {
  for (int i = 0; i < cases; ++i) {
    // Made in the parent, so the folder outlives a child that crashes and can still be kept and
    // then removed.
    const fs::path dir = MakeTemp("army-fuzz-store");
    const fs::path file = dir / "progress.db";
    const int rows = 1 + static_cast<int>(rng.Below(60));
    const int mode = static_cast<int>(rng.Below(10));  // 0: another game holds it; 1: the disk is full
    std::string what;
    // Draws made in the child don't advance the parent's generator, so the child gets a seed of
    // its own. Drawing from rng there would reuse the very numbers the parent draws next.
    const std::uint64_t caseSeed = rng.Below(1u << 30);
    const int r = InChild(30, [&]() -> int {
      platform::Log::UseNoOutput();
      // Recording is how the child learns whether the store gave a warning, which decides between
      // a recovery and a silent loss.
      platform::Log::SetRecording(true);
      Rng local(caseSeed);
      {
        // The inner block closes this store before its files are replaced and spoiled. A fresh
        // store that won't open counts as a crash, since nothing has been damaged yet.
        auto store = platform::SqliteProgressStore::Open(file, nullptr);
        if (!store) return kCrash;
        for (int k = 0; k < rows; ++k) store->SetInt("key_" + std::to_string(k), k * 7);
        if (local.Chance(30)) {
          // A session killed with its log not yet folded into the file: the files as they stand now.
          for (const char* s : {"", "-wal", "-shm"}) {
            std::error_code ec;
            // Copied while the store is still open, because closing it may fold the log into the
            // main file. The -wal and -shm files may not exist, so errors are ignored.
            fs::copy_file(Side(file, s), Side(dir / "copy.db", s), ec);
          }
        }
      }
      // The copies take the place of the closed store's files, which leaves the folder as if the
      // session had stopped at the moment of copying.
      if (fs::exists(dir / "copy.db")) {
        for (const char* s : {"", "-wal", "-shm"}) {
          std::error_code ec;
          fs::rename(Side(dir / "copy.db", s), Side(file, s), ec);
        }
      }
      const std::string spoiled = Spoil(file, local);
      // Read after the damage and before the store opens the file, so it holds what can still be
      // recovered. Values the damage destroyed are not demanded later.
      const std::map<std::string, int> readable = ReadableRows(file);
      std::unique_ptr<platform::SqliteProgressStore> holder;
      // The holder is opened only on an unspoiled store, so mode 0 comes into play in fewer than
      // one case in ten.
      if (mode == 0 && spoiled == "left as it was") holder = platform::SqliteProgressStore::Open(file, nullptr);
      // Forgets messages from filling the store and opening the holder, so that the warnings found
      // below come from the reopening under test.
      platform::Log::ClearRecorded();
      struct rlimit before {};
      getrlimit(RLIMIT_FSIZE, &before);
      if (mode == 1) {
        struct rlimit none = before;
        // With a file size limit of 0, writes to regular files fail. Ignoring SIGXFSZ turns that
        // into an error the store can see instead of a signal that kills the child, and lowering
        // only the soft limit lets it be raised again later.
        none.rlim_cur = 0;
        signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &none);
      }
      std::string error;
      auto store = platform::SqliteProgressStore::Open(file, &error);
      bool warned = false;
      for (const auto& e : platform::Log::Recorded()) warned = warned || e.level == platform::LogLevel::Warning;
      if (!store) {
        if (std::getenv("ARMY_FUZZ_VERBOSE") != nullptr) std::fprintf(stderr, "store case: %s: %s\n", spoiled.c_str(), error.c_str());
        // Refusing to open is a proper outcome as long as the message contains the path of the
        // store.
        return error.find(file.string()) != std::string::npos ? kCleanError : kBadMessage;
      }
      // Without a warning, every value SQLite could read is there as it was.
      if (!warned)
        for (const auto& [key, value] : readable)
          if (!store->HasKey(key) || store->GetInt(key) != value) return kDataLost;
      store->SetInt("fuzz_after", 77);
      const bool readOnly = store->ReadOnly();
      // Looks through the record again, because the SetInt above may be the first step to give a
      // warning.
      for (const auto& e : platform::Log::Recorded()) warned = warned || e.level == platform::LogLevel::Warning;
      // Closed while the size limit still holds, so its last writes meet the full disk too. Then
      // the limit is lifted and the holder let go, so neither can disturb the reopening below.
      store.reset();
      setrlimit(RLIMIT_FSIZE, &before);
      holder.reset();
      // A store that neither warned nor calls itself read-only has promised to keep the new value,
      // so a fresh Open must find the 77.
      if (!readOnly && !warned) {
        auto again = platform::SqliteProgressStore::Open(file, nullptr);
        if (!again || again->GetInt("fuzz_after") != 77) return kDataLost;
      }
      if (readOnly && !warned) return kDataLost;  // a write that cannot last must be announced
      return warned ? kWarned : kAccepted;
    });
    const fs::path kept = keep / ("store-" + std::to_string(i));
    // Here kWarned is a good outcome as well. For the others the whole folder is copied, since the
    // companion files may matter as much as the database.
    if (r != kAccepted && r != kCleanError && r != kWarned) {
      std::error_code ec;
      fs::copy(dir, kept, fs::copy_options::recursive, ec);
    }
    tally.Count(r, kept.string());
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
}

// ---------------------------------------------------------------- options

void FuzzOptions(int cases, Rng& rng, Tally& tally, const fs::path& keep) {
  const std::vector<std::vector<std::string>> bases = {
      {"--seed", "7", "--fps", "30"},
      {"--screen", "1280x720", "--ads", "manual"},
      {"--scene", "1", "--fps", "120"},
      {"--content", ARMY_SOURCE_DIR "/content", "--seed", "3"},
      {"--data-dir", "DATA", "--scene", "2"},
  };
  const std::vector<std::string> values = {"nan", "inf", "-inf", "-1", "", "1e400", "99999999999999999999", "abc",
                                           "--", "0", "-0", "0x10", " 5", "5 ", "1e-300", std::string(5000, '9'),
                                           "/dev/null", "/nonexistent", "1x1", "99999x99999", "auto", "all"};
  const std::vector<std::string> names = {"--seed", "--fps", "--screen", "--ads", "--scene", "--seconds",
                                          "--content", "--data-dir", "--mode", "--level", "--at", "--frobnicate"};
  const fs::path work = MakeTemp("army-fuzz-options");
  for (int i = 0; i < cases; ++i) {
    // A copy, so the mutations don't reach the base list. DATA in it stands for a folder under
    // work, which isn't known when the list is written.
    std::vector<std::string> args = rng.Pick(bases);
    for (std::string& a : args)
      if (a == "DATA") a = (work / "data").string();
    const int steps = 1 + static_cast<int>(rng.Below(3));
    for (int s = 0; s < steps; ++s) {
      // Needs at least one argument, which the refill after the switch ensures when an erase has
      // removed the last one.
      const std::size_t at = rng.Below(args.size());
      switch (rng.Below(4)) {
        case 0: args[at] = rng.Pick(values); break;
        case 1: args.erase(args.begin() + static_cast<std::ptrdiff_t>(at)); break;
        case 2: args.push_back(rng.Pick(names)); args.push_back(rng.Pick(values)); break;
        default: args.push_back(rng.Pick(names)); break;
      }
      if (args.empty()) args.push_back("--seed");
    }
    // Always headless and bounded, so that a case ends.
    std::vector<std::string> full = {"--headless", "--seconds", "0.5"};
    full.insert(full.end(), args.begin(), args.end());
    const fs::path home = work / "home";
    fs::remove_all(home);
    fs::create_directories(home);
    const int status = RunGame(full, home, work / "game.log", 120);
    const std::string log = ReadFile(work / "game.log");
    int r = kAccepted;
    // Status 2 is the game's refusal. It counts as clean when the log mentions army-training or a
    // .json file, and as a bad message otherwise.
    if (status == 2) r = log.find("army-training") != std::string::npos || log.find(".json") != std::string::npos
                             ? kCleanError : kBadMessage;
    else if (status == -2) r = kHang;
    else if (status != 0) r = kCrash;
    std::string shown;
    // Quotes around each argument make empty values and stray spaces visible in the kept file,
    // where " 5" and "5" would otherwise look alike.
    for (const std::string& a : full) shown += "'" + a + "' ";
    const fs::path kept = keep / ("options-" + std::to_string(i) + ".txt");
    if (r != kAccepted && r != kCleanError) WriteFile(kept, shown + "\n" + log);
    tally.Count(r, kept.string());
  }
  fs::remove_all(work);
}

}  // namespace

int main(int argc, char** argv) {
  // The keys double as the list of accepted options, so a new count needs just an entry here and
  // its use below. --keep is handled apart because it takes a path.
  std::map<std::string, long long> opt = {{"--seed", 1},    {"--content", 300}, {"--play", 20},   {"--scripts", 1000},
                                          {"--run", 20},    {"--store", 100},   {"--options", 40}};
  std::string keepDir;
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    if (name == "--keep" && i + 1 < argc) {
      keepDir = argv[++i];
      continue;
    }
    // Also taken when a known option comes last without a value.
    if (opt.count(name) == 0 || i + 1 >= argc) {
      std::cerr << "army-fuzz: unknown option " << name
                << " (options: --seed --content --play --scripts --run --store --options --keep DIR)\n";
      return 2;
    }
    char* end = nullptr;
    opt[name] = std::strtoll(argv[++i], &end, 10);
    // strtoll stops at the first character it can't use, so "12x" leaves end at the x and is
    // refused. Negative numbers are refused too.
    if (*end != '\0' || opt[name] < 0) {
      std::cerr << "army-fuzz: " << name << " takes a whole number\n";
      return 2;
    }
  }
  const fs::path keep = keepDir.empty() ? MakeTemp("army-fuzz-faults") : fs::path(keepDir);
  fs::create_directories(keep);
  platform::Log::UseNoOutput();
  // One generator runs through all four stages, so changing the count of one stage shifts the
  // cases of those after it. Repeating a run takes the same counts as well as the same seed.
  Rng rng(static_cast<std::uint64_t>(opt["--seed"]));

  ContentCorpus content;
  content.original = fs::path(ARMY_SOURCE_DIR) / "content";
  for (const char* sub : {"scenes", "templates"})
    for (const auto& e : fs::directory_iterator(content.original / sub))
      if (e.path().extension() == ".json") content.files.push_back(fs::path(sub) / e.path().filename());
  // Directory order is not specified, and Pick chooses by position. Without sorting, one seed
  // would mutate different files on different machines; the scripts below are sorted for the same
  // reason.
  std::sort(content.files.begin(), content.files.end());
  {
    std::string error;
    const auto list = platform::ParseJsonText(ReadFile(content.original / "scenes" / "scenes.json"), error);
    if (list && list->contains("scenes"))
      for (const auto& name : list->at("scenes"))
        if (name.is_string()) content.buildList.push_back(name.get<std::string>());
    // Keeps the list from being empty, because FuzzContent picks a scene index from its size.
    if (content.buildList.empty()) content.buildList.push_back("startup.json");
  }
  std::vector<std::string> scripts;
  std::vector<fs::path> scriptFiles;
  for (const auto& e : fs::recursive_directory_iterator(fs::path(ARMY_SOURCE_DIR) / "tests" / "scenarios"))
    if (e.path().extension() == ".scn") scriptFiles.push_back(e.path());
  std::sort(scriptFiles.begin(), scriptFiles.end());
  for (const fs::path& f : scriptFiles) scripts.push_back(ReadFile(f));

  Tally contentTally{"content files"}, played{"content played"}, parsed{"scripts parsed"}, ran{"scripts run"},
      store{"store files"}, options{"options"};
  FuzzContent(content, static_cast<int>(opt["--content"]), static_cast<int>(opt["--play"]), rng, contentTally, played, keep);
  FuzzScripts(scripts, static_cast<int>(opt["--scripts"]), static_cast<int>(opt["--run"]), rng, parsed, ran, keep);
  FuzzStore(static_cast<int>(opt["--store"]), rng, store, keep);
  FuzzOptions(static_cast<int>(opt["--options"]), rng, options, keep);

  std::printf("input class | cases | clean error | recovered with warning | crash | hang | data lost\n");
  bool bad = false;
  for (const Tally* t : {&contentTally, &played, &parsed, &ran, &store, &options}) {
    std::printf("%s | %d | %d | %d | %d | %d | %d\n", t->name.c_str(), t->cases, t->clean, t->warned, t->crash,
                t->hang, t->lost);
    std::printf("    (%d accepted as they are, %d refused without naming the file)\n", t->accepted, t->badMessage);
    for (const std::string& f : t->faults) std::printf("    fault kept: %s\n", f.c_str());
    // A message that fails to name its file is in faults too, so it fails the run like a crash
    // does, though it has no column of its own in the table.
    bad = bad || !t->faults.empty();
  }
  // A folder named with --keep stays even when it is empty. The temporary one goes only after a
  // run without faults, since otherwise the printed paths would lead nowhere.
  if (!bad && keepDir.empty()) fs::remove_all(keep);
  return bad ? 1 : 0;
}
