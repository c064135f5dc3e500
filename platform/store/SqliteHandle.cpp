/*
 * Deleters behind the SQLite unique_ptr aliases; sqlite3_close_v2 defers the close while
 * statements remain unfinalized.
 */
#include "platform/store/SqliteHandle.h"

#include <sqlite3.h>

namespace platform {

void SqliteCloser::operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }

void SqliteFinalizer::operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }

}  // namespace platform
