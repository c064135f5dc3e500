#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "game/runtime/GameRuntime.h"
#include "app/Script.h"

namespace app {

/// Replays a parsed scenario script against a running game session on the virtual clock.
/// Exit status: 0 every command ran and every expectation held; 1 an expectation failed;
/// 2 the script cannot be run. Messages go to stderr as "FILE:LINE: ...".
class ScriptRunner {
 public:
  ScriptRunner(game::GameRuntime& session, std::string file, std::vector<ScriptCommand> commands);
  int Run();

 private:
  struct Stop {
    int status;
    std::string message;
  };
  void Execute(const ScriptCommand& cmd);
  void Frame();
  void RunFrames(long long n);
  void Expect(bool holds, const std::string& what, const std::string& found);
  [[noreturn]] void Fail(const std::string& what, const std::string& found);
  [[noreturn]] void Unrunnable(const std::string& why);
  long long ParseInt(const std::string& word, const char* what);
  double ParseNumber(const std::string& word, const char* what);
  bool ParseBool(const std::string& word);

  void ExpectLog(const std::string& text, bool present);
  void ExpectAnalytics(const std::string& name, bool present);
  void ExpectSound(const std::string& clip);
  void Teleport(const ScriptCommand& cmd);
  void Until(const std::string& text, double seconds);
  void Click(const ScriptCommand& cmd);
  void Call(const ScriptCommand& cmd);
  void Ads(const ScriptCommand& cmd);
  void Key(const std::string& name);
  void App(const std::string& what);
  void ReleasePendingKey();
  void ExpectBanner(const std::string& which);
  std::string Placement(const std::string& word);

  struct FieldValue {
    const void* address = nullptr;
    const platform::FieldOps* ops = nullptr;
  };
  FieldValue ResolveField(const std::string& path);
  platform::GameObject* ResolveObjectField(const std::string& path);

  game::GameRuntime& session_;
  std::string file_;
  std::vector<ScriptCommand> commands_;
  const ScriptCommand* current_ = nullptr;
  std::size_t logMark_ = 0;
  std::size_t analyticsMark_ = 0;
  std::size_t soundMark_ = 0;
  bool quit_ = false;
  int pendingKeyUp_ = 0;  // keycode of a `key` press to release after the next frame; 0 none
};

}  // namespace app
