// The settings database over the workspace settings store: tables read on
// first use and kept with their edits until saved together.
#include "discovery/RtdbManager.h"

#include "discovery/SettingsDbAccessTables.h"

#include "dataport/KOMPlus.h"

#include "corelib/QVFileSystem.h"

#include <QString>

namespace discovery {

RtdbManager::RtdbManager(KOMPlus* store) : m_store(store) {}
RtdbManager::~RtdbManager() = default;

bool RtdbManager::IsAttached() const {
    return m_store && m_store->IsAttached();
}

// The table goes into m_tables whether or not it could be filled, so a later call returns the same
// object without reading again; Reload does that. The map owns the table, and the returned pointer
// must not be deleted.
SettingsDbTable* RtdbManager::GetTable(int tableId) {
    auto it = m_tables.find(tableId);
    if (it != m_tables.end())
        return it->second.get();
    auto table = MakeAccessTable(tableId);
    if (!table)
        return nullptr;
    std::string error;
    // Without a workspace, or when the store cannot be read, the table is empty.
    if (IsAttached())
        LoadAccessTable(*m_store, *table, error);
    return m_tables.emplace(tableId, std::move(table)).first->second.get();
}

SettingsDbTable* RtdbManager::GetDataBaseTable(const std::string& dbCName, const std::string& tableCName) {
    // The database name is matched without regard to case, the table name exactly.
    if (QString::fromStdString(dbCName).compare(QString::fromStdString(m_dbName), Qt::CaseInsensitive) != 0)
        return nullptr;
    for (const AccessTableTab& tab : AccessTableTabs()) {
        // The probe is an empty table built just to learn its name; the store is read for the
        // matching id alone, through GetTable.
        auto probe = MakeAccessTable(tab.tableId);
        if (probe && probe->CName() == tableCName)
            return GetTable(tab.tableId);
    }
    return nullptr;
}

bool RtdbManager::IsModified() const {
    for (const auto& [id, t] : m_tables)
        if (t->IsModified())
            return true;
    return false;
}

bool RtdbManager::SaveAll(std::string& error) {
    if (!IsAttached()) {
        error = "No workspace is open.";
        return false;
    }
    std::vector<SettingsDbTable*> tables;
    for (auto& [id, t] : m_tables)
        tables.push_back(t.get());
    // Tables without edits are passed along too; SaveAccessTables skips them.
    return SaveAccessTables(*m_store, tables, error);
}

bool RtdbManager::SaveTable(int tableId, std::string& error) {
    SettingsDbTable* t = GetTable(tableId);
    if (!t || !IsAttached() || !IsAccessTableAvailable(tableId)) {
        error = t && IsAttached() ? "" : "No workspace is open.";
        return false;
    }
    return SaveAccessTables(*m_store, {t}, error);
}

// Unsaved edits of this table are dropped when the read succeeds. If it fails, the rows stay as
// they were, because Load calls Reset after a successful read.
bool RtdbManager::Reload(int tableId, std::string& error) {
    SettingsDbTable* t = GetTable(tableId);
    if (!t)
        return false;
    if (!IsAttached()) {
        // With no workspace open there is nothing to read, so an emptied table counts as success.
        t->Reset({});
        return true;
    }
    return LoadAccessTable(*m_store, *t, error);
}

std::filesystem::path RtdbManager::GetSysIniFile() const {
    // The database's run-time settings live with the user's other settings.
    return QVFileSystem::GetCurrentUserFolder() / "RtdbSys.ini";
}

} // namespace discovery
