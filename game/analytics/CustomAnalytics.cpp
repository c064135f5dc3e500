/*
 * Builds an event name from a fixed prefix and a number or caller's text, then sends it to the
 * analytics service. The public methods all go through Send, which absorbs exceptions from the
 * service so that game flow continues.
 */
#include "game/analytics/CustomAnalytics.h"

#include <exception>

#include "platform/analytics/Analytics.h"
#include "platform/log/Log.h"

namespace game {

using platform::Analytics;
using platform::Log;

void CustomAnalytics::Send(const std::string& prefix, const std::string& suffix) {
  try {
    const std::string name = prefix + suffix;
    Analytics::CustomEvent(name);
    Log::Info("Analytics Work");
  } catch (...) {
    // The name is built again because the first one went out of scope with its try block, and
    // building it can itself throw. There is no third attempt.
    try {
      const std::string name = prefix + suffix;
      const platform::AnalyticsResult result = Analytics::CustomEvent(name);
      Log::Info(platform::AnalyticsResultName(result));
    } catch (const std::exception& e) {
      // The callers' next steps (ad requests) must still run: report and carry on.
      Log::Warning(std::string("Analytics: the event could not be sent: ") + e.what());
    } catch (...) {
      // A thrown object that is not a std::exception has no what() to report, hence the fixed
      // text.
      Log::Warning("Analytics: the event could not be sent");
    }
  }
}

// The number follows the prefix with no separator or padding: level 7 gives "Started_Level7".
void CustomAnalytics::LevelStarted(int level) { Send("Started_Level", std::to_string(level)); }
void CustomAnalytics::LevelPause(int level) { Send("Paused_Level", std::to_string(level)); }
void CustomAnalytics::LevelFail(int level) { Send("Failed_Level", std::to_string(level)); }
void CustomAnalytics::LevelComplete(int level) { Send("Completed_Level", std::to_string(level)); }
void CustomAnalytics::LevelResume(int level) { Send("Resumed_Level", std::to_string(level)); }
void CustomAnalytics::Restart(int level) { Send("Restarted_Level", std::to_string(level)); }
void CustomAnalytics::NextLevel(int level) { Send("Next_Level", std::to_string(level)); }
void CustomAnalytics::LevelSelection(int level) { Send("Selected_Level", std::to_string(level)); }
void CustomAnalytics::ModeSelection(int ModeName) { Send("Selected_Mode", std::to_string(ModeName)); }
void CustomAnalytics::MainMenu(const std::string& EventName) { Send(EventName, ""); }
void CustomAnalytics::CustomEventModified(const std::string& EventName) { Send(EventName, ""); }

}  // namespace game
