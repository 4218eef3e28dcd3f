// The workspace database: statements, opening with the version check,
// transactions, workspace settings and the single-device writes. Statements
// are prepared with bound values only.
#include "topostore/WorkspaceDb.h"

#include "SqlExec.h"
#include "corelib/QVLastError.h"
#include "devstock/TopoDevice.h"

#include <sqlite3.h>

// Wraps SQLite statements and transactions, and uses them to open a workspace file and to change
// single settings, devices and interfaces. A SqlStatement remembers a failed prepare or bind and
// then refuses to run, so callers can chain binds and check once at exec. Open settles the file's
// format before handing out a WorkspaceDb: it creates the tables in an empty file, migrates an
// older one, or notes the old layout if the file is read-only. The write methods hold a
// Transaction that rolls back unless commit is reached. Error texts pass through the shared
// QVLastError.
SqlStatement::SqlStatement(sqlite3* db, const char* sql) : m_db(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) {
        QVLastError::Instance()->SetQVError(std::string("Database statement failed: ") + sqlite3_errmsg(db));
        m_stmt = nullptr;
        m_failed = true;
    }
}

SqlStatement::~SqlStatement() {
    sqlite3_finalize(m_stmt);
}

// Parameters count from 1, unlike result columns, which count from 0. A failure is just recorded,
// and the next step or exec returns false.
SqlStatement& SqlStatement::bind(int index, int64_t value) {
    if (m_stmt && sqlite3_bind_int64(m_stmt, index, value) != SQLITE_OK) {
        m_failed = true;
    }
    return *this;
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary string may be passed. The explicit
// length keeps text with embedded zero bytes whole.
SqlStatement& SqlStatement::bind(int index, const std::string& value) {
    if (m_stmt && sqlite3_bind_text(m_stmt, index, value.data(), static_cast<int>(value.size()),
                                    SQLITE_TRANSIENT) != SQLITE_OK) {
        m_failed = true;
    }
    return *this;
}

SqlStatement& SqlStatement::bindBlob(int index, const std::string& bytes) {
    if (m_stmt && sqlite3_bind_blob(m_stmt, index, bytes.data(), static_cast<int>(bytes.size()),
                                    SQLITE_TRANSIENT) != SQLITE_OK) {
        m_failed = true;
    }
    return *this;
}

SqlStatement& SqlStatement::bindNull(int index) {
    if (m_stmt) {
        sqlite3_bind_null(m_stmt, index);
    }
    return *this;
}

// False means either no more rows or a failure; m_failed tells them apart. A statement with a
// failed bind is not run, as it would use NULL for the missing value.
bool SqlStatement::step() {
    if (!m_stmt || m_failed) {
        return false;
    }
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc != SQLITE_DONE) {
        m_failed = true;
        QVLastError::Instance()->SetQVError(std::string("Database write failed: ") + sqlite3_errmsg(m_db));
    }
    return false;
}

// For statements whose rows are of no interest: it steps once and makes the statement ready for
// new values. The result is taken before reset, which clears m_failed.
bool SqlStatement::exec() {
    if (!m_stmt || m_failed) {
        return false;
    }
    step();
    const bool ok = !m_failed;
    reset();
    return ok;
}

// Clearing the bindings keeps one run's values out of the next. A statement that was never
// prepared stays failed, since no reset can make it usable.
void SqlStatement::reset() {
    if (m_stmt) {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    m_failed = m_stmt == nullptr;
}

int64_t SqlStatement::columnInt(int col) const {
    return sqlite3_column_int64(m_stmt, col);
}

// The blob is fetched before its size because that call may convert the value, and the size must
// be that of the converted form. NULL and empty text both come back as an empty string;
// columnIsNull tells them apart.
std::string SqlStatement::columnText(int col) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_blob(m_stmt, col));
    const int n = sqlite3_column_bytes(m_stmt, col);
    return p ? std::string(p, static_cast<size_t>(n)) : std::string();
}

bool SqlStatement::columnIsNull(int col) const {
    return sqlite3_column_type(m_stmt, col) == SQLITE_NULL;
}

namespace topostore_detail {
// Runs all the statements in the string and stops at the first that fails, leaving the earlier
// ones done unless a transaction surrounds it.
bool execSql(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        QVLastError::Instance()->SetQVError(std::string("Database error: ") + (err ? err : "unknown"));
        sqlite3_free(err);
        return false;
    }
    return true;
}
} // namespace topostore_detail

using topostore_detail::execSql;

std::unique_ptr<WorkspaceDb> WorkspaceDb::Open(const std::string& path, bool create, std::string& error) {
    std::unique_ptr<WorkspaceDb> db(new WorkspaceDb());
    db->m_path = path;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_FULLMUTEX;
    int rc = sqlite3_open_v2(path.c_str(), &db->m_db, flags, nullptr);
    // SQLite can hand back a connection even when opening fails, so it is closed before the second
    // try overwrites the pointer.
    if (rc != SQLITE_OK && !create) {
        // An installed sample lies in a folder the user cannot write: read it as it is.
        sqlite3_close(db->m_db);
        db->m_db = nullptr;
        rc = sqlite3_open_v2(path.c_str(), &db->m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX, nullptr);
    }
    if (rc != SQLITE_OK) {
        error = "Cannot open the workspace database \"" + path +
                "\": " + (db->m_db ? sqlite3_errmsg(db->m_db) : "out of memory");
        return nullptr;
    }
    sqlite3_busy_timeout(db->m_db, 5000);
    execSql(db->m_db, "PRAGMA foreign_keys = ON;");
    bool hasVersionTable = false;
    {
        SqlStatement q(db->m_db,
                       "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'schema_version'");
        hasVersionTable = q.step();
    }
    if (!hasVersionTable) {
        SqlStatement any(db->m_db, "SELECT count(*) FROM sqlite_master");
        // A failed query counts as not empty, so a file that SQLite cannot read is reported as no
        // workspace and no tables are created in it. An empty file gets the schema even when
        // create is false.
        const bool empty = any.step() && any.columnInt(0) == 0;
        if (!empty) {
            error = "\"" + path + "\" is not a workspace database.";
            return nullptr;
        }
        if (!db->CreateSchema()) {
            error = "Cannot create the workspace database: " + QVLastError::Instance()->GetLastErrorText();
            return nullptr;
        }
    }
    const int version = db->schemaVersion();
    if (version > kSchemaVersion) {
        error = "The workspace was written by a newer version of the program (workspace format " +
                std::to_string(version) + ", this program reads up to " + std::to_string(kSchemaVersion) +
                "). Please open it with a newer version.";
        return nullptr;
    }
    if (version < 1) {
        error = "The workspace database \"" + path + "\" has no valid format version.";
        return nullptr;
    }
    // A read-only file cannot be migrated, so its version is kept in m_layoutVersion and
    // LoadTopology picks queries that fit the old tables.
    if (version < kSchemaVersion) {
        if (db->IsReadOnly()) {
            db->m_layoutVersion = version;
        } else if (!db->Migrate(version, error)) {
            return nullptr;
        }
    }
    return db;
}

WorkspaceDb::~WorkspaceDb() {
    // sqlite3_close refuses while statements are still open, so every SqlStatement on this
    // connection must be destroyed first.
    sqlite3_close(m_db);
}

bool WorkspaceDb::IsReadOnly() const {
    return sqlite3_db_readonly(m_db, "main") == 1;
}

// max() gives one row even for an empty table, with NULL in it, hence the NULL check. The
// resulting 0 is what Open rejects as no valid version.
int WorkspaceDb::schemaVersion() const {
    SqlStatement q(m_db, "SELECT max(version) FROM schema_version");
    return q.step() && !q.columnIsNull(0) ? static_cast<int>(q.columnInt(0)) : 0;
}

// The outermost level is a real transaction and inner ones are savepoints: begun at depth 1, the
// next is "SAVEPOINT tx2". The depth rises only if the begin succeeds. Nested transactions must
// end in the reverse order of their start.
WorkspaceDb::Transaction::Transaction(WorkspaceDb& db) : m_db(db), m_level(db.m_txDepth + 1) {
    const std::string begin =
        m_level == 1 ? std::string("BEGIN IMMEDIATE") : "SAVEPOINT tx" + std::to_string(m_level);
    m_began = execSql(db.m_db, begin.c_str());
    if (m_began)
        db.m_txDepth = m_level;
}

WorkspaceDb::Transaction::~Transaction() {
    if (m_began && !m_done)
        rollback();
}

void WorkspaceDb::Transaction::rollback() {
    m_done = true;
    if (m_level == 1) {
        execSql(m_db.m_db, "ROLLBACK");
    } else {
        const std::string sp = "tx" + std::to_string(m_level);
        // ROLLBACK TO undoes the changes but leaves the savepoint open; the RELEASE after it
        // removes it.
        execSql(m_db.m_db, ("ROLLBACK TO " + sp).c_str());
        execSql(m_db.m_db, ("RELEASE " + sp).c_str());
    }
    m_db.m_txDepth = m_level - 1;
}

bool WorkspaceDb::Transaction::commit() {
    if (!m_began || m_done)
        return false;
    const std::string end = m_level == 1 ? std::string("COMMIT") : "RELEASE tx" + std::to_string(m_level);
    // A failed COMMIT can leave the transaction open, so it is rolled back to free the connection
    // for the next one.
    if (!execSql(m_db.m_db, end.c_str())) {
        rollback();
        return false;
    }
    m_done = true;
    m_db.m_txDepth = m_level - 1;
    return true;
}

// No value means the key is absent or the query failed; a setting stored as empty text comes back
// as an empty string.
std::optional<std::string> WorkspaceDb::GetSetting(const std::string& key) const {
    SqlStatement q(m_db, "SELECT value FROM workspace WHERE key = ?");
    q.bind(1, key);
    if (!q.step()) {
        return std::nullopt;
    }
    return q.columnText(0);
}

bool WorkspaceDb::SetSetting(const std::string& key, const std::string& value) {
    Transaction t(*this);
    // Inserts the key or, if it exists, replaces its value, so callers need not know which case
    // applies.
    SqlStatement q(m_db, "INSERT INTO workspace (key, value) VALUES (?, ?) "
                         "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    if (!q.bind(1, key).bind(2, value).exec()) {
        return false;
    }
    return t.commit();
}

namespace {
std::string readOnlyText(const std::string& path) {
    return "the workspace database \"" + path + "\" is read-only.";
}
} // namespace

bool WorkspaceDb::UpdateDevice(const TopoDevice& device, std::string& error) {
    if (IsReadOnly()) {
        error = readOnlyText(m_path);
        return false;
    }
    Transaction t(*this);
    // The name just finds the row, in any letter case, as the column is NOCASE. Name, types and
    // config file stay as stored.
    SqlStatement q(m_db, "UPDATE devices SET vendor = ?, model = ?, site = ?, manage_ip = ?, "
                         "default_gateway = ?, description = ? WHERE name = ?");
    q.bind(1, device.vendor).bind(2, device.model).bind(3, device.site);
    q.bind(4, device.manageIp.isNull() ? std::string() : device.manageIp.textForm());
    q.bind(5, device.defaultGateway.isNull() ? std::string() : device.defaultGateway.textForm());
    q.bind(6, device.description).bind(7, device.name);
    if (!t.began() || !q.exec()) {
        error = "the workspace database refused the change (" + QVLastError::Instance()->GetLastErrorText() +
                ").";
        return false;
    }
    // SQLite counts matched rows even if their values stay the same, so 0 means that no device has
    // this name and not that nothing changed.
    if (sqlite3_changes(m_db) == 0) {
        error = "the device \"" + device.name + "\" is no longer in the workspace.";
        return false;
    }
    if (!t.commit()) {
        error = "the workspace database refused the change (" + QVLastError::Instance()->GetLastErrorText() +
                ").";
        return false;
    }
    return true;
}

bool WorkspaceDb::UpdateInterfaceDescription(const std::string& device, const std::string& iface,
                                             const std::string& description, std::string& error) {
    if (IsReadOnly()) {
        error = readOnlyText(m_path);
        return false;
    }
    Transaction t(*this);
    // For an unknown device the subquery gives NULL, which equals no device_id, so a missing
    // device and a missing interface both end in the zero-changes branch. The interface name must
    // match in case; the device name need not.
    SqlStatement q(m_db, "UPDATE interfaces SET description = ? WHERE name = ? AND device_id = "
                         "(SELECT id FROM devices WHERE name = ?)");
    q.bind(1, description).bind(2, iface).bind(3, device);
    if (!t.began() || !q.exec()) {
        error = "the workspace database refused the change (" + QVLastError::Instance()->GetLastErrorText() +
                ").";
        return false;
    }
    if (sqlite3_changes(m_db) == 0) {
        error = "the interface \"" + device + " " + iface + "\" is no longer in the workspace.";
        return false;
    }
    if (!t.commit()) {
        error = "the workspace database refused the change (" + QVLastError::Instance()->GetLastErrorText() +
                ").";
        return false;
    }
    return true;
}
