#include "platform/store/SqliteProgressStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include "StoreTestSupport.h"

namespace platform {
namespace {

using namespace testing_store;

constexpr int kRounds = 3;
constexpr int kAcksBeforeKill = 40;

std::string RoundKey(int round, int32_t i) { return "round" + std::to_string(round) + "_" + std::to_string(i); }
int32_t RoundValue(int round, int32_t i) { return round * 100000 + i * 7 + 1; }

// The child writes without end and reports each SetInt that has returned; the parent kills it
// mid-stream. Every value the child reported must be there after the kill.
[[noreturn]] void WriteUntilKilled(const fs::path& file, int round, int ackFd) {
  auto store = SqliteProgressStore::Open(file, nullptr);
  if (!store) _exit(2);
  for (int32_t i = 0; i < 1000000; ++i) {
    store->SetInt(RoundKey(round, i), RoundValue(round, i));
    store->SetInt("counter", round * 100000 + i);
    if (write(ackFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
  }
  _exit(4);
}

class SqliteProgressStoreKillTest : public StoreTest {};

TEST_F(SqliteProgressStoreKillTest, KilledWriterKeepsEveryAcknowledgedValue) {
  std::vector<int32_t> lastAck(kRounds, -1);
  for (int round = 0; round < kRounds; ++round) {
    int acks[2];
    ASSERT_EQ(pipe(acks), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(acks[0]);
      WriteUntilKilled(file, round, acks[1]);
    }
    close(acks[1]);

    int received = 0;
    bool killed = false;
    int32_t ack = 0;
    // Keep reading after the kill: acknowledgements already in the pipe count too.
    while (read(acks[0], &ack, sizeof ack) == static_cast<ssize_t>(sizeof ack)) {
      lastAck[round] = ack;
      if (++received == kAcksBeforeKill && !killed) {
        kill(child, SIGKILL);
        killed = true;
      }
    }
    close(acks[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended early, status " << status;
    ASSERT_GE(lastAck[round], kAcksBeforeKill - 1);

    // The parent reopens after each kill, over whatever the killed process left behind.
    std::string error;
    auto store = SqliteProgressStore::Open(file, &error);
    ASSERT_NE(store, nullptr) << error;
    for (int r = 0; r <= round; ++r) {
      for (int32_t i = 0; i <= lastAck[r]; ++i) {
        ASSERT_EQ(store->GetInt(RoundKey(r, i)), RoundValue(r, i)) << RoundKey(r, i);
      }
    }
    // One more write may have committed between the last report and the kill.
    const int32_t counter = store->GetInt("counter");
    EXPECT_GE(counter, round * 100000 + lastAck[round]);
    EXPECT_LE(counter, round * 100000 + lastAck[round] + 1);
  }
  EXPECT_FALSE(fs::exists(WithSuffix(file, ".damaged-1")));
  EXPECT_TRUE(Warnings().empty());
}

}  // namespace
}  // namespace platform
