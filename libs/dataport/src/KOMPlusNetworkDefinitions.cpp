// The network definition table of the workspace settings: a table of its
// own in the workspace database, one row per rule, in the order added.
#include "KOMPlusInternal.h"

#include "corelib/QVLastError.h"
#include "topostore/WorkspaceDb.h"

#include <log4cpp/Category.hh>
#include <sqlite3.h>

namespace {

using dataport::komplus::logger;

// Keeps the network definition rules in nd_table, apart from the rows that go through the codecs.
// Each public call runs EnsureTable before it uses the table, which refuses a closed workspace and
// creates the table when it is absent. BindRow gives the INSERT and the UPDATE the same first six
// parameters, so both must name their columns in that order. Adding and changing commit their own
// transaction, and success is logged only after that.
bool EnsureTable(WorkspaceDb* db) {
    if (!db)
        return SetQVErrorFalse("No workspace is open.");
    SqlStatement create(db->handle(),
                        "CREATE TABLE IF NOT EXISTS nd_table (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                        "server_id INTEGER NOT NULL DEFAULT 0, hostname TEXT NOT NULL DEFAULT '', "
                        "is_regex INTEGER NOT NULL DEFAULT 0, ip_ranges TEXT NOT NULL DEFAULT '', "
                        "device_type INTEGER NOT NULL DEFAULT 0, driver_id TEXT NOT NULL DEFAULT '')");
    return create.exec();
}

// Fills parameters 1 to 6; ModifyNDTableRow binds the row id at 7, a number that moves when a
// column is added here.
void BindRow(SqlStatement& q, const NDTableRow& r) {
    q.bind(1, r.serverId);
    q.bind(2, r.hostnameExpression);
    q.bind(3, r.isRegularExpression ? 1 : 0);
    q.bind(4, r.ipRanges);
    q.bind(5, r.deviceType);
    q.bind(6, r.driverId);
}

// A text of exactly the maximum size passes. The messages spell the limits out as numbers, so they
// have to change together with the constants.
bool CheckSizes(const NDTableRow& r) {
    if (r.hostnameExpression.size() > NDTableRow::kHostnameMax)
        return SetQVErrorFalse("The hostname expression is longer than 64 characters.");
    if (r.ipRanges.size() > NDTableRow::kRangesMax)
        return SetQVErrorFalse("The IP address range is longer than 256 characters.");
    return true;
}

} // namespace

bool KOMPlus::GetNDTableRows(std::vector<NDTableRow>& out) {
    out.clear();
    if (!EnsureTable(m_db))
        return false;
    SqlStatement q(m_db->handle(), "SELECT id, server_id, hostname, is_regex, ip_ranges, device_type, "
                                   "driver_id FROM nd_table ORDER BY id");
    while (q.step()) {
        NDTableRow r;
        r.id = static_cast<int>(q.columnInt(0));
        r.serverId = static_cast<int>(q.columnInt(1));
        r.hostnameExpression = q.columnText(2);
        // Written as 1 or 0 by BindRow; any other non-zero value reads as true too.
        r.isRegularExpression = q.columnInt(3) != 0;
        r.ipRanges = q.columnText(4);
        r.deviceType = static_cast<int>(q.columnInt(5));
        r.driverId = q.columnText(6);
        out.push_back(std::move(r));
    }
    return q.ok();
}

bool KOMPlus::AddNDTableRow(NDTableRow& rec) {
    // The sizes come first, so a row that is too long is refused before the database is touched at
    // all.
    if (!CheckSizes(rec) || !EnsureTable(m_db))
        return false;
    // No search for an equal row is made: two rules with the same content are both kept, under
    // different ids.
    WorkspaceDb::Transaction t(*m_db);
    SqlStatement ins(m_db->handle(), "INSERT INTO nd_table (server_id, hostname, is_regex, ip_ranges, "
                                     "device_type, driver_id) VALUES (?, ?, ?, ?, ?, ?)");
    BindRow(ins, rec);
    if (!ins.exec())
        return false;
    const int id = static_cast<int>(sqlite3_last_insert_rowid(m_db->handle()));
    if (!t.commit())
        return false;
    rec.id = id;
    logger().info("added network definition row %d", id);
    return true;
}

bool KOMPlus::ModifyNDTableRow(const NDTableRow& rec) {
    if (!CheckSizes(rec) || !EnsureTable(m_db))
        return false;
    WorkspaceDb::Transaction t(*m_db);
    SqlStatement up(m_db->handle(), "UPDATE nd_table SET server_id = ?, hostname = ?, is_regex = ?, "
                                    "ip_ranges = ?, device_type = ?, driver_id = ? WHERE id = ?");
    BindRow(up, rec);
    up.bind(7, rec.id);
    if (!up.exec())
        return false;
    // An unknown id is no SQL error, it just changes 0 rows. The check stands before the commit,
    // so the call ends without one.
    if (sqlite3_changes(m_db->handle()) != 1)
        return SetQVErrorFalse("The network definition row to change is not in the workspace.");
    if (!t.commit())
        return false;
    logger().info("updated network definition row %d", rec.id);
    return true;
}

bool KOMPlus::DeleteNDTableRow(const NDTableRow& rec) {
    // The left side guards the right: deleteRowById gets *m_db only after EnsureTable has found
    // the pointer set.
    if (!EnsureTable(m_db) ||
        !dataport::komplus::deleteRowById(*m_db, "nd_table", rec.id,
                                          "The network definition row " + std::to_string(rec.id) +
                                              " is not in the workspace."))
        return false;
    logger().info("deleted network definition row %d", rec.id);
    return true;
}
