// The device specs of the workspace settings: a table of their own
// in the workspace database, one row per vendor and model.
#include "KOMPlusInternal.h"

#include "corelib/QVLastError.h"
#include "topostore/WorkspaceDb.h"

#include <log4cpp/Category.hh>
#include <sqlite3.h>

namespace {

using dataport::komplus::logger;

// The columns after id, in the record's order.
constexpr const char* kColumns =
    "vendor, model, device_type, cpu_oid, memory_oid, config_cmd, route_table_cmd, route_count_cmd, "
    "arp_table_cmd, mac_table_cmd, cdp_table_cmd, stop_paging_cmd, privilege_cmd, password_interval, "
    "invalid_output, exit_cmd, stp_table_cmd";
// Sizes the placeholder list of the INSERT and puts the id of the UPDATE at parameter 18. It must
// equal the number of names in kColumns and of binds in BindSpec.
constexpr int kColumnCount = 17;

// Runs before any public call touches the table, so a workspace without it gets it on first use.
// Once the table exists the statement changes nothing, so a column added to this text alone would
// not reach an existing table.
bool EnsureTable(WorkspaceDb* db) {
    if (!db)
        return SetQVErrorFalse("No workspace is open.");
    SqlStatement create(db->handle(),
                        "CREATE TABLE IF NOT EXISTS device_specs (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                        "vendor TEXT NOT NULL, model TEXT NOT NULL, device_type INTEGER NOT NULL DEFAULT 0, "
                        "cpu_oid TEXT, memory_oid TEXT, config_cmd TEXT, route_table_cmd TEXT, "
                        "route_count_cmd TEXT, arp_table_cmd TEXT, mac_table_cmd TEXT, cdp_table_cmd TEXT, "
                        "stop_paging_cmd TEXT, privilege_cmd TEXT, password_interval INTEGER DEFAULT 0, "
                        "invalid_output TEXT, exit_cmd TEXT, stp_table_cmd TEXT, UNIQUE (vendor, model))");
    return create.exec();
}

// Binds the record's members to parameters first .. first + 16.
void BindSpec(SqlStatement& q, int first, const SDeviceSpec& r) {
    int i = first;
    // One bind per statement: the order of the parameters is the order here.
    q.bind(i++, r.vendor);
    q.bind(i++, r.model);
    q.bind(i++, r.deviceType);
    q.bind(i++, r.cpuOid);
    q.bind(i++, r.memoryOid);
    q.bind(i++, r.configCommand);
    q.bind(i++, r.routeTableCommand);
    q.bind(i++, r.routeCountCommand);
    q.bind(i++, r.arpTableCommand);
    q.bind(i++, r.macTableCommand);
    q.bind(i++, r.cdpTableCommand);
    q.bind(i++, r.stopPagingCommand);
    q.bind(i++, r.privilegeCommand);
    q.bind(i++, r.passwordInterval);
    q.bind(i++, r.invalidCommandOutput);
    q.bind(i++, r.exitCommand);
    q.bind(i++, r.stpTableCommand);
}

// Reads by position: the id at 0, then the names of kColumns at 1 to 17. A column moved in
// kColumns must move here, in BindSpec and in the SET list of UpdateDeviceSpec, or values end up
// in the wrong members.
SDeviceSpec ReadSpec(const SqlStatement& q) {
    SDeviceSpec r;
    int i = 0;
    r.id = static_cast<int>(q.columnInt(i++));
    r.vendor = q.columnText(i++);
    r.model = q.columnText(i++);
    r.deviceType = static_cast<int>(q.columnInt(i++));
    r.cpuOid = q.columnText(i++);
    r.memoryOid = q.columnText(i++);
    r.configCommand = q.columnText(i++);
    r.routeTableCommand = q.columnText(i++);
    r.routeCountCommand = q.columnText(i++);
    r.arpTableCommand = q.columnText(i++);
    r.macTableCommand = q.columnText(i++);
    r.cdpTableCommand = q.columnText(i++);
    r.stopPagingCommand = q.columnText(i++);
    r.privilegeCommand = q.columnText(i++);
    r.passwordInterval = static_cast<int>(q.columnInt(i++));
    r.invalidCommandOutput = q.columnText(i++);
    r.exitCommand = q.columnText(i++);
    r.stpTableCommand = q.columnText(i++);
    return r;
}

std::string NameOf(const SDeviceSpec& r) {
    return r.vendor + " " + r.model;
}

} // namespace

// The unnamed flag has no effect here. Rows come in id order, which under AUTOINCREMENT is the
// order in which they were added.
bool KOMPlus::GetDeviceSpecs(std::vector<SDeviceSpec>& out, bool) {
    out.clear();
    if (!EnsureTable(m_db))
        return false;
    SqlStatement q(m_db->handle(),
                   (std::string("SELECT id, ") + kColumns + " FROM device_specs ORDER BY id").c_str());
    while (q.step())
        out.push_back(ReadSpec(q));
    // The loop only tells that no further row came; ok() decides whether the read succeeded. On
    // false, out may hold the rows read until then.
    return q.ok();
}

// An id already in rec is ignored. The new one is written to rec only after the commit, so a
// failed call leaves rec as it was.
bool KOMPlus::AddDeviceSpec(SDeviceSpec& rec) {
    if (rec.vendor.empty() || rec.model.empty())
        return SetQVErrorFalse("A device spec needs a vendor and a model.");
    if (!EnsureTable(m_db))
        return false;
    WorkspaceDb::Transaction t(*m_db);
    SqlStatement known(m_db->handle(), "SELECT id FROM device_specs WHERE vendor = ? AND model = ?");
    // Searching first gives a message that names the spec. The UNIQUE (vendor, model) constraint
    // would refuse the second row too, but only as a failed insert.
    known.bind(1, rec.vendor).bind(2, rec.model);
    if (known.step())
        return SetQVErrorFalse("The device spec of \"" + NameOf(rec) + "\" already exists.");
    std::string sql = std::string("INSERT INTO device_specs (") + kColumns + ") VALUES (?";
    // One placeholder is already in the text and the loop adds 16, which makes 17. Only constants
    // go into the SQL; the record's values are bound.
    for (int i = 1; i < kColumnCount; ++i)
        sql += ", ?";
    sql += ")";
    SqlStatement ins(m_db->handle(), sql.c_str());
    BindSpec(ins, 1, rec);
    if (!ins.exec())
        return false;
    // Must be read before another insert on this connection, which would replace the value.
    const int id = static_cast<int>(sqlite3_last_insert_rowid(m_db->handle()));
    if (!t.commit())
        return false;
    rec.id = id;
    logger().info("added device spec \"%s\" (id %d)", NameOf(rec).c_str(), id);
    return true;
}

// The row is found by rec.id, so vendor and model can be changed as well, provided no other row
// has the new pair.
bool KOMPlus::UpdateDeviceSpec(const SDeviceSpec& rec) {
    if (rec.vendor.empty() || rec.model.empty())
        return SetQVErrorFalse("A device spec needs a vendor and a model.");
    if (!EnsureTable(m_db))
        return false;
    WorkspaceDb::Transaction t(*m_db);
    SqlStatement clash(m_db->handle(),
                       "SELECT id FROM device_specs WHERE vendor = ? AND model = ? AND id <> ?");
    // Leaving out the row's own id lets a spec keep its name: saving row 5 with its vendor and
    // model unchanged is no clash, while the same pair on row 8 is.
    clash.bind(1, rec.vendor).bind(2, rec.model).bind(3, rec.id);
    if (clash.step())
        return SetQVErrorFalse("The device spec of \"" + NameOf(rec) + "\" already exists.");
    SqlStatement up(
        m_db->handle(),
        "UPDATE device_specs SET vendor = ?, model = ?, device_type = ?, cpu_oid = ?, memory_oid = ?, "
        "config_cmd = ?, route_table_cmd = ?, route_count_cmd = ?, arp_table_cmd = ?, "
        "mac_table_cmd = ?, cdp_table_cmd = ?, stop_paging_cmd = ?, privilege_cmd = ?, "
        "password_interval = ?, invalid_output = ?, exit_cmd = ?, stp_table_cmd = ? WHERE id = ?");
    // Fills parameters 1 to 17, so the SET list has to name the columns in the order of kColumns.
    BindSpec(up, 1, rec);
    up.bind(kColumnCount + 1, rec.id);
    if (!up.exec())
        return false;
    // An UPDATE that matches no row is no error in SQLite, so the count of changed rows reveals an
    // unknown id. A row rewritten with equal values still counts as 1.
    if (sqlite3_changes(m_db->handle()) != 1)
        return SetQVErrorFalse("The device spec to change does not exist.");
    if (!t.commit())
        return false;
    logger().info("updated device spec \"%s\" (id %d)", NameOf(rec).c_str(), rec.id);
    return true;
}

bool KOMPlus::DeleteDeviceSpec(const SDeviceSpec& rec) {
    // EnsureTable has to stand first: it stops at a null m_db before the pointer is dereferenced.
    // The row is chosen by rec.id alone; vendor and model serve the messages.
    if (!EnsureTable(m_db) || !dataport::komplus::deleteRowById(*m_db, "device_specs", rec.id,
                                                                "The device spec of \"" + NameOf(rec) +
                                                                    "\" is not in the workspace."))
        return false;
    logger().info("deleted device spec \"%s\" (id %d)", NameOf(rec).c_str(), rec.id);
    return true;
}
