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
class TopoDevice;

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
    static constexpr int kSchemaVersion = 4;
    static constexpr const char* kFileName = "workspace.db";

    // Opens (create: creates when missing) the database at path. A file written
    // by a newer schema is refused with a message naming both versions; one of
    // an older schema is brought up to date when it can be written (a
    // read-only one is read as it is).
    static std::unique_ptr<WorkspaceDb> Open(const std::string& path, bool create, std::string& error);
    ~WorkspaceDb();

    sqlite3* handle() const { return m_db; }
    const std::string& path() const { return m_path; }
    int schemaVersion() const;
    // True when the file could only be opened for reading.
    bool IsReadOnly() const;
    // The layout the tables have: the current one, or that of an older
    // read-only file read as it is (before 3, links and group members name
    // their devices by text instead of referring to their rows).
    int LayoutVersion() const { return m_layoutVersion; }
    bool RefersToDevicesById() const { return m_layoutVersion >= 3; }
    // From 4 on, the devices' layer-2 tables are kept.
    bool KeepsLayer2Tables() const { return m_layoutVersion >= 4; }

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

    // The whole topology. Save makes the stored one equal to it in one
    // transaction, writing only the rows that changed: devices that stay
    // keep their rows, and with them their groups' members.
    bool SaveTopology(const GlobalDevstock& topo);
    bool LoadTopology(GlobalDevstock& topo) const;

    // Writes one device's editable fields (vendor, model, site, management
    // address, default gateway, description), found by name, in one
    // transaction. False with the reason in error when the file is
    // read-only, the device is not stored or the write fails.
    bool UpdateDevice(const TopoDevice& device, std::string& error);
    // Writes one interface's description the same way.
    bool UpdateInterfaceDescription(const std::string& device, const std::string& iface,
                                    const std::string& description, std::string& error);

private:
    WorkspaceDb() = default;
    bool CreateSchema();
    // Brings a file of an older schema up to date in one transaction.
    bool Migrate(int fromVersion, std::string& error);
    int m_layoutVersion = kSchemaVersion; // older for an old read-only file read as it is
    sqlite3* m_db = nullptr;
    std::string m_path;
    int m_txDepth = 0;
};
