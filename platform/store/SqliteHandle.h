#pragma once

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// Closes a SQLite connection (sqlite3_close_v2); null is fine.
struct SqliteCloser {
  void operator()(sqlite3* db) const noexcept;
};

// Finalizes a prepared SQLite statement; null is fine.
struct SqliteFinalizer {
  void operator()(sqlite3_stmt* statement) const noexcept;
};

using SqliteDb = std::unique_ptr<sqlite3, SqliteCloser>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteFinalizer>;

}  // namespace platform
