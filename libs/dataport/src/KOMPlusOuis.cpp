// The MAC vendor (OUI) table of the workspace settings: its own table in the
// workspace database, one row per prefix. On the workspace's first use of it
// the table is created and filled from the IEEE registry that the system
// installs (ieee-data), so a new workspace already names the vendors.
#include "KOMPlusInternal.h"

#include "corelib/CsvRecords.h"
#include "corelib/QVLastError.h"
#include "corelib/StrFormat.h"
#include "dataport/DeviceDataCsv.h"
#include "topostore/WorkspaceDb.h"

#include <log4cpp/Category.hh>
#include <sqlite3.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using dataport::komplus::logger;

// Keeps the OUI table behind a lazy creation step: the KOMPlus methods that read or write
// oui_entries call Ready first, and Ready creates and seeds the table in one transaction when it
// is absent. KOMPlusOuiStore holds the steps that several of them share and is built on the spot
// through the OUIS macro. Writes run inside a WorkspaceDb::Transaction and take effect at commit,
// so an early return drops the whole change. A lookup by MAC address is first reduced to six hex
// digits and then takes the same path as a lookup by prefix.
bool IsHexPrefix(const std::string& s) {
    if (s.size() != 6)
        return false;
    for (unsigned char c : s)
        if (!std::isxdigit(c))
            return false;
    return true;
}

} // namespace

// Borrows the KOMPlus object and owns nothing. Apart from TableExists and Ready, its methods use
// s.m_db unchecked, so Ready must have returned true before they are called.
struct KOMPlusOuiStore {
    KOMPlus& s;

    // Asks the database itself rather than a flag in memory, so the answer stays right when
    // another workspace is attached.
    bool TableExists() {
        SqlStatement q(s.m_db->handle(),
                       "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'oui_entries'");
        return q.step();
    }

    // Creates and fills the table once; false when the workspace is not open
    // or the table cannot be made.
    bool Ready() {
        if (!s.m_db)
            return SetQVErrorFalse("No workspace is open.");
        if (TableExists())
            return true;
        // The CREATE and the seeding share this transaction. Without it a failure half-way would
        // leave a partly filled table, and TableExists would then keep the seeding from ever
        // running again.
        WorkspaceDb::Transaction t(*s.m_db);
        SqlStatement create(s.m_db->handle(),
                            "CREATE TABLE oui_entries (id INTEGER PRIMARY KEY, prefix TEXT NOT NULL UNIQUE "
                            "COLLATE NOCASE, vendor TEXT NOT NULL, manual INTEGER NOT NULL DEFAULT 0)");
        if (!create.exec())
            return false;
        const int seeded = Seed();
        // Zero is a valid result, as the registry may be missing; only a negative count abandons
        // the new table.
        if (seeded < 0 || !t.commit())
            return false;
        logger().info("OUI table created with %d entries of the registry", seeded);
        return true;
    }

    // The registry's entries (manual 0, so the online update may refresh
    // them); a missing registry leaves the table empty. -1 on a store failure.
    int Seed() {
        std::ifstream in(KOMPlus::OuiRegistryPath(), std::ios::binary);
        if (!in)
            return 0;
        // OR IGNORE lets the first record of a prefix win when the registry repeats it; a plain
        // INSERT would hit the UNIQUE rule and end the seeding with -1.
        SqlStatement ins(s.m_db->handle(),
                         "INSERT OR IGNORE INTO oui_entries (prefix, vendor, manual) VALUES (?, ?, 0)");
        // The registry's first record names its columns.
        std::vector<std::string> cells;
        int count = 0;
        // The loop step clears header after the first record, also when the body leaves through
        // continue, so exactly one record is skipped as the header.
        for (bool header = true; csv::ReadCsvRecord(in, cells); header = false) {
            // The size test must come first, since cells[1] and cells[2] are read after it. Longer
            // prefixes are left out because FindVendorbyMac looks up exactly six digits.
            if (header || cells.size() < 3 || !IsHexPrefix(cells[1]))
                continue;
            // Trimming comes before the cut, so leading blanks do not use up the permitted width.
            // A name of blanks alone becomes empty and is skipped below.
            std::string vendor = StlHelper::trim(cells[2]).substr(0, SMacVendor::kVendorMax);
            if (vendor.empty())
                continue;
            // The statement is reused for each record, and SQLite refuses new bindings on a
            // statement that has run and has not been reset.
            ins.reset();
            ins.bind(1, cells[1]).bind(2, vendor);
            if (!ins.exec())
                return -1;
            ++count;
        }
        return count;
    }

    // Matches without regard to case, through the NOCASE collation of the prefix column: 00000c
    // finds 00000C. When nothing is found, out stays as it was.
    bool Find(const std::string& prefix, SMacVendor& out) {
        SqlStatement q(s.m_db->handle(),
                       "SELECT id, prefix, vendor, manual FROM oui_entries WHERE prefix = ?");
        q.bind(1, prefix);
        if (!q.step())
            return false;
        out = Row(q);
        return true;
    }

    // Reads by position, so a SELECT whose rows come here must name id, prefix, vendor and manual
    // in that order.
    static SMacVendor Row(const SqlStatement& q) {
        SMacVendor r;
        r.id = static_cast<int>(q.columnInt(0));
        r.macPrefix = q.columnText(1);
        r.vendor = q.columnText(2);
        r.manual = static_cast<int>(q.columnInt(3));
        return r;
    }

    // Relies on the UNIQUE rule of prefix for its conflict target. A known row keeps its id and
    // the spelling of its prefix; only vendor and manual are replaced.
    bool Upsert(const SMacVendor& rec) {
        SqlStatement q(
            s.m_db->handle(),
            "INSERT INTO oui_entries (prefix, vendor, manual) VALUES (?, ?, ?) "
            "ON CONFLICT(prefix) DO UPDATE SET vendor = excluded.vendor, manual = excluded.manual");
        q.bind(1, rec.macPrefix).bind(2, rec.vendor).bind(3, rec.manual);
        return q.exec();
    }
};

// Expands to a temporary bound to *this, so it works only inside KOMPlus member functions and
// lasts until the end of the full expression.
#define OUIS                                                                                                 \
    KOMPlusOuiStore {                                                                                        \
        *this                                                                                                \
    }

// A variable that is set but empty counts as unset. Seed asks for the path while the table is
// being created, so a later change does not touch a table that exists.
std::string KOMPlus::OuiRegistryPath() {
    if (const char* path = std::getenv("MAPDESK_OUI_REGISTRY"); path && *path)
        return path;
    return "/usr/share/ieee-data/oui.csv";
}

bool KOMPlus::GetAllOuis(std::vector<SMacVendor>& out) {
    out.clear();
    if (!OUIS.Ready())
        return false;
    SqlStatement q(m_db->handle(), "SELECT id, prefix, vendor, manual FROM oui_entries ORDER BY id");
    while (q.step())
        out.push_back(KOMPlusOuiStore::Row(q));
    // The loop ends both after the last row and on a failed step; ok tells the two apart. After a
    // failure out may hold the rows read so far.
    return q.ok();
}

// Refuses a known prefix, where MergeOuis would overwrite it. rec.id is set only after the commit,
// so a refused record keeps the id it came with.
bool KOMPlus::AddOui(SMacVendor& rec) {
    if (!OUIS.Ready())
        return false;
    if (rec.macPrefix.empty() || rec.vendor.empty())
        return SetQVErrorFalse("An OUI entry needs a prefix and a vendor.");
    WorkspaceDb::Transaction t(*m_db);
    SMacVendor known;
    // The UNIQUE rule would stop the insert as well; looking first gives the user a message that
    // names the prefix.
    if (OUIS.Find(rec.macPrefix, known))
        return SetQVErrorFalse("The MAC prefix " + rec.macPrefix + " is already in the table.");
    SqlStatement ins(m_db->handle(), "INSERT INTO oui_entries (prefix, vendor, manual) VALUES (?, ?, ?)");
    ins.bind(1, rec.macPrefix).bind(2, rec.vendor).bind(3, rec.manual);
    if (!ins.exec())
        return false;
    // SQLite keeps this value per connection and the next insert replaces it, so it is read right
    // after the insert.
    const int id = static_cast<int>(sqlite3_last_insert_rowid(m_db->handle()));
    if (!t.commit())
        return false;
    rec.id = id;
    return true;
}

// Finds the row by prefix and ignores rec.id, so the prefix itself cannot be changed here.
bool KOMPlus::ModifyOui(const SMacVendor& rec) {
    if (!OUIS.Ready())
        return false;
    if (rec.vendor.empty())
        return SetQVErrorFalse("An OUI entry needs a vendor.");
    WorkspaceDb::Transaction t(*m_db);
    SqlStatement up(m_db->handle(), "UPDATE oui_entries SET vendor = ?, manual = ? WHERE prefix = ?");
    up.bind(1, rec.vendor).bind(2, rec.manual).bind(3, rec.macPrefix);
    if (!up.exec())
        return false;
    // SQLite counts the rows that the WHERE clause matched, even if their values stay the same.
    // Saving an unchanged entry therefore gives 1, and 0 means that the prefix is unknown.
    if (sqlite3_changes(m_db->handle()) != 1)
        return SetQVErrorFalse("The MAC prefix " + rec.macPrefix + " is not in the table.");
    return t.commit();
}

// Deletes all the entries or none; recs must point to at least count records.
bool KOMPlus::DeleteOuis(const SMacVendor* recs, int count) {
    if (!OUIS.Ready())
        return false;
    WorkspaceDb::Transaction t(*m_db);
    int removed = 0;
    for (int i = 0; i < count; ++i) {
        SqlStatement del(m_db->handle(), "DELETE FROM oui_entries WHERE prefix = ?");
        del.bind(1, recs[i].macPrefix);
        if (!del.exec())
            return false;
        removed += sqlite3_changes(m_db->handle());
    }
    // A prefix listed twice also ends here: with count 2 the second DELETE removes nothing,
    // removed is 1, and the first deletion is rolled back.
    if (removed != count)
        return SetQVErrorFalse("Some of the entries to delete are no longer in the table.");
    return t.commit();
}

// One bad or refused record undoes those merged before it. An empty list succeeds and changes
// nothing.
bool KOMPlus::MergeOuis(const std::vector<SMacVendor>& recs) {
    if (!OUIS.Ready())
        return false;
    WorkspaceDb::Transaction t(*m_db);
    for (const SMacVendor& rec : recs) {
        if (rec.macPrefix.empty() || rec.vendor.empty())
            return SetQVErrorFalse("An OUI entry needs a prefix and a vendor.");
        if (!OUIS.Upsert(rec))
            return false;
    }
    if (!t.commit())
        return false;
    logger().info("merged %zu OUI entries", recs.size());
    return true;
}

bool KOMPlus::FindOui(const std::string& prefix, SMacVendor& out) {
    return OUIS.Ready() && OUIS.Find(prefix, out);
}

// Accepts the usual ways of writing an address and needs only its first six digits:
// 00-1B-54-AA-BB-CC and 001b.54aa.bbcc both lead to the entry 001B54. vendor is empty whenever the
// result is false.
bool KOMPlus::FindVendorbyMac(const std::string& mac, std::string& vendor) {
    vendor.clear();
    std::string hex;
    for (unsigned char c : mac) {
        if (std::isxdigit(c))
            hex += static_cast<char>(c);
        else if (c != ':' && c != '-' && c != '.' && c != ' ')
            return false;
        // What follows the sixth digit is not examined, so a bare prefix works as well as a full
        // address.
        if (hex.size() == 6)
            break;
    }
    SMacVendor rec;
    if (hex.size() != 6 || !FindOui(hex, rec))
        return false;
    vendor = rec.vendor;
    return true;
}
