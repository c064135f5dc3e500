#pragma once
#include <string>
#include <vector>

namespace app {

/// One command of a scenario script: its verb, its words and where it stands in the file.
struct ScriptCommand {
  int line = 0;
  std::string verb;
  std::vector<std::string> args;
};

struct ScriptParseResult {
  std::vector<ScriptCommand> commands;
  std::string error;  // "FILE:LINE: why" when the script cannot be run
  int errorLine = 0;
};

/// Splits a script into commands: one a line, '#' comments, blanks between words, double-quoted
/// words with \" and \\ escapes. Checks every verb and its argument count before anything runs.
ScriptParseResult ParseScript(const std::string& text, const std::string& file);

/// Splits one line into words; returns false (with `why`) on an unterminated quote or bad escape.
bool SplitWords(const std::string& line, std::vector<std::string>& words, std::string& why);

}  // namespace app
