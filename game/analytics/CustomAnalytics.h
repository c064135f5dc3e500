#pragma once
#include <string>

namespace game {

/// Level milestones sent to the analytics service as named custom events ("Started_Level12").
class CustomAnalytics {
 public:
  static void LevelStarted(int level);
  static void LevelPause(int level);
  static void LevelFail(int level);
  static void LevelComplete(int level);
  static void LevelResume(int level);
  static void Restart(int level);
  static void NextLevel(int level);
  static void LevelSelection(int level);
  static void ModeSelection(int ModeName);
  static void MainMenu(const std::string& EventName);
  static void CustomEventModified(const std::string& EventName);

 private:
  /// Sends the event; on a thrown error it sends once more and logs that attempt's result code.
  static void Send(const std::string& prefix, const std::string& suffix);
};

}  // namespace game
