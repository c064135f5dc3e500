#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning };

// One line of the engine log, as recorded and as handed to listeners.
struct LogEntry {
  LogLevel level;
  std::string text;
};

// The engine log: one process-wide, single-threaded stream of lines. Lines go, in call order, to the
// in-memory record, to the output sinks (standard output and/or a file) and to the listeners.
// Text is written exactly as given; it is never read as a format string.
class Log {
 public:
  // Writes one line at information level.
  static void Info(std::string_view text);
  // Writes one line at warning level.
  static void Warning(std::string_view text);

  // Adds standard output as a sink: "info: TEXT" / "warning: TEXT", flushed after every line.
  static void UseStdout();
  // Adds the platform's console as a sink: standard output on a desktop and in a browser build (where
  // it reaches the page's console), logcat on Android (tag "ArmyTraining").
  static void UseConsole();
  // Appends lines with a timestamp and level to `file` (replacing any earlier log file), creating its
  // folder; if the file cannot be opened, one warning goes to stderr and logging goes on without it.
  static void UseFile(const std::filesystem::path& file);
  // Removes every output sink (the default); recording and listeners are unaffected.
  static void UseNoOutput();

  // Keeps every line in memory when on (the default).
  static void SetRecording(bool on);
  // The lines kept since start or the last ClearRecorded, oldest first.
  static const std::vector<LogEntry>& Recorded();
  // Forgets the recorded lines.
  static void ClearRecorded();

  using Listener = std::function<void(const LogEntry&)>;
  // Calls `listener` for every later line, in order, after the sinks; returns an id for RemoveListener.
  static int AddListener(Listener listener);
  // Stops calling the listener with this id; unknown ids are ignored. Safe from inside a listener.
  static void RemoveListener(int id);
};

}  // namespace platform
