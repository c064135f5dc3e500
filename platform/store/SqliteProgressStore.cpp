#include "platform/store/SqliteProgressStore.h"

#include "platform/log/Log.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <array>
#include <cstdio>
#include <cstring>
#include <limits>
#include <system_error>
#include <utility>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Long enough to ride out another connection's checkpoint, short enough not to freeze play.
constexpr int kBusyTimeoutMs = 500;
constexpr int kMaxDamagedCopies = 100000;
constexpr std::array<const char*, 3> kSidecarSuffixes = {"-wal", "-shm", "-journal"};

enum class Verdict { Ok, Damaged, Failed };

struct Outcome {
  Verdict verdict = Verdict::Ok;
  std::string detail;  // what went wrong, for the warning or the error
};

Outcome Fine() { return {}; }
Outcome Damaged(std::string detail) { return {Verdict::Damaged, std::move(detail)}; }
Outcome Failed(std::string detail) { return {Verdict::Failed, std::move(detail)}; }

// Only these codes say the bytes on disk are not a store we can read; anything else (locked, I/O,
// permissions, out of memory) is a problem of the moment, and the file is left where it is.
bool IsDamageCode(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

Outcome FromCode(sqlite3* db, int rc, const char* doing) {
  std::string detail = std::string(doing) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  return IsDamageCode(rc) ? Damaged(std::move(detail)) : Failed(std::move(detail));
}

Outcome Execute(sqlite3* db, const char* sql) {
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  if (rc == SQLITE_OK) return Fine();
  std::string detail = std::string(sql) + ": " + (message ? message : sqlite3_errstr(rc));
  sqlite3_free(message);
  return IsDamageCode(rc) ? Damaged(std::move(detail)) : Failed(std::move(detail));
}

Outcome Prepare(sqlite3* db, const char* sql, SqliteStatement* statement) {
  sqlite3_stmt* raw = nullptr;
  const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  statement->reset(raw);
  return rc == SQLITE_OK ? Fine() : FromCode(db, rc, sql);
}

std::string Text(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

// Runs a pragma or query that returns a single row with a single integer.
Outcome QueryInt(sqlite3* db, const char* sql, int64_t* result) {
  SqliteStatement statement;
  Outcome prepared = Prepare(db, sql, &statement);
  if (prepared.verdict != Verdict::Ok) return prepared;
  const int rc = sqlite3_step(statement.get());
  if (rc != SQLITE_ROW) return FromCode(db, rc, sql);
  *result = sqlite3_column_int64(statement.get(), 0);
  return Fine();
}

Outcome QuickCheck(sqlite3* db) {
  SqliteStatement statement;
  Outcome prepared = Prepare(db, "PRAGMA quick_check", &statement);
  if (prepared.verdict != Verdict::Ok) return prepared;
  std::string first;
  int rows = 0;
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    if (rows++ == 0) first = Text(statement.get(), 0);
  }
  if (rc != SQLITE_DONE) return FromCode(db, rc, "PRAGMA quick_check");
  if (rows == 1 && first == "ok") return Fine();
  return Damaged("integrity check failed: " + first);
}

struct Column {
  std::string name;
  std::string type;
  bool notNull;
  int primaryKey;
};

Outcome CheckTableShape(sqlite3* db) {
  SqliteStatement statement;
  Outcome prepared = Prepare(db, "PRAGMA table_info(prefs)", &statement);
  if (prepared.verdict != Verdict::Ok) return prepared;
  std::vector<Column> columns;
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    columns.push_back(Column{Text(statement.get(), 1), Text(statement.get(), 2),
                             sqlite3_column_int(statement.get(), 3) != 0, sqlite3_column_int(statement.get(), 5)});
  }
  if (rc != SQLITE_DONE) return FromCode(db, rc, "PRAGMA table_info(prefs)");
  if (columns.empty()) return Damaged("it has no prefs table");
  const bool shapeOk = columns.size() == 2 &&
                       columns[0].name == "key" && sqlite3_stricmp(columns[0].type.c_str(), "TEXT") == 0 &&
                       columns[0].primaryKey == 1 &&
                       columns[1].name == "value" && sqlite3_stricmp(columns[1].type.c_str(), "INTEGER") == 0 &&
                       columns[1].notNull && columns[1].primaryKey == 0;
  return shapeOk ? Fine() : Damaged("its prefs table does not have the columns (key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
}

Outcome Configure(sqlite3* db) {
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  SqliteStatement statement;
  Outcome prepared = Prepare(db, "PRAGMA journal_mode=WAL", &statement);
  if (prepared.verdict != Verdict::Ok) return prepared;
  const int rc = sqlite3_step(statement.get());
  if (rc != SQLITE_ROW) return FromCode(db, rc, "PRAGMA journal_mode=WAL");
  const std::string mode = Text(statement.get(), 0);
  if (sqlite3_stricmp(mode.c_str(), "wal") != 0) return Failed("the write-ahead log could not be enabled (journal mode " + mode + ")");
  return Execute(db, "PRAGMA synchronous=FULL");
}

Outcome CreateSchema(sqlite3* db) {
  // One transaction, so a file is either empty or fully marked as ours.
  const std::string sql = "BEGIN IMMEDIATE;"
                          "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                          "PRAGMA user_version=" + std::to_string(SqliteProgressStore::kFormatVersion) + ";"
                          "COMMIT;";
  Outcome created = Execute(db, sql.c_str());
  if (created.verdict != Verdict::Ok && !sqlite3_get_autocommit(db)) Execute(db, "ROLLBACK");
  return created;
}

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

std::string ValueOrigin(const fs::path& file, std::string_view key) {
  return "progress value '" + std::string(key) + "' in " + Quoted(file);
}

// Reads a stored value as an int32: integers are clamped to range, anything else reads 0.
int32_t SanitizedValue(sqlite3_stmt* statement, int column, const fs::path& file, std::string_view key) {
  const int type = sqlite3_column_type(statement, column);
  if (type == SQLITE_INTEGER) {
    const int64_t value = sqlite3_column_int64(statement, column);
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    if (value >= kMin && value <= kMax) return static_cast<int32_t>(value);
    const int64_t clamped = value < kMin ? kMin : kMax;
    Log::Warning("The " + ValueOrigin(file, key) + " is " + std::to_string(value) +
                 ", outside the 32-bit range; it reads as " + std::to_string(clamped));
    return static_cast<int32_t>(clamped);
  }
  std::string shown;
  if (type == SQLITE_FLOAT) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17g", sqlite3_column_double(statement, column));
    shown = std::string("the real number ") + buffer;
  } else if (type == SQLITE_TEXT) {
    shown = "the text '" + Text(statement, column) + "'";
  } else if (type == SQLITE_BLOB) {
    shown = "a blob";
  } else {
    shown = "null";
  }
  Log::Warning("The " + ValueOrigin(file, key) + " is " + shown + ", not an integer; it reads as 0");
  return 0;
}

Outcome LoadCache(sqlite3* db, const fs::path& file, ProgressKeyMap* cache) {
  SqliteStatement statement;
  Outcome prepared = Prepare(db, "SELECT key, value FROM prefs", &statement);
  if (prepared.verdict != Verdict::Ok) return prepared;
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    if (sqlite3_column_type(statement.get(), 0) != SQLITE_TEXT) {
      // Our writes always bind text; a blob or null key cannot be asked for, so it is left alone.
      Log::Warning("The progress store " + Quoted(file) + " has a row whose key is not text; it is ignored");
      continue;
    }
    std::string key = Text(statement.get(), 0);
    const int32_t value = SanitizedValue(statement.get(), 1, file, key);
    cache->insert_or_assign(std::move(key), value);
  }
  if (rc != SQLITE_DONE) return FromCode(db, rc, "reading the stored values");
  return Fine();
}

struct Opened {
  Outcome outcome;
  SqliteDb db;
  ProgressKeyMap cache;
};

// What the first 100 bytes of the file say, read before SQLite sees it: "" when they are those of a
// database this SQLite can read, else what is wrong. A file SQLite refuses by its header (a newer
// schema format, say) is as unreadable as a damaged one.
std::string HeaderProblem(const fs::path& file) {
  static constexpr char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) return "";  // let SQLite report why it cannot be read
  unsigned char header[100] = {};
  const size_t got = std::fread(header, 1, sizeof header, in);
  std::fclose(in);
  if (got < sizeof header || std::memcmp(header, kMagic, sizeof kMagic) != 0) return "it is not a SQLite database";
  const unsigned pageSize = (header[16] << 8) | header[17];
  const bool pageSizeOk = pageSize == 1 || (pageSize >= 512 && (pageSize & (pageSize - 1)) == 0);
  const uint32_t schemaFormat = (uint32_t{header[44]} << 24) | (uint32_t{header[45]} << 16) |
                                (uint32_t{header[46]} << 8) | uint32_t{header[47]};
  if (!pageSizeOk || header[18] < 1 || header[18] > 2 || header[19] < 1 || header[19] > 2 || header[21] != 64 ||
      header[22] != 32 || header[23] != 32)
    return "its database header is damaged";
  if (schemaFormat > 4) return "its header declares the unsupported schema format " + std::to_string(schemaFormat);
  return "";
}

// A -wal, -shm or -journal that is a folder, a pipe or a device: SQLite would fail on it, or block.
std::string SidecarProblem(const fs::path& file) {
  for (const char* suffix : kSidecarSuffixes) {
    fs::path side = file;
    side += suffix;
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(side, ec);
    if (fs::exists(status) && !fs::is_regular_file(status))
      return "its " + std::string(suffix + 1) + " file " + Quoted(side) + " is not a regular file";
  }
  return "";
}

// Opens an existing file and checks, before anything is written to it, that it is our store.
Opened OpenExisting(const fs::path& file) {
  Opened opened;
  // Settled before SQLite sees the file: with a -wal beside it SQLite would rebuild the -shm index
  // even for a file that is no database at all.
  if (std::string problem = HeaderProblem(file); !problem.empty()) {
    opened.outcome = Damaged(std::move(problem));
    return opened;
  }
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  opened.db.reset(raw);
  sqlite3* db = opened.db.get();
  if (rc != SQLITE_OK) {
    opened.outcome = FromCode(db, rc, "cannot open it");
    return opened;
  }
  // Until the file proves to be ours, closing must not checkpoint: a file set aside keeps its bytes.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);

  opened.outcome = QuickCheck(db);
  if (opened.outcome.verdict != Verdict::Ok) return opened;

  int64_t version = 0;
  int64_t tables = 0;
  opened.outcome = QueryInt(db, "PRAGMA user_version", &version);
  if (opened.outcome.verdict != Verdict::Ok) return opened;
  opened.outcome = QueryInt(db, "SELECT count(*) FROM sqlite_master", &tables);
  if (opened.outcome.verdict != Verdict::Ok) return opened;

  const bool blank = version == 0 && tables == 0;  // created, but never given its table
  if (!blank) {
    if (version != SqliteProgressStore::kFormatVersion) {
      opened.outcome = Damaged("its format version is " + std::to_string(version) + ", expected " +
                               std::to_string(SqliteProgressStore::kFormatVersion));
      return opened;
    }
    opened.outcome = CheckTableShape(db);
    if (opened.outcome.verdict != Verdict::Ok) return opened;
    opened.outcome = LoadCache(db, file, &opened.cache);
    if (opened.outcome.verdict != Verdict::Ok) return opened;
  }
  // The first writes: switching the journal mode, and for a blank file its table.
  opened.outcome = Configure(db);
  if (opened.outcome.verdict == Verdict::Ok && blank) opened.outcome = CreateSchema(db);
  if (opened.outcome.verdict != Verdict::Ok) return opened;
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return opened;
}

Opened CreateFresh(const fs::path& file) {
  Opened opened;
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  opened.db.reset(raw);
  if (rc != SQLITE_OK) {
    opened.outcome = Failed(std::string("cannot create it: ") + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
    return opened;
  }
  opened.outcome = Configure(raw);
  if (opened.outcome.verdict == Verdict::Ok) opened.outcome = CreateSchema(raw);
  // A brand-new file that fails is a disk problem, not damage.
  if (opened.outcome.verdict == Verdict::Damaged) opened.outcome.verdict = Verdict::Failed;
  return opened;
}

fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
  fs::path result = file;
  result += suffix;
  return result;
}

bool PathExists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// The first "<file>.damaged-N" that is free together with its -wal/-shm/-journal names.
bool FindAsideName(const fs::path& file, fs::path* aside) {
  for (int n = 1; n <= kMaxDamagedCopies; ++n) {
    const fs::path candidate = WithSuffix(file, ".damaged-" + std::to_string(n));
    bool taken = PathExists(candidate);
    for (const char* suffix : kSidecarSuffixes) taken = taken || PathExists(WithSuffix(candidate, suffix));
    if (!taken) {
      *aside = candidate;
      return true;
    }
  }
  return false;
}

// Renames `file` (if present) and its -wal/-shm/-journal files to `aside` with the same suffixes.
bool MoveAside(const fs::path& file, const fs::path& aside, std::string* error) {
  std::error_code ec;
  if (PathExists(file)) {
    fs::rename(file, aside, ec);
    if (ec) {
      *error = "cannot move " + Quoted(file) + " aside to " + Quoted(aside) + ": " + ec.message();
      return false;
    }
  }
  for (const char* suffix : kSidecarSuffixes) {
    const fs::path from = WithSuffix(file, suffix);
    if (!PathExists(from)) continue;
    const fs::path to = WithSuffix(aside, suffix);
    fs::rename(from, to, ec);
    if (ec) {
      *error = "cannot move " + Quoted(from) + " aside to " + Quoted(to) + ": " + ec.message();
      return false;
    }
  }
  return true;
}

bool HasSidecars(const fs::path& file) {
  for (const char* suffix : kSidecarSuffixes) {
    if (PathExists(WithSuffix(file, suffix))) return true;
  }
  return false;
}

SqliteProgressStore::CommittedWriteHook committedWriteHook = nullptr;

// A file name as SQLite's URI form wants it: '?', '#' and '%' would otherwise start its parameters.
std::string FileUri(const fs::path& file, const char* parameters) {
  std::string uri = "file:";
  for (const char c : file.string()) {
    if (c == '?' || c == '#' || c == '%') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      uri += escaped;
    } else {
      uri += c;
    }
  }
  return uri + "?" + parameters;
}

// Opens `file` for reading only. Where even that fails (a folder that cannot hold the log's index,
// a -wal that is no file), the file is read as it stands on disk, without its log.
SqliteDb OpenForReading(const fs::path& file, bool asItStands) {
  sqlite3* raw = nullptr;
  if (!asItStands) {
    const int rc = sqlite3_open_v2(FileUri(file, "mode=ro").c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    SqliteDb db(raw);
    int64_t tables = 0;
    if (rc == SQLITE_OK && QueryInt(raw, "SELECT count(*) FROM sqlite_master", &tables).verdict == Verdict::Ok) return db;
  }
  raw = nullptr;
  const int rc = sqlite3_open_v2(FileUri(file, "immutable=1").c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  SqliteDb db(raw);
  if (rc != SQLITE_OK) db.reset();
  return db;
}

void ReadRows(sqlite3* db, ProgressKeyMap* out) {
  if (db == nullptr) return;
  ProgressKeyMap& rows = *out;
  SqliteStatement statement;
  if (Prepare(db, "SELECT key, value FROM prefs", &statement).verdict != Verdict::Ok) return;
  while (sqlite3_step(statement.get()) == SQLITE_ROW) {
    if (sqlite3_column_type(statement.get(), 0) != SQLITE_TEXT || sqlite3_column_type(statement.get(), 1) != SQLITE_INTEGER)
      continue;
    const int64_t value = sqlite3_column_int64(statement.get(), 1);
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) continue;
    rows.insert_or_assign(Text(statement.get(), 0), static_cast<int32_t>(value));
  }
}

// Every row of a file set aside that SQLite still gives out: integer values under text keys, read
// until the first fault. SQLite is given a copy of the file and its log, so the copy set aside keeps
// every byte (reading would rebuild its index, or drop a log beside an empty file).
ProgressKeyMap Salvage(const fs::path& aside) {
  ProgressKeyMap rows;
  std::error_code ec;
  if (!fs::is_regular_file(aside, ec) || fs::file_size(aside, ec) == 0) return rows;
  std::string pattern = (fs::temp_directory_path(ec) / "army-salvage-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return rows;
  const fs::path scratch = pattern;
  const fs::path copy = scratch / "progress.db";
  bool copied = fs::copy_file(aside, copy, ec) && !ec;
  const fs::path wal = WithSuffix(aside, "-wal");
  if (copied && fs::is_regular_file(fs::symlink_status(wal, ec))) copied = fs::copy_file(wal, WithSuffix(copy, "-wal"), ec) && !ec;
  sqlite3* raw = nullptr;
  if (copied && sqlite3_open_v2(copy.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) copied = false;
  SqliteDb db(raw);
  if (!copied) db.reset();
  ReadRows(db.get(), &rows);
  db.reset();
  fs::remove_all(scratch, ec);
  return rows;
}


// Writes the salvaged rows into the fresh store in one transaction; false when the disk refused.
bool StoreRows(sqlite3* db, const ProgressKeyMap& rows) {
  if (rows.empty()) return true;
  if (Execute(db, "BEGIN IMMEDIATE").verdict != Verdict::Ok) return false;
  SqliteStatement insert;
  bool ok = Prepare(db, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", &insert).verdict == Verdict::Ok;
  for (auto it = rows.begin(); ok && it != rows.end(); ++it) {
    sqlite3_bind_text64(insert.get(), 1, it->first.data(), it->first.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_int(insert.get(), 2, it->second);
    ok = sqlite3_step(insert.get()) == SQLITE_DONE;
    sqlite3_reset(insert.get());
  }
  insert.reset();
  ok = ok && Execute(db, "COMMIT").verdict == Verdict::Ok;
  if (!ok && !sqlite3_get_autocommit(db)) Execute(db, "ROLLBACK");
  return ok;
}

// One game writes a data folder at a time: the first takes this lock (the system drops it when the
// process ends, however it ends) and the others only read. -1 with `held` set when another has it.
int TakeWriterLock(const fs::path& file, bool* held) {
  *held = false;
  fs::path lockFile = file;
  lockFile += ".lock";
  int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    *held = errno == EWOULDBLOCK;
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

void SqliteProgressStore::SetCommittedWriteHook(CommittedWriteHook hook) { committedWriteHook = hook; }

std::unique_ptr<SqliteProgressStore> SqliteProgressStore::Open(const fs::path& file, std::string* error) {
  auto fail = [&](const std::string& message) -> std::unique_ptr<SqliteProgressStore> {
    if (error) *error = "Cannot open the progress store " + Quoted(file) + ": " + message;
    return nullptr;
  };
  // When the store cannot be written, the stored progress is still shown: read it as it stands.
  auto readOnly = [&](const std::string& why, int lockFd) -> std::unique_ptr<SqliteProgressStore> {
    std::error_code ec;
    const bool present = fs::is_regular_file(file, ec) && fs::file_size(file, ec) > 0 && !ec;
    ProgressKeyMap values;
    bool read = false;
    if (present && HeaderProblem(file).empty()) {
      SqliteDb db = OpenForReading(file, !SidecarProblem(file).empty());
      read = db && CheckTableShape(db.get()).verdict == Verdict::Ok &&
             LoadCache(db.get(), file, &values).verdict == Verdict::Ok;
    }
    if (!read && present) {
      if (lockFd >= 0) ::close(lockFd);
      return fail(why);
    }
    Log::Warning("The progress store " + Quoted(file) + " " + why + "; the stored progress is shown, but new " +
                 "progress in this game cannot be kept");
    auto store = std::unique_ptr<SqliteProgressStore>(
        new SqliteProgressStore(file, SqliteDb(), SqliteStatement(), std::move(values)));
    store->lockFd = lockFd;
    return store;
  };

  std::error_code ec;
  const fs::path folder = file.parent_path();
  if (!folder.empty()) {
    fs::create_directories(folder, ec);
    if (ec && !fs::is_directory(folder)) return fail("cannot create the folder " + Quoted(folder) + ": " + ec.message());
    if (!fs::is_directory(folder, ec)) return fail(Quoted(folder) + " is not a folder");
  }

  const fs::file_status status = fs::status(file, ec);
  if (fs::exists(status) && !fs::is_regular_file(status)) return fail("it exists but is not a regular file");

  bool heldElsewhere = false;
  const int lockFd = TakeWriterLock(file, &heldElsewhere);
  if (heldElsewhere) return readOnly("is in use by another game running on the same data folder", -1);
  auto writeFailed = [&](const std::string& why) {
    return readOnly("cannot be written (" + why + ")", lockFd);
  };

  const bool present = fs::exists(status);
  const bool empty = present && fs::file_size(file, ec) == 0 && !ec;
  Opened opened;
  fs::path aside;         // where an unreadable file went
  std::string damage;     // and why it could not be read
  if (present && !empty) {
    if (std::string problem = SidecarProblem(file); !problem.empty()) opened.outcome = Damaged(std::move(problem));
    else opened = OpenExisting(file);
    if (opened.outcome.verdict == Verdict::Failed) {
      // Closed before reading again: connections to one file in one process share its lock and
      // log-index state, and this one's failed.
      opened.db.reset();
      return writeFailed(opened.outcome.detail);
    }
    if (opened.outcome.verdict == Verdict::Damaged) {
      opened.db.reset();  // close before the rename, so nothing of it stays open
      std::string moveError;
      if (!FindAsideName(file, &aside)) return writeFailed("no free name to move the unreadable file aside");
      if (!MoveAside(file, aside, &moveError)) return writeFailed(moveError);
      damage = opened.outcome.detail;
    }
  } else if (empty) {
    // An empty file is what a store becomes when its bytes are lost: say so, and keep it aside.
    std::string moveError;
    if (!FindAsideName(file, &aside)) return writeFailed("no free name to move the empty file aside");
    if (!MoveAside(file, aside, &moveError)) return writeFailed(moveError);
    damage = HasSidecars(aside) ? "it was empty, with journal files beside it" : "it was empty";
  } else if (HasSidecars(file)) {
    // A journal left without its database would be replayed into the new file: keep it, but aside.
    std::string moveError;
    if (!FindAsideName(file, &aside)) return writeFailed("no free name to move the leftover journal files aside");
    if (!MoveAside(file, aside, &moveError)) return writeFailed(moveError);
    Log::Warning("The progress store " + Quoted(file) + " was missing but journal files were left beside it; they "
                 "were moved aside as " + Quoted(WithSuffix(aside, "-wal")) + " and the like, and a fresh store "
                 "was started");
    aside.clear();
  }

  if (!opened.db || opened.outcome.verdict != Verdict::Ok) {
    opened = CreateFresh(file);
    if (opened.outcome.verdict != Verdict::Ok) {
      opened.db.reset();
      if (!aside.empty()) {
        // No fresh store can be made (a full disk): the old file goes back where the next start
        // will find it again, and what it holds is shown meanwhile.
        std::error_code removeError;
        fs::remove(file, removeError);
        std::string moveError;
        if (MoveAside(aside, file, &moveError)) return writeFailed(damage + "; " + opened.outcome.detail);
      }
      if (lockFd >= 0) ::close(lockFd);
      return fail(opened.outcome.detail);
    }
  }
  if (!aside.empty()) {
    // Before the fresh start, whatever the old file still gives out is carried over.
    ProgressKeyMap rows = Salvage(aside);
    std::string kept = "nothing could be read back from it";
    if (!rows.empty() && StoreRows(opened.db.get(), rows)) {
      kept = std::to_string(rows.size()) + (rows.size() == 1 ? " stored value was" : " stored values were") +
             " read back from it and kept";
      for (auto& [key, value] : rows) opened.cache.insert_or_assign(key, value);
    } else if (!rows.empty()) {
      kept = std::to_string(rows.size()) + " values could be read back from it but not stored again";
    }
    Log::Warning("The progress store " + Quoted(file) + " could not be read (" + damage + "); it was moved aside to " +
                 Quoted(aside) + " and a fresh store was started; " + kept);
  }

  SqliteStatement upsertStatement;
  const Outcome prepared = Prepare(opened.db.get(),
                                   "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                                   "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                   &upsertStatement);
  if (prepared.verdict != Verdict::Ok) {
    upsertStatement.reset();
    opened.db.reset();
    return writeFailed(prepared.detail);
  }

  // Opening may have written: a new file's schema, the journal mode, files moved aside.
  if (committedWriteHook != nullptr) committedWriteHook();
  auto store = std::unique_ptr<SqliteProgressStore>(
      new SqliteProgressStore(file, std::move(opened.db), std::move(upsertStatement), std::move(opened.cache)));
  store->lockFd = lockFd;
  return store;
}

SqliteProgressStore::SqliteProgressStore(fs::path storeFile, SqliteDb openDb, SqliteStatement upsert,
                                         ProgressKeyMap values)
    : file(std::move(storeFile)), db(std::move(openDb)), upsertStatement(std::move(upsert)), cache(std::move(values)) {
  struct stat info {};
  if (stat(file.c_str(), &info) == 0) {
    fileDevice = static_cast<uint64_t>(info.st_dev);
    fileInode = static_cast<uint64_t>(info.st_ino);
  }
}

bool SqliteProgressStore::FileStillInPlace() const {
  struct stat info {};
  return stat(file.c_str(), &info) == 0 && static_cast<uint64_t>(info.st_dev) == fileDevice &&
         static_cast<uint64_t>(info.st_ino) == fileInode;
}

SqliteProgressStore::~SqliteProgressStore() {
  // The connection closes first; the writer's lock goes last.
  upsertStatement.reset();
  db.reset();
  if (lockFd >= 0) ::close(lockFd);
}

int32_t SqliteProgressStore::GetInt(std::string_view key) {
  // The cache holds every row since open and every write since: only this process writes the file.
  auto it = cache.find(key);
  return it == cache.end() ? 0 : it->second;
}

bool SqliteProgressStore::HasKey(std::string_view key) { return cache.find(key) != cache.end(); }

void SqliteProgressStore::SetInt(std::string_view key, int32_t value) {
  if (!db) {
    // Read only (said once, at open): the value lasts for this session.
    if (auto it = cache.find(key); it != cache.end()) it->second = value;
    else cache.emplace(std::string(key), value);
    return;
  }
  sqlite3_stmt* statement = upsertStatement.get();
  sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  sqlite3_bind_int(statement, 2, value);
  // Autocommit: this statement is one transaction, synced to disk by the time step returns.
  const int rc = sqlite3_step(statement);
  if (rc != SQLITE_DONE) {
    Log::Warning("Cannot save progress value '" + std::string(key) + "' = " + std::to_string(value) + " to " +
                 Quoted(file) + ": " + sqlite3_errmsg(db.get()) + "; it is kept for this session only");
  } else if (!FileStillInPlace()) {
    // The commit went into a file that no longer has a name: it is gone when we close.
    Log::Warning("Cannot save progress value '" + std::string(key) + "' = " + std::to_string(value) + " to " +
                 Quoted(file) + ": the file was removed or replaced while the game ran; it is kept for this "
                 "session only");
  } else if (committedWriteHook != nullptr) {
    committedWriteHook();
  }
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);

  if (auto it = cache.find(key); it != cache.end()) {
    it->second = value;
  } else {
    cache.emplace(std::string(key), value);
  }
}

}  // namespace platform
