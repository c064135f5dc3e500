// Progress is never lost or hidden without a word: one writer per data folder, files SQLite cannot
// use moved aside with what they still hold carried over, and a store that cannot be written still
// showing what was stored.
#include "platform/store/SqliteProgressStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "StoreTestSupport.h"

namespace platform {
namespace {

using namespace testing_store;
using ::testing::HasSubstr;

// Adds a way to fill the fixture's file before a test spoils, locks or limits it. The keys run
// from 0 to rows - 1, so a store of 20 rows ends at "key_19", and MakeStore(0) leaves a valid
// store with no values.
class StoreRecoveryTest : public StoreTest {
 protected:
  // A store holding `rows` values "key_N" = N, cleanly closed.
  void MakeStore(int rows) {
    auto store = SqliteProgressStore::Open(file, nullptr);
    ASSERT_NE(store, nullptr);
    for (int i = 0; i < rows; ++i) store->SetInt("key_" + std::to_string(i), i);
  }
};

TEST_F(StoreRecoveryTest, SecondGameOnTheFolderReadsButNeverUndoesTheFirst) {
  MakeStore(0);
  // The temporary store is destroyed at the end of this statement, so it no longer holds the
  // folder when `a` opens and becomes the writer.
  SqliteProgressStore::Open(file, nullptr)->SetInt("LevelLock", 3);
  auto a = SqliteProgressStore::Open(file, nullptr);
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(a->ReadOnly());
  // Forgets what was logged so far, so that the count below covers only the second open.
  Log::ClearRecorded();
  auto b = SqliteProgressStore::Open(file, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->ReadOnly());
  EXPECT_EQ(b->GetInt("LevelLock"), 3) << "the second game shows the stored progress";
  const std::vector<std::string> warnings = Warnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("another game"));
  EXPECT_THAT(warnings[0], HasSubstr("cannot be kept"));

  // Both stores now hold their own LevelLock: 7 through the writer and 4 in the read-only one.
  // Only the 7 may be in the file once both are closed.
  a->SetInt("LevelLock", 7);
  b->SetInt("LevelLock", 4);  // B wins level 3 with its stale view
  EXPECT_EQ(b->GetInt("LevelLock"), 4) << "for its own session";
  EXPECT_EQ(Warnings().size(), 1u) << "said once, at open";
  b.reset();
  a.reset();
  EXPECT_EQ(SqliteProgressStore::Open(file, nullptr)->GetInt("LevelLock"), 7);
}

TEST_F(StoreRecoveryTest, AKilledGameLeavesNoLock) {
  MakeStore(1);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // SIGKILL runs no destructor, so the child's store is never closed. If raise failed, _exit would
  // end the child normally and the WIFSIGNALED check would catch it.
  if (child == 0) {
    auto store = SqliteProgressStore::Open(file, nullptr);
    store->SetInt("from_the_killed_game", 5);
    raise(SIGKILL);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  Log::ClearRecorded();
  auto store = SqliteProgressStore::Open(file, nullptr);
  ASSERT_NE(store, nullptr);
  // A writable store shows that the lock ended with its process, and the value 5 that the write
  // was in the file before the kill.
  EXPECT_FALSE(store->ReadOnly());
  EXPECT_EQ(store->GetInt("from_the_killed_game"), 5);
  EXPECT_TRUE(Warnings().empty());
}

struct UnusableFileCase {
  const char* name;
  void (*spoil)(const fs::path& file);  // applied to a store of 20 rows
  // Zero also selects the other wording of the warning, "nothing could be read back".
  size_t keptRows;                      // rows the fresh store carries over
  const char* why;                      // in the warning
};

const UnusableFileCase kUnusableFiles[] = {
    {"EmptyFile", [](const fs::path& f) { WriteBytes(f, ""); }, 0, "it was empty"},
    {"UnsupportedSchemaFormat",
     [](const fs::path& f) {
       std::string bytes = ReadBytes(f);
       // Byte 47 is the last byte of the big-endian schema format number in the SQLite header, so
       // the file now claims format 5.
       bytes[47] = 5;
       WriteBytes(f, bytes);
     },
     0, "unsupported schema format 5"},
    {"WalIsAFolder", [](const fs::path& f) { fs::create_directory(WithSuffix(f, "-wal")); }, 20, "-wal"},
    {"ShmIsAPipe", [](const fs::path& f) { mkfifo(WithSuffix(f, "-shm").c_str(), 0644); }, 20, "-shm"},
    {"JournalIsAFolder", [](const fs::path& f) { fs::create_directory(WithSuffix(f, "-journal")); }, 20, "-journal"},
    {"NewerFormatWithRows",
     [](const fs::path& f) {
       sqlite3* db = nullptr;
       sqlite3_open(f.c_str(), &db);
       // Only the version number changes; the rows stay readable, which is why all 20 are expected
       // back.
       sqlite3_exec(db, "PRAGMA user_version=9", nullptr, nullptr, nullptr);
       sqlite3_close(db);
     },
     20, "format version is 9"},
};

class UnusableFileTest : public StoreRecoveryTest, public ::testing::WithParamInterface<UnusableFileCase> {};

TEST_P(UnusableFileTest, MovedAsideWithWhatItStillHoldsAndOneWarning) {
  const UnusableFileCase& c = GetParam();
  MakeStore(20);
  c.spoil(file);
  // The first run meets the spoiled file and must replace it; the second opens the replacement,
  // which must behave like an ordinary store.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    Log::ClearRecorded();
    auto store = SqliteProgressStore::Open(file, nullptr);
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->ReadOnly());
    const std::vector<std::string> warnings = Warnings();
    if (run == 0) {
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_THAT(warnings[0], HasSubstr(c.why));
      EXPECT_THAT(warnings[0], HasSubstr(WithSuffix(file, ".damaged-1").string()));
      EXPECT_THAT(warnings[0], HasSubstr(c.keptRows == 0 ? "nothing could be read back"
                                                         : std::to_string(c.keptRows) + " stored values were read back"));
      store->SetInt("after", 1);
    } else {
      // The streamed text is evaluated only when the check fails, so warnings[0] is not touched
      // while the list is empty.
      EXPECT_TRUE(warnings.empty()) << "the fresh store opens cleanly: " << warnings[0];
      EXPECT_EQ(store->GetInt("after"), 1) << "new progress is kept";
    }
    // "key_19" is the last of the 20 rows. It is checked in both runs, so carried-over rows must
    // also be stored in the fresh file, not just held in memory.
    EXPECT_EQ(store->HasKey("key_19"), c.keptRows > 0);
    if (c.keptRows > 0) {
      EXPECT_EQ(store->GetInt("key_19"), 19);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Files, UnusableFileTest, ::testing::ValuesIn(kUnusableFiles),
                         [](const ::testing::TestParamInfo<UnusableFileCase>& p) { return std::string(p.param.name); });

TEST_F(StoreRecoveryTest, FullDiskAtStartShowsTheStoredProgress) {
  MakeStore(5);
  // No file may grow: SQLite cannot even make the log's index, as on a full disk.
  struct rlimit before {};
  getrlimit(RLIMIT_FSIZE, &before);
  struct rlimit none = before;
  // Only the soft limit drops to zero; the hard limit keeps its value, so the process may raise
  // the soft one again afterwards.
  none.rlim_cur = 0;
  // The default action of SIGXFSZ would end the test process; when it is ignored, the write fails
  // with an error instead.
  signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &none);
  Log::ClearRecorded();
  auto store = SqliteProgressStore::Open(file, nullptr);
  // Taken before the SetInt below, so the list holds only what opening the store reported.
  std::vector<std::string> warnings = Warnings();
  if (store) store->SetInt("key_4", 40);
  // The limit and the signal are restored before the first ASSERT, because a failing ASSERT leaves
  // the function and later tests in this process would keep the zero limit.
  setrlimit(RLIMIT_FSIZE, &before);
  signal(SIGXFSZ, SIG_DFL);

  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->ReadOnly());
  EXPECT_EQ(store->GetInt("key_3"), 3);
  EXPECT_EQ(store->GetInt("key_4"), 40) << "for this session";
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("cannot be written"));
  EXPECT_THAT(warnings[0], HasSubstr("cannot be kept"));
  store.reset();
  // MakeStore wrote 4 for this key, so reading 4 shows that the 40 lived only in the closed
  // store's memory.
  EXPECT_EQ(SqliteProgressStore::Open(file, nullptr)->GetInt("key_4"), 4) << "the file was not touched";
}

}  // namespace
}  // namespace platform
