#pragma once

#include "platform/store/ProgressKeyMap.h"
#include "platform/store/ProgressStore.h"
#include "platform/store/SqliteHandle.h"

#include <filesystem>
#include <memory>
#include <string>

namespace platform {

// The game's persistent progress: a SQLite file (WAL journal, synchronous=FULL) holding
// prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL). Reads come from a cache filled at open, so
// the file has one writer: the store takes a lock ("<file>.lock") and a second game on the same
// folder opens read-only, with a warning. Every write is its own transaction, committed to disk
// before SetInt returns.
class SqliteProgressStore final : public ProgressStore {
 public:
  // The PRAGMA user_version that marks a file as our progress store.
  static constexpr int kFormatVersion = 1;

  // Opens or creates the store at `file` (creating its folder). A file that is not a readable store
  // (not a database, damaged, wrong schema) is renamed aside to "<file>.damaged-N" (N the first free
  // number from 1; its -wal/-shm files go along as "<file>.damaged-N-wal"/"-shm"; nothing is deleted),
  // a warning naming both paths is logged, and a fresh store is created holding every row the old
  // file still gives out (the warning says how many). An empty file, a header this SQLite cannot
  // read and a -wal/-shm/-journal that is not a regular file count as unreadable too. When the store
  // cannot be written (another game holds it, a read-only folder, a full disk) it opens read-only
  // with one warning, showing the stored progress. Returns nullptr and sets
  // *error (when `error` is not null) only when no store can be created at all.
  static std::unique_ptr<SqliteProgressStore> Open(const std::filesystem::path& file, std::string* error);

  ~SqliteProgressStore() override;
  SqliteProgressStore(const SqliteProgressStore&) = delete;
  SqliteProgressStore& operator=(const SqliteProgressStore&) = delete;

  // The value stored under `key`, or 0 if it was never written; out-of-range stored values are clamped.
  // Served from memory: no disk access, no allocation.
  int32_t GetInt(std::string_view key) override;
  // Commits `value` under `key` durably; if the disk refuses, logs a warning and keeps the value for
  // this session only.
  void SetInt(std::string_view key, int32_t value) override;
  // True once `key` has been written.
  bool HasKey(std::string_view key) override;

  // The store's file.
  const std::filesystem::path& File() const { return file; }
  // True when the store only reads: another game holds the data folder, or the disk refused writes
  // at open. The stored progress reads as usual; new values last for this session.
  bool ReadOnly() const { return !db; }

  // Called after every write that reached the file (a new store's schema, each SetInt), so that a
  // platform whose files live in memory (the browser) can copy them to lasting storage. One hook per
  // process; nullptr removes it.
  using CommittedWriteHook = void (*)();
  static void SetCommittedWriteHook(CommittedWriteHook hook);

 private:
  SqliteProgressStore(std::filesystem::path storeFile, SqliteDb openDb, SqliteStatement upsert, ProgressKeyMap values);
  bool FileStillInPlace() const;

  std::filesystem::path file;
  SqliteDb db;  // declared before the statement, so it is finalized before the connection closes
  SqliteStatement upsertStatement;
  ProgressKeyMap cache;  // every stored row, read at open, and every write since
  // The file's identity when opened: SQLite keeps writing happily into a file deleted under it.
  uint64_t fileDevice = 0;
  uint64_t fileInode = 0;
  int lockFd = -1;  // the writer's lock on "<file>.lock", held while open
};

}  // namespace platform
