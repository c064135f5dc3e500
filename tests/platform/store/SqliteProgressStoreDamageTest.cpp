#include "platform/store/SqliteProgressStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <random>

#include "StoreTestSupport.h"

namespace platform {
namespace {

using namespace testing_store;
using ::testing::HasSubstr;

std::string RandomBytes(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
  return bytes;
}

// The bytes of a real, cleanly closed store with enough rows to span many pages.
std::string RealStoreBytes(const fs::path& scratch) {
  {
    auto store = SqliteProgressStore::Open(scratch, nullptr);
    for (int i = 0; i < 400; ++i) store->SetInt("mission_" + std::to_string(i) + "_best_time_in_ms", i);
  }
  std::string bytes = ReadBytes(scratch);
  fs::remove(scratch);
  return bytes;
}

std::string DatabaseBytes(const fs::path& scratch, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open(scratch.c_str(), &db);
  sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  sqlite3_close(db);
  std::string bytes = ReadBytes(scratch);
  fs::remove(scratch);
  return bytes;
}

struct DamageCase {
  const char* name;
  std::string (*make)(const fs::path& scratch);  // the bytes of the unreadable file
};

const DamageCase kDamageCases[] = {
    {"RandomBytes", [](const fs::path&) { return RandomBytes(16384, 7); }},
    {"TextFile", [](const fs::path&) { return std::string("level_1=3\nlevel_2=5\n"); }},
    {"TruncatedToHalf",
     [](const fs::path& scratch) {
       std::string bytes = RealStoreBytes(scratch);
       return bytes.substr(0, bytes.size() / 2);
     }},
    {"TruncatedToFirstPage", [](const fs::path& scratch) { return RealStoreBytes(scratch).substr(0, 4096); }},
    {"TruncatedInsideHeader", [](const fs::path& scratch) { return RealStoreBytes(scratch).substr(0, 60); }},
    {"PagesOverwritten",
     [](const fs::path& scratch) {
       std::string bytes = RealStoreBytes(scratch);
       const std::string noise = RandomBytes(4096, 9);
       bytes.replace(4096, noise.size(), noise);
       return bytes;
     }},
    {"AnotherProgramsDatabase",
     [](const fs::path& scratch) {
       return DatabaseBytes(scratch, "CREATE TABLE scores(name TEXT, points REAL); INSERT INTO scores VALUES('a', 1);");
     }},
    {"PrefsTableOfAnotherShape",
     [](const fs::path& scratch) {
       return DatabaseBytes(scratch, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT); PRAGMA user_version=1;");
     }},
    {"NewerFormatVersion",
     [](const fs::path& scratch) {
       return DatabaseBytes(scratch,
                            "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL); PRAGMA user_version=2;");
     }},
};

class DamagedStoreTest : public StoreTest, public ::testing::WithParamInterface<DamageCase> {
 protected:
  // Puts the damaged bytes at `file`, opens, and checks it went to `aside` untouched.
  void ExpectMovedAsideAndFreshStore(const std::string& damaged, const fs::path& aside) {
    WriteBytes(file, damaged);
    Log::ClearRecorded();
    std::string error;
    auto store = SqliteProgressStore::Open(file, &error);
    ASSERT_NE(store, nullptr) << error;

    ASSERT_TRUE(fs::exists(aside)) << aside;
    EXPECT_TRUE(ReadBytes(aside) == damaged) << "the damaged file's bytes changed";
    const std::vector<std::string> warnings = Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr(file.string()));
    EXPECT_THAT(warnings[0], HasSubstr(aside.string()));

    // What the damaged file still gave out is carried over as it was written.
    if (store->HasKey("mission_1_best_time_in_ms")) {
      EXPECT_EQ(store->GetInt("mission_1_best_time_in_ms"), 1);
    }
    store->SetInt("fresh", 21);
    store.reset();
    auto reopened = SqliteProgressStore::Open(file, &error);
    ASSERT_NE(reopened, nullptr) << error;
    EXPECT_EQ(reopened->GetInt("fresh"), 21);
    EXPECT_EQ(Warnings().size(), 1u);  // the fresh store opens cleanly
  }
};

TEST_P(DamagedStoreTest, MovedAsideUnchangedAndFreshStoreStarts) {
  const std::string damaged = GetParam().make(folder / "scratch.db");
  ExpectMovedAsideAndFreshStore(damaged, WithSuffix(file, ".damaged-1"));
  // Damaged again later: the next free number, the first copy left alone.
  ExpectMovedAsideAndFreshStore(damaged, WithSuffix(file, ".damaged-2"));
  EXPECT_TRUE(ReadBytes(WithSuffix(file, ".damaged-1")) == damaged);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedStoreTest, ::testing::ValuesIn(kDamageCases),
                         [](const ::testing::TestParamInfo<DamageCase>& p) { return std::string(p.param.name); });

class SqliteProgressStoreDamageTest : public StoreTest {};

TEST_F(SqliteProgressStoreDamageTest, JournalFilesGoAsideWithTheDamagedFile) {
  const std::string damaged = RandomBytes(8192, 3);
  const std::string wal = RandomBytes(5000, 4);
  const std::string shm = RandomBytes(32768, 5);
  WriteBytes(file, damaged);
  WriteBytes(WithSuffix(file, "-wal"), wal);
  WriteBytes(WithSuffix(file, "-shm"), shm);
  // A free number is one whose journal names are free too.
  WriteBytes(WithSuffix(file, ".damaged-1-wal"), "older leftover");

  auto store = SqliteProgressStore::Open(file, nullptr);
  ASSERT_NE(store, nullptr);
  const fs::path aside = WithSuffix(file, ".damaged-2");
  EXPECT_TRUE(ReadBytes(aside) == damaged);
  EXPECT_TRUE(ReadBytes(WithSuffix(aside, "-wal")) == wal);
  EXPECT_TRUE(ReadBytes(WithSuffix(aside, "-shm")) == shm);
  EXPECT_FALSE(fs::exists(WithSuffix(file, ".damaged-1")));
  EXPECT_EQ(ReadBytes(WithSuffix(file, ".damaged-1-wal")), "older leftover");
  store->SetInt("fresh", 1);
  EXPECT_EQ(store->GetInt("fresh"), 1);
}

TEST_F(SqliteProgressStoreDamageTest, DamagedStoreAndItsLiveLogKeepTheirBytes) {
  // What a crash leaves: the file, plus the log and index of a session that was not closed.
  const fs::path scratch = folder / "scratch.db";
  WriteBytes(file, RealStoreBytes(scratch));
  std::string damaged;
  std::string wal;
  {
    auto store = SqliteProgressStore::Open(file, nullptr);
    store->SetInt("zzz_last_session", 1);
    damaged = ReadBytes(file);
    wal = ReadBytes(WithSuffix(file, "-wal"));
    fs::copy_file(WithSuffix(file, "-shm"), folder / "shm.copy");
  }
  ASSERT_FALSE(wal.empty());
  // Pages the log does not hold, so reading through the log still meets the damage.
  damaged.replace(3 * 4096, 2 * 4096, RandomBytes(2 * 4096, 11));
  WriteBytes(file, damaged);
  WriteBytes(WithSuffix(file, "-wal"), wal);
  fs::rename(folder / "shm.copy", WithSuffix(file, "-shm"));
  Log::ClearRecorded();

  auto store = SqliteProgressStore::Open(file, nullptr);
  ASSERT_NE(store, nullptr);
  const fs::path aside = WithSuffix(file, ".damaged-1");
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_TRUE(ReadBytes(aside) == damaged);
  EXPECT_TRUE(ReadBytes(WithSuffix(aside, "-wal")) == wal);
  // The -shm index is rebuilt from the log by whoever opens it; it holds no data of its own.
  EXPECT_TRUE(fs::exists(WithSuffix(aside, "-shm")));
  if (store->HasKey("zzz_last_session")) {
    EXPECT_EQ(store->GetInt("zzz_last_session"), 1);
  }
}

TEST_F(SqliteProgressStoreDamageTest, JournalWithoutItsDatabaseGoesAside) {
  // Replaying a log into a new, empty file would build a store from half its pages.
  std::string wal;
  {
    auto store = SqliteProgressStore::Open(file, nullptr);
    store->SetInt("level", 3);
    wal = ReadBytes(WithSuffix(file, "-wal"));
    // Copy the journal away while the store is open: closing would fold it into the file.
    WriteBytes(folder / "wal.copy", wal);
  }
  fs::remove(file);
  fs::rename(folder / "wal.copy", WithSuffix(file, "-wal"));
  Log::ClearRecorded();

  auto store = SqliteProgressStore::Open(file, nullptr);
  ASSERT_NE(store, nullptr);
  EXPECT_FALSE(store->HasKey("level"));
  EXPECT_TRUE(ReadBytes(WithSuffix(file, ".damaged-1-wal")) == wal);
  const std::vector<std::string> warnings = Warnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr(WithSuffix(file, ".damaged-1-wal").string()));
}

TEST_F(SqliteProgressStoreDamageTest, JournalBesideAnEmptyFileIsKept) {
  // SQLite would delete a log it finds beside an empty database file.
  const std::string wal = RandomBytes(5000, 8);
  WriteBytes(file, "");
  WriteBytes(WithSuffix(file, "-wal"), wal);

  auto store = SqliteProgressStore::Open(file, nullptr);
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(ReadBytes(WithSuffix(file, ".damaged-1-wal")) == wal);
  EXPECT_EQ(Warnings().size(), 1u);
  store->SetInt("fresh", 1);
  EXPECT_EQ(store->GetInt("fresh"), 1);
}

}  // namespace
}  // namespace platform
