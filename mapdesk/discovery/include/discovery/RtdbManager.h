// The settings database as the grid reaches it: the access tables of the
// workspace settings store by id and by C name, each read the first time it
// is asked for and held with its unsaved edits until the host saves them all
// in one transaction (or drops them).
#pragma once

#include "discovery/SettingsDbTable.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

class KOMPlus;

namespace discovery {

// The database C name of the workspace settings database.
inline constexpr const char* kRtdbSettingsDb = "KomDb";

class RtdbManager {
public:
    // Tables are read from `store`; with a null store they are empty.
    explicit RtdbManager(KOMPlus* store);
    ~RtdbManager();

    const std::string& GetDBCName() const { return m_dbName; }
    // The table of an id, read on first use; null for an unknown id.
    SettingsDbTable* GetTable(int tableId);
    SettingsDbTable* GetDataBaseTable(const std::string& dbCName, const std::string& tableCName);
    // False when no workspace store is open.
    bool IsAttached() const;
    bool IsModified() const;
    // Writes every edited table in one go; false with the reason (nothing written).
    bool SaveAll(std::string& error);
    // Writes one table; false with the reason.
    bool SaveTable(int tableId, std::string& error);
    // Drops the edits and reads the table again from the store.
    bool Reload(int tableId, std::string& error);
    // The settings database's system settings file ([Routebase] RefreshTableID, DataInFile).
    std::filesystem::path GetSysIniFile() const;

private:
    KOMPlus* m_store;
    std::string m_dbName = kRtdbSettingsDb;
    std::map<int, std::unique_ptr<SettingsDbTable>> m_tables;
};

} // namespace discovery
