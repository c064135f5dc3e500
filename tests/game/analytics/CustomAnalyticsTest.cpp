// Event names and the one repeat of a send that threw.
#include <climits>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/GameTestWorld.h"
#include "game/analytics/CustomAnalytics.h"

namespace {

using game::CustomAnalytics;
using platform::Analytics;
using testing_support::GameTestWorld;

struct NameCase {
  const char* label;
  std::function<void()> send;
  const char* expected;
};

class EventName : public ::testing::TestWithParam<NameCase> {};

TEST_P(EventName, SendsOneEventByThatNameAndLogsThatItWorked) {
  GameTestWorld w;
  GetParam().send();
  EXPECT_EQ(Analytics::Sent(), std::vector<std::string>{GetParam().expected});
  EXPECT_EQ(GameTestWorld::Count("Analytics Work"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, EventName,
    ::testing::Values(NameCase{"Started", [] { CustomAnalytics::LevelStarted(12); }, "Started_Level12"},
                      NameCase{"Paused", [] { CustomAnalytics::LevelPause(1); }, "Paused_Level1"},
                      NameCase{"Failed", [] { CustomAnalytics::LevelFail(21); }, "Failed_Level21"},
                      NameCase{"Completed", [] { CustomAnalytics::LevelComplete(30); }, "Completed_Level30"},
                      NameCase{"Resumed", [] { CustomAnalytics::LevelResume(4); }, "Resumed_Level4"},
                      NameCase{"Restarted", [] { CustomAnalytics::Restart(5); }, "Restarted_Level5"},
                      NameCase{"Next", [] { CustomAnalytics::NextLevel(6); }, "Next_Level6"},
                      NameCase{"Selected", [] { CustomAnalytics::LevelSelection(7); }, "Selected_Level7"},
                      NameCase{"Mode", [] { CustomAnalytics::ModeSelection(2); }, "Selected_Mode2"},
                      NameCase{"Zero", [] { CustomAnalytics::LevelStarted(0); }, "Started_Level0"},
                      NameCase{"Negative", [] { CustomAnalytics::LevelFail(-3); }, "Failed_Level-3"},
                      NameCase{"Lowest", [] { CustomAnalytics::LevelStarted(INT_MIN); }, "Started_Level-2147483648"},
                      NameCase{"MainMenuAsGiven", [] { CustomAnalytics::MainMenu("X"); }, "X"},
                      NameCase{"CustomAsGiven", [] { CustomAnalytics::CustomEventModified("Shop Opened"); }, "Shop Opened"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(CustomAnalytics, AThrownSendIsMadeOnceMoreAndItsResultCodeLogged) {
  GameTestWorld w;
  Analytics::ThrowNext();
  CustomAnalytics::LevelStarted(13);
  // The first attempt threw before the service kept it; the second went through.
  EXPECT_EQ(Analytics::Sent(), std::vector<std::string>{"Started_Level13"});
  EXPECT_TRUE(GameTestWorld::Logged("Ok"));
  EXPECT_FALSE(GameTestWorld::Logged("Analytics Work"));
  // The service throws once: the next event is back to normal.
  CustomAnalytics::LevelPause(13);
  EXPECT_EQ(GameTestWorld::Count("Analytics Work"), 1);
}

TEST(CustomAnalytics, AResultCodeOtherThanOkStillLogsThatItWorked) {
  GameTestWorld w;
  CustomAnalytics::MainMenu("");  // the service answers InvalidData for an empty name
  EXPECT_TRUE(Analytics::Sent().empty());
  EXPECT_TRUE(GameTestWorld::Logged("Analytics Work"));
  EXPECT_FALSE(GameTestWorld::Logged("InvalidData"));
}

// A send whose repeat fails too must still return to its caller, with a warning in the log. The
// log line after each attempt is where a second failure can be made to happen.
struct TwiceCase {
  const char* label;
  bool serviceThrowsFirst;  // the first attempt fails in the service itself
  std::function<void()> fail;
  const char* warning;
};

class FailsTwice : public ::testing::TestWithParam<TwiceCase> {};

TEST_P(FailsTwice, ReturnsAndWarns) {
  const TwiceCase& c = GetParam();
  GameTestWorld w;
  const int id = platform::Log::AddListener([&c](const platform::LogEntry& e) {
    if (e.level == platform::LogLevel::Info && (e.text == "Analytics Work" || e.text == "Ok")) c.fail();
  });
  if (c.serviceThrowsFirst) Analytics::ThrowNext();
  EXPECT_NO_THROW(CustomAnalytics::LevelFail(3));
  platform::Log::RemoveListener(id);

  const auto& recorded = platform::Log::Recorded();
  ASSERT_FALSE(recorded.empty());
  EXPECT_EQ(recorded.back().level, platform::LogLevel::Warning);
  EXPECT_EQ(recorded.back().text, c.warning);
  EXPECT_EQ(GameTestWorld::Count(c.warning), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, FailsTwice,
    ::testing::Values(
        // The log of the first attempt throws and the service throws on the repeat.
        TwiceCase{"ThenService", false,
                  [] {
                    Analytics::ThrowNext();
                    throw std::runtime_error("log full");
                  },
                  "Analytics: the event could not be sent: analytics service unavailable"},
        // The service throws, then the log of the repeat throws something that is no std::exception.
        TwiceCase{"ServiceThenOther", true, [] { throw 42; }, "Analytics: the event could not be sent"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
