/*
 * Turns the text of a scenario script into a list of commands, or into one error that names the
 * file and line. ParseScript cuts the text into lines, has SplitWords break each into words, and
 * checks the first word and the number of the others against the table in Verbs. It stops at the
 * first mistake, so a caller must look at error before using commands, which may already hold the
 * lines before it. The meaning of the arguments is left to whoever runs the commands.
 */
#include "app/Script.h"

#include <map>
#include <sstream>

namespace app {

namespace {
// The bounds count the words after the verb. usage follows "expected" in the error message.
struct VerbShape {
  int minArgs;
  int maxArgs;
  const char* usage;
};

// Built once, on first use. ScriptRunner::Execute reads arguments up to minArgs without checking
// that they exist, so a verb added here needs a branch there and bounds that fit it.
const std::map<std::string, VerbShape>& Verbs() {
  static const std::map<std::string, VerbShape> kVerbs = {
      {"frames", {1, 1, "frames N"}},
      {"wait", {1, 1, "wait SECONDS"}},
      {"until", {1, 2, "until \"TEXT\" [SECONDS]"}},
      {"load", {1, 1, "load N"}},
      {"click", {1, 2, "click OPERATION [ARG]"}},
      {"call", {1, 2, "call Component.OPERATION [ARG]"}},
      {"prefs", {2, 2, "prefs KEY VALUE"}},
      {"timescale", {1, 1, "timescale V"}},
      {"stick", {2, 2, "stick X Y"}},
      {"button", {2, 2, "button NAME tap|down|up"}},
      {"teleport", {2, 3, "teleport TAG Component [INDEX]"}},
      {"kill", {1, 2, "kill TAG [N]"}},
      {"key", {1, 1, "key NAME"}},
      {"app", {1, 1, "app background|foreground|focus-lost|focus-gained"}},
      {"analytics", {1, 1, "analytics throw-next"}},
      {"ads", {1, 4, "ads manual | ads primary ... | ads fallback ..."}},
      {"quit", {0, 0, "quit"}},
      {"expect-log", {1, 1, "expect-log \"TEXT\""}},
      {"expect-no-log", {1, 1, "expect-no-log \"TEXT\""}},
      {"expect-analytics", {1, 1, "expect-analytics \"NAME\""}},
      {"expect-no-analytics", {1, 1, "expect-no-analytics \"NAME\""}},
      {"expect-sound", {1, 1, "expect-sound \"CLIP\""}},
      {"expect-scene", {1, 1, "expect-scene N"}},
      {"expect-prefs", {2, 2, "expect-prefs KEY VALUE"}},
      {"expect-timescale", {1, 1, "expect-timescale V"}},
      {"expect-active", {2, 2, "expect-active Component.field[i] true|false"}},
      {"expect-text", {2, 2, "expect-text Component.field \"TEXT\""}},
      {"expect-interactable", {2, 2, "expect-interactable Component.field[i] true|false"}},
      {"expect-field", {2, 2, "expect-field Component.field VALUE"}},
      {"expect-count", {2, 2, "expect-count TAG N"}},
      {"expect-banner", {1, 1, "expect-banner top|bottom-right|medium|none"}},
  };
  return kVerbs;
}
}  // namespace

// A quoted word may be empty and may hold blanks and '#', while a quote inside a bare word is an
// ordinary character. For example, click Buy "a # b" # note gives three words. On failure, words
// keeps those read before the mistake.
bool SplitWords(const std::string& line, std::vector<std::string>& words, std::string& why) {
  words.clear();
  std::size_t i = 0;
  const std::size_t n = line.size();
  while (i < n) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // A bare word also ends at '#', so load 3#x gives load and 3.
    if (c == '#') break;
    std::string word;
    if (c == '"') {
      ++i;
      bool closed = false;
      while (i < n) {
        const char d = line[i];
        if (d == '\\') {
          if (i + 1 >= n || (line[i + 1] != '"' && line[i + 1] != '\\')) {
            why = "only \\\" and \\\\ may follow a backslash in a quoted word";
            return false;
          }
          word.push_back(line[i + 1]);
          i += 2;
          continue;
        }
        if (d == '"') {
          closed = true;
          ++i;
          break;
        }
        word.push_back(d);
        ++i;
      }
      if (!closed) {
        why = "a quoted word is not closed";
        return false;
      }
      // Rejects "ab"cd, which could be read as one word or two; a comment may follow directly.
      if (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') {
        why = "a quoted word must be followed by a blank";
        return false;
      }
    } else {
      while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') word.push_back(line[i++]);
    }
    words.push_back(std::move(word));
  }
  return true;
}

ScriptParseResult ParseScript(const std::string& text, const std::string& file) {
  ScriptParseResult result;
  // Editors may start the file with a UTF-8 byte-order mark and end lines with LF, CR LF or CR alone.
  std::size_t pos = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  int number = 0;
  while (pos < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", pos);
    const std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    // CR LF counts as one line end, so reported numbers agree with an editor's.
    if (end == std::string::npos) pos = text.size();
    else pos = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    ++number;
    std::vector<std::string> words;
    std::string why;
    if (!SplitWords(line, words, why)) {
      result.error = file + ":" + std::to_string(number) + ": " + why;
      result.errorLine = number;
      return result;
    }
    // Blank and comment lines have already been counted above, but give no command.
    if (words.empty()) continue;
    ScriptCommand cmd;
    cmd.line = number;
    cmd.verb = words[0];
    cmd.args.assign(words.begin() + 1, words.end());
    auto it = Verbs().find(cmd.verb);
    if (it == Verbs().end()) {
      result.error = file + ":" + std::to_string(number) + ": unknown verb \"" + cmd.verb + "\"";
      result.errorLine = number;
      return result;
    }
    const int count = static_cast<int>(cmd.args.size());
    // until takes one or two words, so a third is refused here with its usage line.
    if (count < it->second.minArgs || count > it->second.maxArgs) {
      result.error = file + ":" + std::to_string(number) + ": expected " + it->second.usage;
      result.errorLine = number;
      return result;
    }
    result.commands.push_back(std::move(cmd));
  }
  return result;
}

}  // namespace app
