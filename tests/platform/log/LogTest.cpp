/*
 * Drives the static logger with Info and Warning calls and checks what reaches stdout, a file, the
 * in-memory record and the listeners. Logger state is shared by the whole process, so the fixture
 * resets output, recording and listeners around each test. Texts full of braces and percent signs
 * show that a message is never treated as a format string. Tests that read a log file back switch
 * to no output first, so that the logger is done with the file.
 */
#include "platform/log/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Texts that a format-string mistake would mangle.
const std::vector<std::string> kAwkwardTexts = {
    "plain words",
    "{}",
    "{0} {1:>5} { unbalanced",
    "}} closing }",
    "100% done %s %d %% %n",
    "tab\there, unicode \xc3\xa9, trailing space ",
    "",
};

// A file that cannot be opened gives an empty string, so a missing log shows up as a wrong line
// count in the caller.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The newline that ends the last line adds no empty entry: "a\nb\n" gives two lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::UseNoOutput();
    Log::SetRecording(true);
    Log::ClearRecorded();
    // Process id plus test name keeps test processes running side by side out of each other's
    // folder.
    folder = fs::temp_directory_path() /
             ("army-log-test-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Only clears leftovers and does not create the folder, so the file tests start without one.
    fs::remove_all(folder);
  }
  // Listeners go first because their lambdas refer to locals of a test body that has already
  // ended. Output is switched off before the folder is deleted, so no log file is in use there.
  void TearDown() override {
    for (int id : listenerIds) Log::RemoveListener(id);
    Log::UseNoOutput();
    Log::SetRecording(true);
    Log::ClearRecorded();
    fs::remove_all(folder);
  }
  // Remembers the id for TearDown. A test may remove the listener earlier itself; the second
  // removal then relies on unknown ids being ignored.
  int Listen(Log::Listener listener) {
    const int id = Log::AddListener(std::move(listener));
    listenerIds.push_back(id);
    return id;
  }

  fs::path folder;
  std::vector<int> listenerIds;
};

TEST_F(LogTest, StdoutShowsLevelAndTextVerbatimInCallOrder) {
  std::string expected;
  Log::UseStdout();
  ::testing::internal::CaptureStdout();
  for (const std::string& text : kAwkwardTexts) {
    Log::Info(text);
    Log::Warning(text);
    // The empty text still gives a whole line, "info: " plus the newline.
    expected += "info: " + text + "\n" + "warning: " + text + "\n";
  }
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), expected);
}

TEST_F(LogTest, StdoutIsFlushedAfterEveryLine) {
  // A scripted run reads our output through a pipe while we are still running.
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  // Empties what stdio still holds into the real stdout; otherwise it would end up in the pipe
  // ahead of the line under test.
  std::fflush(stdout);
  const int savedStdout = dup(STDOUT_FILENO);
  dup2(pipeEnds[1], STDOUT_FILENO);
  Log::UseStdout();
  Log::Warning("first {}");
  char buffer[64] = {};
  // Read before stdout is restored and with no flush by the test, so the bytes can only be here if
  // the logger flushed them itself. With the write end still open, read waits as long as the pipe
  // is empty.
  const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer - 1);
  dup2(savedStdout, STDOUT_FILENO);
  close(savedStdout);
  close(pipeEnds[0]);
  close(pipeEnds[1]);
  // A failed read returns -1, which becomes length 0 here instead of a huge unsigned size.
  EXPECT_EQ(std::string(buffer, got > 0 ? static_cast<size_t>(got) : 0), "warning: first {}\n");
}

TEST_F(LogTest, UseStdoutTwiceWritesEachLineOnce) {
  Log::UseStdout();
  Log::UseStdout();
  ::testing::internal::CaptureStdout();
  Log::Info("once");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "info: once\n");
}

TEST_F(LogTest, NoOutputIsTheDefaultAndCanBeRestored) {
  ::testing::internal::CaptureStdout();
  Log::Info("silent");
  Log::UseStdout();
  Log::UseNoOutput();
  Log::Warning("silent again");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  // The record does not depend on the output: both silent lines are in it.
  EXPECT_EQ(Log::Recorded().size(), 2u);
}

TEST_F(LogTest, RecordsEntriesInOrderUntilTurnedOff) {
  Log::Info("a {}");
  Log::Warning("b %s");
  Log::SetRecording(false);
  Log::Info("not kept");
  // Turning recording back on keeps the earlier entries, so "c" becomes the third one.
  Log::SetRecording(true);
  Log::Info("c");

  const std::vector<LogEntry>& recorded = Log::Recorded();
  ASSERT_EQ(recorded.size(), 3u);
  EXPECT_EQ(recorded[0].level, LogLevel::Info);
  EXPECT_EQ(recorded[0].text, "a {}");
  EXPECT_EQ(recorded[1].level, LogLevel::Warning);
  EXPECT_EQ(recorded[1].text, "b %s");
  EXPECT_EQ(recorded[2].text, "c");

  Log::ClearRecorded();
  EXPECT_TRUE(Log::Recorded().empty());
}

TEST_F(LogTest, ListenersSeeEveryLineInOrderUntilRemoved) {
  std::vector<std::string> seen;
  // The prefixes "1:" and "2" show which listener ran, so the final list checks the calling order
  // as well as the texts.
  const int first = Listen([&](const LogEntry& e) { seen.push_back("1:" + e.text); });
  Listen([&](const LogEntry& e) {
    seen.push_back(std::string(e.level == LogLevel::Warning ? "2w:" : "2i:") + e.text);
  });
  Log::SetRecording(false);  // listeners do not depend on the record

  Log::Info("x");
  Log::Warning("{y}");
  Log::RemoveListener(first);
  Log::Info("z");
  Log::RemoveListener(12345);  // unknown ids are ignored

  EXPECT_THAT(seen, ElementsAre("1:x", "2i:x", "1:{y}", "2w:{y}", "2i:z"));
}

TEST_F(LogTest, ListenerMayRemoveItselfAddOthersAndLog) {
  std::vector<std::string> seen;
  // Declared before the lambda and captured by reference, since the id is known only once Listen
  // returns. The listener reads it later, when the first line is logged.
  int selfId = 0;
  selfId = Listen([&](const LogEntry& e) {
    seen.push_back("once:" + e.text);
    Log::RemoveListener(selfId);
    Listen([&](const LogEntry& later) { seen.push_back("added:" + later.text); });
  });
  // A listener that always logs must not recurse without end.
  Listen([&](const LogEntry& e) {
    // Each answer is one "+" longer, so the chain also ends on the test's side once a text reaches
    // 200 characters.
    if (e.text.size() < 200) Log::Info(e.text + "+");
  });

  Log::Info("a");
  Log::Info("b");

  // How many nested lines appear, and whether the added listener already sees "a", is left open;
  // it only has to see "b".
  EXPECT_EQ(seen.front(), "once:a");
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "once:a"), 1);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "once:b"), 0);
  EXPECT_NE(std::find(seen.begin(), seen.end(), "added:b"), seen.end());
  // The record keeps the nested lines right after the line that caused them.
  ASSERT_GE(Log::Recorded().size(), 3u);
  EXPECT_EQ(Log::Recorded()[0].text, "a");
  EXPECT_EQ(Log::Recorded()[1].text, "a+");
}

TEST_F(LogTest, FileSinkCreatesFolderAndAppendsTimestampedLines) {
  const fs::path file = folder / "nested" / "deeper" / "game.log";
  Log::UseFile(file);
  Log::Info("started {level}");
  Log::Warning("50% {} done");
  Log::UseNoOutput();

  // A second session appends to the same file.
  Log::UseFile(file);
  Log::Info("second session");
  Log::UseNoOutput();

  const std::vector<std::string> lines = Lines(ReadFile(file));
  // regex_match must cover the whole line, so anything extra before the stamp or after the text
  // fails. Braces in the message are escaped because they are repeat counts in a regex.
  const std::string stamp = R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3} )";
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(std::regex_match(lines[0], std::regex(stamp + R"(\[info\] started \{level\})"))) << lines[0];
  EXPECT_TRUE(std::regex_match(lines[1], std::regex(stamp + R"(\[warning\] 50% \{\} done)"))) << lines[1];
  EXPECT_TRUE(std::regex_match(lines[2], std::regex(stamp + R"(\[info\] second session)"))) << lines[2];
}

TEST_F(LogTest, StdoutAndFileBothReceiveEveryLine) {
  const fs::path file = folder / "both.log";
  Log::UseStdout();
  // Adds the file next to stdout instead of replacing it.
  Log::UseFile(file);
  ::testing::internal::CaptureStdout();
  Log::Info("one");
  Log::Warning("two");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "info: one\nwarning: two\n");
  Log::UseNoOutput();

  const std::vector<std::string> lines = Lines(ReadFile(file));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_THAT(lines[0], HasSubstr("[info] one"));
  EXPECT_THAT(lines[1], HasSubstr("[warning] two"));
}

TEST_F(LogTest, UnopenableFileWarnsOnceOnStderrAndLoggingGoesOn) {
  fs::create_directories(folder);
  // A regular file sits where the parent folder is needed, so neither creating the folder nor
  // opening the log can succeed.
  const fs::path blocker = folder / "not-a-folder";
  std::ofstream(blocker) << "a file where the log folder should be";
  const fs::path file = blocker / "game.log";

  Log::UseStdout();
  ::testing::internal::CaptureStderr();
  // The capture ends before anything is logged, so the single warning must come from this call.
  Log::UseFile(file);
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(Lines(errors).size(), 1u) << errors;
  EXPECT_THAT(errors, HasSubstr("warning:"));
  EXPECT_THAT(errors, HasSubstr(file.string()));

  ::testing::internal::CaptureStdout();
  // The failed file leaves the stdout output chosen earlier in place.
  Log::Info("still here");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "info: still here\n");
  EXPECT_EQ(Log::Recorded().back().text, "still here");
}

}  // namespace
}  // namespace platform
