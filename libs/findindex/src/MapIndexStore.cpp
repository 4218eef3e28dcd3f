// The index database over SQLite's FTS5.
#include "findindex/MapIndexStore.h"

#include <sqlite3.h>

namespace findindex {
namespace {

// A prepared statement freed on every path.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        // A failed prepare leaves the statement null, which callers test before they bind or step.
        // Finalizing null does nothing.
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
            m_stmt = nullptr;
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return m_stmt != nullptr; }
    sqlite3_stmt* get() const { return m_stmt; }
    void Bind(int i, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the string may go away before the step.
        // The length of -1 ends the text at its first zero byte.
        sqlite3_bind_text(m_stmt, i, text.c_str(), -1, SQLITE_TRANSIENT);
    }
    void Bind(int i, std::int64_t value) { sqlite3_bind_int64(m_stmt, i, value); }
    std::string Text(int column) const {
        // SQLite's pointer holds only until the next step, so the text is copied out. A NULL
        // column becomes an empty string.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        return text ? text : "";
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

// A search matches words of the path, the page name and the body; the UNINDEXED columns are stored
// but never matched. The tables are created only when missing, so opening an existing index keeps
// its rows.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS packages(path TEXT PRIMARY KEY, modified INTEGER NOT NULL);"
    "CREATE VIRTUAL TABLE IF NOT EXISTS pages USING fts5(fullpath, pagename, body, preview UNINDEXED,"
    " pageindex UNINDEXED);";

} // namespace

MapIndexStore::~MapIndexStore() {
    Close();
}

bool MapIndexStore::Open(const std::filesystem::path& file) {
    Close();
    if (sqlite3_open_v2(file.string().c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it has to be closed as
        // well.
        Close();
        return false;
    }
    // The worker writes while searchers read: readers never wait for it.
    sqlite3_busy_timeout(m_db, 5000);
    if (!Exec("PRAGMA journal_mode=WAL;") || !Exec(kSchema)) {
        Close();
        return false;
    }
    return true;
}

void MapIndexStore::Close() {
    if (m_db)
        sqlite3_close(m_db);
    m_db = nullptr;
    m_reading = false;
}

bool MapIndexStore::Exec(const char* sql) const {
    return m_db && sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::map<std::string, std::int64_t> MapIndexStore::PackageTimes() const {
    std::map<std::string, std::int64_t> times;
    if (!m_db)
        return times;
    Statement q(m_db, "SELECT path, modified FROM packages");
    while (q && sqlite3_step(q.get()) == SQLITE_ROW)
        times[q.Text(0)] = sqlite3_column_int64(q.get(), 1);
    return times;
}

// Old rows, new rows and the package's time change together or not at all, so a stored time always
// belongs to the rows beside it. An empty page list is valid: the rows go and the time stays.
bool MapIndexStore::ReplacePackage(const std::string& package, std::int64_t modified,
                                   const std::vector<IndexedPage>& pages) {
    // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here and
    // not halfway through the changes. It fails while this store has a read snapshot open, as
    // transactions do not nest.
    if (!m_db || !Exec("BEGIN IMMEDIATE"))
        return false;
    bool ok = true;
    {
        Statement drop(m_db, "DELETE FROM pages WHERE fullpath = ?");
        ok = static_cast<bool>(drop);
        if (ok) {
            drop.Bind(1, package);
            ok = sqlite3_step(drop.get()) == SQLITE_DONE;
        }
        Statement add(
            m_db, "INSERT INTO pages(fullpath, pagename, body, preview, pageindex) VALUES(?, ?, ?, ?, ?)");
        ok = ok && add;
        for (const IndexedPage& page : pages) {
            if (!ok)
                break;
            // A statement that has been stepped must be reset before it can be bound again for the
            // next page.
            sqlite3_reset(add.get());
            add.Bind(1, package);
            add.Bind(2, page.pageName);
            add.Bind(3, page.text);
            add.Bind(4, page.previewPath);
            add.Bind(5, static_cast<std::int64_t>(page.pageIndex));
            ok = sqlite3_step(add.get()) == SQLITE_DONE;
        }
        Statement mark(m_db, "INSERT OR REPLACE INTO packages(path, modified) VALUES(?, ?)");
        ok = ok && mark;
        if (ok) {
            mark.Bind(1, package);
            mark.Bind(2, modified);
            ok = sqlite3_step(mark.get()) == SQLITE_DONE;
        }
    }
    if (!ok) {
        Exec("ROLLBACK");
        return false;
    }
    return Exec("COMMIT");
}

// Both deletes share one transaction: a time left without its rows would make the next full pass
// take the package as known. Removing a package that has no rows succeeds.
bool MapIndexStore::RemovePackage(const std::string& package) {
    if (!m_db || !Exec("BEGIN IMMEDIATE"))
        return false;
    bool ok = true;
    for (const char* sql : {"DELETE FROM pages WHERE fullpath = ?", "DELETE FROM packages WHERE path = ?"}) {
        Statement q(m_db, sql);
        ok = ok && q;
        if (ok) {
            q.Bind(1, package);
            ok = sqlite3_step(q.get()) == SQLITE_DONE;
        }
    }
    if (!ok) {
        Exec("ROLLBACK");
        return false;
    }
    return Exec("COMMIT");
}

bool MapIndexStore::Search(const std::string& match, std::vector<PageHit>& hits) const {
    hits.clear();
    if (!m_db)
        return false;
    // FTS5's rank is lower for better matches, so ascending order puts the best first. Path and
    // page place settle ties, which keeps the order the same between searches.
    Statement q(m_db, "SELECT fullpath, pagename, preview, pageindex FROM pages WHERE pages MATCH ?"
                      " ORDER BY rank, fullpath, pageindex");
    if (!q)
        return false;
    q.Bind(1, match);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(q.get())) == SQLITE_ROW)
        hits.push_back({q.Text(0), q.Text(1), q.Text(2), sqlite3_column_int(q.get(), 3)});
    // Any end other than DONE, such as a malformed expression or a busy database, is a failure,
    // even if some hits were already added.
    return rc == SQLITE_DONE;
}

bool MapIndexStore::BeginRead() {
    // A second call inside an open snapshot returns false and leaves that snapshot as it is.
    if (m_reading || !Exec("BEGIN"))
        return false;
    // A read transaction takes its snapshot at the first read.
    Statement q(m_db, "SELECT count(*) FROM packages");
    if (q)
        sqlite3_step(q.get());
    m_reading = true;
    return true;
}

// Does nothing without an open snapshot, so it may be called more than once.
void MapIndexStore::EndRead() {
    if (m_reading)
        Exec("COMMIT");
    m_reading = false;
}

} // namespace findindex
