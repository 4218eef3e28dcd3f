// Running whole SQL texts (schema, migrations, transaction control) inside
// the workspace database's own sources; a failure sets QVLastError.
#pragma once

struct sqlite3;

namespace topostore_detail {
bool execSql(sqlite3* db, const char* sql);
} // namespace topostore_detail
