/*
 * Checks what a store returns and reports when its values, its file or its location are awkward.
 * The tests open a store on a path in the fixture's folder, disturb it through a second SQLite
 * connection, a file removal or a size limit, and compare the values it returns with the warnings
 * it logged. A write that the file refuses must still be readable in that session. Warnings add up
 * from SetUp until they are cleared, so an expected count covers each open and read since then. A
 * store is closed before its file is opened again, so the next one can be the writer.
 */
#include "platform/store/SqliteProgressStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include "StoreTestSupport.h"

namespace platform {
namespace {

using namespace testing_store;
using ::testing::HasSubstr;

// Runs SQL on the file with a connection of its own, as a person editing the file would.
void RawExec(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  // A failing ASSERT leaves only this helper; the calling test goes on and fails at its own
  // checks.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "") << " in " << sql;
  // The message is still null when the SQL succeeded, and sqlite3_free accepts null.
  sqlite3_free(message);
  sqlite3_close(db);
}

int64_t RawCount(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_stmt* statement = nullptr;
  int64_t count = -1;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW) {
    count = sqlite3_column_int64(statement, 0);
  }
  // The statement has to go first: sqlite3_close refuses to close a connection that still has one.
  // Finalizing a null statement does nothing.
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return count;
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. A failed open
// therefore still returns null, and callers that go on to use the store check for it.
std::unique_ptr<SqliteProgressStore> OpenOrFail(const fs::path& file) {
  std::string error;
  auto store = SqliteProgressStore::Open(file, &error);
  EXPECT_NE(store, nullptr) << error;
  return store;
}

class SqliteProgressStoreTest : public StoreTest {};

TEST_F(SqliteProgressStoreTest, ValuesSurviveReopenAndKeysStayPlainText) {
  // The two folders in between do not exist yet, so the open has to create them.
  const fs::path nested = folder / "data" / "army-training" / "progress.db";
  {
    auto store = OpenOrFail(nested);
    ASSERT_NE(store, nullptr);
    for (const KeyValue& pair : AwkwardPairs()) store->SetInt(pair.key, pair.value);
    // This key is already among the pairs, with the same value. The 12 pairs and this extra write
    // make 13 calls, but the row count below must be 12.
    store->SetInt("level_1_best", 4711);  // an overwrite is an update, not a second row
  }
  auto store = OpenOrFail(nested);
  ASSERT_NE(store, nullptr);
  for (const KeyValue& pair : AwkwardPairs()) {
    EXPECT_TRUE(store->HasKey(pair.key)) << pair.key;
    EXPECT_EQ(store->GetInt(pair.key), pair.value) << pair.key;
  }
  // A missing key and a stored zero both read as 0; only HasKey tells them apart.
  EXPECT_EQ(store->GetInt("never written"), 0);
  EXPECT_FALSE(store->HasKey("never written"));
  // One of the pairs has the 10-byte key "nul\0inside". Had it been cut at its NUL byte, it would
  // have been stored as "nul".
  EXPECT_FALSE(store->HasKey("nul"));
  store.reset();

  // The SQL-looking key is a row like the others, and the table is intact.
  EXPECT_EQ(RawCount(nested, "SELECT count(*) FROM prefs"), static_cast<int64_t>(AwkwardPairs().size()));
  EXPECT_EQ(RawCount(nested, "PRAGMA user_version"), SqliteProgressStore::kFormatVersion);
  EXPECT_TRUE(Warnings().empty());
}

// One value placed in the file by hand and what GetInt must make of it. sqlValue is pasted into
// the INSERT as SQL, so text and blobs carry their own quoting.
struct StoredValueCase {
  const char* name;
  const char* sqlValue;
  int32_t expected;
  bool warns;
};

class StoredValueTest : public StoreTest, public ::testing::WithParamInterface<StoredValueCase> {};

TEST_P(StoredValueTest, ReadsAsSoundDefault) {
  const StoredValueCase& c = GetParam();
  // Opening and closing once creates the prefs table that the raw INSERT needs.
  OpenOrFail(file).reset();
  RawExec(file, std::string("INSERT INTO prefs VALUES('edited', ") + c.sqlValue + ")");

  auto store = OpenOrFail(file);
  ASSERT_NE(store, nullptr);
  // Integers outside the int32 range are clamped to the nearer end, so 2147483648 reads as
  // 2147483647, while a real, text or blob reads as 0.
  EXPECT_EQ(store->GetInt("edited"), c.expected);
  // The row counts as present even when its value could not be used and 0 was returned.
  EXPECT_TRUE(store->HasKey("edited"));
  const std::vector<std::string> warnings = Warnings();
  if (c.warns) {
    // The open, GetInt and HasKey together may warn only once about the value.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr("'edited'"));
    EXPECT_THAT(warnings[0], HasSubstr(file.string()));
  } else {
    EXPECT_TRUE(warnings.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    EditedFiles, StoredValueTest,
    ::testing::Values(StoredValueCase{"HighestInt32", "2147483647", 2147483647, false},
                      StoredValueCase{"LowestInt32", "-2147483648", -2147483647 - 1, false},
                      StoredValueCase{"AboveInt32", "2147483648", 2147483647, true},
                      StoredValueCase{"FarAbove", "9223372036854775807", 2147483647, true},
                      StoredValueCase{"FarBelow", "-9223372036854775808", -2147483647 - 1, true},
                      StoredValueCase{"Real", "1.5", 0, true},
                      StoredValueCase{"HugeReal", "1e300", 0, true},
                      StoredValueCase{"Text", "'lots'", 0, true},
                      StoredValueCase{"Blob", "x'00ff'", 0, true}),
    [](const ::testing::TestParamInfo<StoredValueCase>& p) { return std::string(p.param.name); });

// Runs `body` in a child process, so process-wide limits stay there; returns its exit code.
template <typename Body>
int InChild(Body body) {
  const pid_t child = fork();
  // _exit ends the child here; otherwise it would run on as a second copy of the test and remove
  // the folder the parent still uses.
  if (child == 0) _exit(body());
  int status = 0;
  waitpid(child, &status, 0);
  // A child ended by a signal gives 128 plus the signal number, so SIGKILL, which is 9, gives 137
  // and cannot be taken for one of the body's own codes.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_F(SqliteProgressStoreTest, FullDiskWarnsAndKeepsValueForTheSession) {
  {
    auto store = OpenOrFail(file);
    ASSERT_NE(store, nullptr);
    store->SetInt("saved", 1);
  }
  // A gtest failure inside the child would not reach the parent's result, so each check returns
  // its own code, from 10 to 16, and 0 means that all passed.
  const int code = InChild([&] {
    auto store = SqliteProgressStore::Open(file, nullptr);
    if (!store) return 10;
    store->SetInt("warm", 2);  // the log file now exists and has its first frames
    Log::ClearRecorded();
    // No file may grow any more: the next commit cannot append to the write-ahead log.
    signal(SIGXFSZ, SIG_IGN);
    // The limit is a cap on a file's total size, not on further growth. It is therefore taken from
    // the larger of the two files: with a database of 4096 bytes and a log of 20000, the cap is
    // 20000 and the log is already at it.
    const rlim_t size = static_cast<rlim_t>(std::max(fs::file_size(file), fs::file_size(WithSuffix(file, "-wal"))));
    const rlimit limit{size, size};
    // This lowers the hard limit as well, which an ordinary process cannot raise again. It ends
    // with the child.
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 11;
    store->SetInt("unsaved", 3);
    if (store->GetInt("unsaved") != 3 || !store->HasKey("unsaved")) return 12;
    if (store->GetInt("saved") != 1) return 13;
    const std::vector<std::string> warnings = Warnings();
    if (warnings.size() != 1) return 14;
    if (warnings[0].find("'unsaved'") == std::string::npos) return 15;
    // SQLite may report the refused write as an I/O error or as a full disk, so either word will
    // do.
    if (warnings[0].find("error") == std::string::npos && warnings[0].find("full") == std::string::npos) return 16;
    return 0;
  });
  EXPECT_EQ(code, 0);

  auto store = OpenOrFail(file);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("saved"), 1);
  EXPECT_EQ(store->GetInt("warm"), 2);
  // The value was held only in the child's memory, so a new store must not know it.
  EXPECT_FALSE(store->HasKey("unsaved"));
  EXPECT_FALSE(fs::exists(WithSuffix(file, ".damaged-1")));
}

TEST_F(SqliteProgressStoreTest, RemovedFileWarnsOnWriteAndKeepsValueForTheSession) {
  auto store = OpenOrFail(file);
  ASSERT_NE(store, nullptr);
  store->SetInt("before", 1);
  EXPECT_TRUE(Warnings().empty());
  // On Linux a removed file lives on while it is open, so SQLite could go on writing to a file
  // that no path leads to. The store has to notice the removal for the warning below to appear.
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(WithSuffix(file, suffix));

  store->SetInt("after", 2);
  EXPECT_EQ(store->GetInt("after"), 2);
  EXPECT_EQ(store->GetInt("before"), 1);
  const std::vector<std::string> warnings = Warnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("'after'"));
  EXPECT_THAT(warnings[0], HasSubstr("removed"));
}

TEST_F(SqliteProgressStoreTest, LockedByAnotherWriterWarnsAndKeepsValue) {
  auto store = OpenOrFail(file);
  ASSERT_NE(store, nullptr);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write, so the
  // store's next commit is refused.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  store->SetInt("blocked", 5);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  EXPECT_EQ(store->GetInt("blocked"), 5);
  const std::vector<std::string> warnings = Warnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("database is locked"));
  store->SetInt("later", 6);  // the store recovers once the lock is gone
  // The record was not cleared, so a count that stays at 1 means the later write raised no
  // warning.
  EXPECT_EQ(Warnings().size(), 1u);
}

// Lives outside the test because the hook's lambda captures nothing. The test sets it to zero
// first, since it keeps its value when the test is repeated in one process.
int committedWrites = 0;

TEST_F(SqliteProgressStoreTest, CommittedWriteHookFollowsOnlyWritesThatReachedTheFile) {
  committedWrites = 0;
  // The hook is set before the open so that the commit creating the schema is counted too.
  SqliteProgressStore::SetCommittedWriteHook([] { ++committedWrites; });
  auto store = OpenOrFail(file);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(committedWrites, 1);  // the new file's schema
  store->SetInt("saved", 1);
  EXPECT_EQ(committedWrites, 2);

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  store->SetInt("blocked", 2);  // refused by the file: nothing new to copy anywhere
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(committedWrites, 2);

  // The hook belongs to the class, not to one store, so it would stay set for later tests if it
  // were not cleared here.
  SqliteProgressStore::SetCommittedWriteHook(nullptr);
  store->SetInt("unhooked", 3);
  EXPECT_EQ(committedWrites, 2);
}

TEST_F(SqliteProgressStoreTest, EmptyFileIsKeptAsideWithAWarning) {
  // A store whose bytes were lost reads as empty: the player is told, and the empty file kept.
  WriteBytes(file, "");
  auto store = OpenOrFail(file);
  ASSERT_NE(store, nullptr);
  store->SetInt("k", 1);
  EXPECT_TRUE(fs::exists(WithSuffix(file, ".damaged-1")));
  const std::vector<std::string> warnings = Warnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("it was empty"));
  // Closes the store so that the next open reads the value from the replacement file, not from
  // this store's memory.
  store.reset();
  EXPECT_EQ(OpenOrFail(file)->GetInt("k"), 1);
}

// A path where no store can be made. Each function prepares the obstacle in the test's folder
// where one is needed, and returns the path to open.
struct UnusableCase {
  const char* name;
  fs::path (*make)(const fs::path& folder);  // returns the store path to try
};

class UnusableLocationTest : public StoreTest, public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableLocationTest, ReturnsNullWithAnError) {
  const fs::path target = GetParam().make(folder);
  std::string error;
  EXPECT_EQ(SqliteProgressStore::Open(target, &error), nullptr);
  // The message must name the path that was tried, so that the player or maintainer can find the
  // obstacle.
  EXPECT_THAT(error, HasSubstr(target.string()));
  EXPECT_EQ(SqliteProgressStore::Open(target, nullptr), nullptr);  // a null error pointer is fine
}

INSTANTIATE_TEST_SUITE_P(
    Locations, UnusableLocationTest,
    ::testing::Values(
        UnusableCase{"FolderIsAFile",
                     [](const fs::path& folder) {
                       WriteBytes(folder / "blocker", "a file where a folder should be");
                       // Here the missing "sub" folder would have to be created beneath a plain
                       // file; in the next case the file itself stands where the parent folder
                       // should be.
                       return folder / "blocker" / "sub" / "progress.db";
                     }},
        UnusableCase{"ParentIsAFile",
                     [](const fs::path& folder) {
                       WriteBytes(folder / "blocker", "a file where a folder should be");
                       return folder / "blocker" / "progress.db";
                     }},
        UnusableCase{"StoreIsAFolder",
                     [](const fs::path& folder) {
                       // The store's own path is taken by a folder. Unlike the unusable files that
                       // are moved aside with a warning, this must end in null and an error.
                       fs::create_directories(folder / "progress.db");
                       return folder / "progress.db";
                     }},
        UnusableCase{"ReadOnlySystemFolder", [](const fs::path&) { return fs::path("/proc/army-progress.db"); }}),
    [](const ::testing::TestParamInfo<UnusableCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace platform
