// The local workspace database: one SQLite file per workspace holding devices,
// interfaces, switch ports, links, groups, sites and settings. Every statement
// is prepared with bound values; every write runs inside a transaction.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class GlobalDevstock;

// One prepared statement; binds are 1-based as in SQLite.
class SqlStatement {
public:
    SqlStatement(sqlite3* db, const char* sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    bool ok() const { return m_stmt != nullptr; }
    SqlStatement& bind(int index, int64_t value);
    SqlStatement& bind(int index, int value) { return bind(index, static_cast<int64_t>(value)); }
    SqlStatement& bind(int index, const std::string& value);
    SqlStatement& bindBlob(int index, const std::string& bytes);
    SqlStatement& bindNull(int index);
    // One step: true while a row is available.
    bool step();
    // Runs a statement that returns no rows; false on error (QVLastError set).
    bool exec();
    void reset();
    int64_t columnInt(int col) const;
    std::string columnText(int col) const;
    bool columnIsNull(int col) const;

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    bool m_failed = false;
};

class WorkspaceDb {
public:
    static constexpr int kSchemaVersion = 1;
    static constexpr const char* kFileName = "workspace.db";

    // Opens (create: creates when missing) the database at path. A file written
    // by a newer schema is refused with a message naming both versions.
    static std::unique_ptr<WorkspaceDb> Open(const std::string& path, bool create, std::string& error);
    ~WorkspaceDb();

    sqlite3* handle() const { return m_db; }
    const std::string& path() const { return m_path; }
    int schemaVersion() const;

    // A write transaction; commit() makes it stick, otherwise it rolls back.
    // One opened inside another is a savepoint of it: its commit keeps its
    // writes for the outer one to commit or roll back. A transaction that
    // could not begin commits nothing (commit() answers false), and a failed
    // commit rolls back.
    class Transaction {
    public:
        explicit Transaction(WorkspaceDb& db);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        bool commit();
        bool began() const { return m_began; }

    private:
        void rollback();
        WorkspaceDb& m_db;
        int m_level = 0; // 1 the outermost, deeper ones are savepoints
        bool m_began = false;
        bool m_done = false;
    };

    // Settings of the workspace itself (name, identifier, ...).
    std::optional<std::string> GetSetting(const std::string& key) const;
    bool SetSetting(const std::string& key, const std::string& value);

    // The whole topology: Save replaces what is stored in one transaction.
    bool SaveTopology(const GlobalDevstock& topo);
    bool LoadTopology(GlobalDevstock& topo) const;

private:
    WorkspaceDb() = default;
    bool CreateSchema();
    sqlite3* m_db = nullptr;
    std::string m_path;
    int m_txDepth = 0;
};
