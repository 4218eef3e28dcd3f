// The boundary interfaces in their own table of the workspace database,
// reached through the workspace settings store's database.
#include "dataport/InternetInterfaceManager.h"

#include "dataport/KOMPlus.h"

#include "corelib/QVLastError.h"
#include "topostore/WorkspaceDb.h"

#include <sqlite3.h>

// Keeps the boundary interfaces as rows identified by device and interface name together. Each
// public call fetches the database afresh from the settings store, so it follows the workspace
// that is open at that moment, and passes it through Ready before any query. Reading builds a set
// from all rows, while adding and deleting run a whole set in one transaction whose commit is
// reached only after every entry has succeeded.
struct KOMPlusBoundStore {
    static WorkspaceDb* Db() { return KOMPlus::Instance()->m_db; }
};

namespace {

// Creating the table on demand lets each call work on a database that has never held boundary
// interfaces; on later calls the statement changes nothing. A null database is refused here, so
// callers may use the handle once this returns true.
bool Ready(WorkspaceDb* db) {
    if (!db)
        return SetQVErrorFalse("No workspace is open.");
    SqlStatement create(
        db->handle(),
        "CREATE TABLE IF NOT EXISTS boundary_interfaces (id INTEGER PRIMARY KEY, device TEXT NOT "
        "NULL, subtype INTEGER NOT NULL DEFAULT 0, iface TEXT NOT NULL, ip TEXT NOT NULL, "
        "description TEXT NOT NULL, UNIQUE(device, iface))");
    return create.exec();
}

} // namespace

InternetInterfaceManager* InternetInterfaceManager::Instance() {
    static InternetInterfaceManager manager;
    return &manager;
}

BoundInterfaceTable InternetInterfaceManager::GetInternetInterfaceTable() {
    WorkspaceDb* db = KOMPlusBoundStore::Db();
    std::set<BoundInterface> entries;
    // The caller gets an empty table here, the same result as for a workspace without boundary
    // interfaces.
    if (!Ready(db))
        return BoundInterfaceTable();
    SqlStatement q(db->handle(),
                   "SELECT id, device, subtype, iface, ip, description FROM boundary_interfaces");
    while (q.step()) {
        BoundInterface e;
        // The row id travels in the tag; adding and deleting don't use it.
        e.tag = static_cast<std::uintptr_t>(q.columnInt(0));
        e.deviceName = q.columnText(1);
        e.subType = static_cast<int>(q.columnInt(2));
        e.interfaceName = q.columnText(3);
        // Text that doesn't parse as an address leaves e.ip as constructed, and the row is still
        // listed.
        if (auto ip = IpLocation::parse(q.columnText(4)))
            e.ip = *ip;
        e.description = q.columnText(5);
        entries.insert(e);
    }
    return BoundInterfaceTable(std::move(entries));
}

bool InternetInterfaceManager::AddInterfaces(const std::set<BoundInterface>& entries) {
    WorkspaceDb* db = KOMPlusBoundStore::Db();
    if (!Ready(db))
        return false;
    WorkspaceDb::Transaction t(*db);
    for (const BoundInterface& e : entries) {
        if (e.deviceName.empty() || e.interfaceName.empty())
            return SetQVErrorFalse("an interface needs its device and its name.");
        // Looking first gives an error that names the interface, where the UNIQUE constraint would
        // only make the insert fail. The query also sees rows inserted earlier in this
        // transaction, so two entries of the set with the same device and interface are refused as
        // well.
        SqlStatement known(db->handle(), "SELECT 1 FROM boundary_interfaces WHERE device = ? AND iface = ?");
        known.bind(1, e.deviceName).bind(2, e.interfaceName);
        if (known.step())
            return SetQVErrorFalse(e.deviceName + " " + e.interfaceName + " is in the table already.");
        SqlStatement ins(db->handle(),
                         "INSERT INTO boundary_interfaces (device, subtype, iface, ip, description) "
                         "VALUES (?, ?, ?, ?, ?)");
        // The ip column is NOT NULL, so a null address is stored as empty text.
        ins.bind(1, e.deviceName)
            .bind(2, e.subType)
            .bind(3, e.interfaceName)
            .bind(4, e.ip.isNull() ? std::string() : e.ip.textFormByMaskLen())
            .bind(5, e.description);
        if (!ins.exec())
            return false;
    }
    return t.commit();
}

bool InternetInterfaceManager::DeleteInterfaces(const std::set<BoundInterface>& entries) {
    WorkspaceDb* db = KOMPlusBoundStore::Db();
    if (!Ready(db))
        return false;
    WorkspaceDb::Transaction t(*db);
    for (const BoundInterface& e : entries) {
        SqlStatement del(db->handle(), "DELETE FROM boundary_interfaces WHERE device = ? AND iface = ?");
        del.bind(1, e.deviceName).bind(2, e.interfaceName);
        if (!del.exec())
            return false;
        // The count belongs to the latest completed statement, so it must be read before another
        // one runs on this connection. The pair is unique, so it is 0 or 1, and 0 means there was
        // no such row.
        if (sqlite3_changes(db->handle()) != 1)
            return SetQVErrorFalse(e.deviceName + " " + e.interfaceName + " is not in the table.");
    }
    return t.commit();
}
