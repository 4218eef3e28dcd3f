// The topology tables of the workspace database: loading them into a
// GlobalDevstock, and saving one by writing only the rows that differ.
#include "SqlExec.h"
#include "corelib/QVLastError.h"
#include "devstock/GlobalDevstock.h"
#include "topostore/WorkspaceDb.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <unordered_map>

namespace {

// Converts between a GlobalDevstock and SQLite rows, and on saving compares the two so that
// unchanged rows are not rewritten. SaveTopology opens a transaction, gives each table a RowSync
// that reads the stored rows, passes it the wanted rows as lists of text values, then calls finish
// and commits. Devices are handled before their interfaces, ports, layer-2 entries and links,
// because those rows hold the device's row id. LoadTopology goes the other way: it reads devices
// first and keeps an id-to-name map that the later queries use to name their owners.
std::string joinLocs(const std::vector<IpLocation>& locs) {
    std::string out;
    for (const auto& l : locs) {
        out += (out.empty() ? "" : ",") + l.textFormByMaskLen();
    }
    return out;
}

// Cuts the text at commas and leaves out pieces that do not parse, so one bad address does not
// lose the others. The last piece has no comma after it, so the end of the text stands in for one;
// start then passes the size and the loop ends. Empty text gives an empty list.
std::vector<IpLocation> splitLocs(const std::string& text) {
    std::vector<IpLocation> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t c = text.find(',', start);
        if (c == std::string::npos) {
            c = text.size();
        }
        if (auto l = IpLocation::parse(text.substr(start, c - start))) {
            out.push_back(*l);
        }
        start = c + 1;
    }
    return out;
}

// Device names are matched without regard to case, as the NOCASE name column does, so names are
// folded here before they serve as map keys. The unsigned char parameter matters: std::tolower is
// undefined for negative char values.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// A null address is stored as empty text, since the address columns are NOT NULL.
std::string text(const IpAddress& ip) {
    return ip.isNull() ? std::string() : ip.textForm();
}

using Values = std::vector<std::string>;

// Brings one table's rows to a wanted set: rows are told by a key made from
// their values; a wanted row that is stored alike is left alone, one that
// differs is updated in place (its id stays), a new one is inserted, and the
// stored rows nobody wanted are deleted at the end. The column names are
// this file's own constants, never outside input.
class RowSync {
public:
    using KeyOf = std::function<std::string(const Values&)>;
    // Values are matched to columns by position alone, so each list given to want must follow the
    // order of columns. keyOf must give the same key for a stored row and for the wanted row that
    // is to replace it.
    RowSync(sqlite3* db, const std::string& table, std::vector<std::string> columns, KeyOf keyOf)
        : m_db(db), m_table(table), m_columns(std::move(columns)), m_keyOf(std::move(keyOf)) {}

    // Must run before want, which would otherwise take every row for a new one. The id is selected
    // as column 0, so table column c is read at c + 1. Rows come in id order, so of several with
    // one key the lowest id is kept and the others are noted for finish to delete.
    bool load() {
        std::string sql = "SELECT id";
        for (const auto& c : m_columns)
            sql += ", " + c;
        SqlStatement q(m_db, (sql + " FROM " + m_table + " ORDER BY id").c_str());
        if (!q.ok())
            return false;
        while (q.step()) {
            Values v;
            for (size_t c = 0; c < m_columns.size(); ++c)
                v.push_back(q.columnText(static_cast<int>(c + 1)));
            // The key has to be made before v is moved into the Row on the next line.
            const std::string key = m_keyOf(v);
            if (!m_stored.emplace(key, Row{q.columnInt(0), std::move(v), false}).second)
                m_duplicates.push_back(q.columnInt(0)); // an older file's repeated row
        }
        return true;
    }

    // Makes the row stored; its id in id when given.
    bool want(const Values& values, int64_t* id = nullptr) {
        // Looks the row up by key, not by value, so a change outside the key is found as the same
        // row and keeps its id. The id is handed out before the repeat check, so a caller that
        // asks for the same key twice gets the same id both times; the first call's values win.
        const auto it = m_stored.find(m_keyOf(values));
        if (it != m_stored.end()) {
            Row& row = it->second;
            if (id)
                *id = row.id;
            if (row.wanted)
                return true; // the same row twice: stored once
            row.wanted = true;
            // The comparison is between texts: an INTEGER column read as text gives "5", which
            // equals std::to_string(5), so an unchanged number causes no write.
            return row.values == values || write(update(), values, row.id);
        }
        if (!write(insert(), values, 0))
            return false;
        // Read straight after the insert, because a later insert on this connection would replace
        // the value.
        const int64_t added = sqlite3_last_insert_rowid(m_db);
        if (id)
            *id = added;
        // Remembered as already wanted, so a repeat of this key inserts nothing and finish leaves
        // the row in place.
        m_stored.emplace(m_keyOf(values), Row{added, values, true});
        return true;
    }

    // Deletes what was stored and not wanted.
    bool finish() {
        // Call this after the last want, since a row not yet asked for counts as unwanted. One
        // prepared statement serves all the deletions; exec resets it after each run.
        SqlStatement del(m_db, ("DELETE FROM " + m_table + " WHERE id = ?").c_str());
        for (const auto& [key, row] : m_stored)
            if (!row.wanted && !del.bind(1, row.id).exec())
                return false;
        for (int64_t id : m_duplicates)
            if (!del.bind(1, id).exec())
                return false;
        return true;
    }

    // Deletes now, before anything is inserted (a name that moves from one
    // row to another must be free first).
    bool dropUnwanted(const std::function<bool(const std::string& key)>& wanted) {
        // Erasing from the map as well keeps finish from deleting the same id again, and erase
        // returns the next valid iterator, which is why the loop header does not advance.
        for (auto it = m_stored.begin(); it != m_stored.end();) {
            if (wanted(it->first)) {
                ++it;
                continue;
            }
            SqlStatement del(m_db, ("DELETE FROM " + m_table + " WHERE id = ?").c_str());
            if (!del.bind(1, it->second.id).exec())
                return false;
            it = m_stored.erase(it);
        }
        return true;
    }

private:
    struct Row {
        int64_t id;
        Values values;
        // Starts false for a row read from the table and true for an inserted one; want sets it,
        // finish deletes the rows where it is still false.
        bool wanted;
    };
    // Prepared on first use and kept, so a save that adds nothing never prepares it. Columns a and
    // b give "(a, b) VALUES (?, ?)", one mark for each column.
    SqlStatement& insert() {
        if (!m_insert) {
            std::string sql = "INSERT INTO " + m_table + " (", marks;
            for (size_t c = 0; c < m_columns.size(); ++c) {
                sql += (c ? ", " : "") + m_columns[c];
                marks += c ? ", ?" : "?";
            }
            m_insert = std::make_unique<SqlStatement>(m_db, (sql + ") VALUES (" + marks + ")").c_str());
        }
        return *m_insert;
    }
    // The id's parameter comes after those of the columns: with the ten device columns it is
    // number 11, which is where write binds it.
    SqlStatement& update() {
        if (!m_update) {
            std::string sql = "UPDATE " + m_table + " SET ";
            for (size_t c = 0; c < m_columns.size(); ++c)
                sql += (c ? ", " : "") + m_columns[c] + " = ?";
            m_update = std::make_unique<SqlStatement>(m_db, (sql + " WHERE id = ?").c_str());
        }
        return *m_update;
    }
    // Text binds into INTEGER columns are stored as integers (column affinity).
    static bool write(SqlStatement& q, const Values& values, int64_t id) {
        // SQLite numbers parameters from 1. After the loop i is one past the last value, the place
        // of the id in the update statement; an id of 0 means an insert, which has no such
        // parameter.
        int i = 1;
        for (const auto& v : values)
            q.bind(i++, v);
        if (id)
            q.bind(i, id);
        return q.exec();
    }

    sqlite3* m_db;
    std::string m_table;
    std::vector<std::string> m_columns;
    KeyOf m_keyOf;
    std::unordered_map<std::string, Row> m_stored;
    std::vector<int64_t> m_duplicates;
    std::unique_ptr<SqlStatement> m_insert, m_update;
};

// Puts the separator after each value so that neighbours cannot run together: "1" and "23" give a
// different key from "12" and "3". A count below the number of columns leaves the rest out of the
// row's identity.
std::string joinKey(const Values& v, size_t count) {
    std::string key;
    for (size_t i = 0; i < count && i < v.size(); ++i)
        key += v[i] + '\x1f';
    return key;
}

// A kept entry's values in one column, and back.
constexpr char kFieldSeparator = '\x1f';
// Empty fields keep their place: "a", "" and "b" are joined with two separators in a row, and
// splitFields gives three fields back.
std::string joinFields(const std::vector<std::string>& fields) {
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i)
        (out += i ? std::string(1, kFieldSeparator) : std::string()) += fields[i];
    return out;
}
// Unlike splitLocs this keeps empty pieces, because a field's meaning depends on its position. The
// rest after the last separator is added too, so empty text gives one empty field rather than
// none.
std::vector<std::string> splitFields(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t c; (c = text.find(kFieldSeparator, start)) != std::string::npos; start = c + 1)
        out.push_back(text.substr(start, c - start));
    out.push_back(text.substr(start));
    return out;
}

constexpr DeviceTable kKeptTables[] = {DeviceTable::Arp, DeviceTable::Mac, DeviceTable::Cdp,
                                       DeviceTable::Stp};

// The rows of one device's kept tables; a table without entries is one row
// at position -1.
bool saveLayer2Tables(RowSync& rows, const std::string& device, const DeviceLayer2Tables* tables) {
    // A device without tables asks for no rows, so those stored for it stay unwanted and finish
    // deletes them.
    if (!tables)
        return true;
    for (DeviceTable table : kKeptTables) {
        if (!tables->Has(table))
            continue;
        // The enum's number goes into the file and LoadTopology casts it back, so renumbering
        // DeviceTable would change the meaning of rows already stored.
        const std::string kind = std::to_string(static_cast<int>(table));
        const auto entries = layer2rows::ToRows(*tables, table);
        // The marker row tells a table that was read and found empty from one that was never read;
        // the latter has no row at all.
        if (entries.empty() && !rows.want({device, kind, "-1", ""}))
            return false;
        // The position is part of the key, so an entry put in front of others shifts them all and
        // their rows are replaced, while one added at the end is a single insert.
        for (size_t i = 0; i < entries.size(); ++i)
            if (!rows.want({device, kind, std::to_string(i), joinFields(entries[i])}))
                return false;
    }
    return true;
}

} // namespace

// All or nothing: each early return leaves the Transaction uncommitted, and its destructor rolls
// the changes back. A file without the layer-2 tables is refused before anything is touched.
bool WorkspaceDb::SaveTopology(const GlobalDevstock& topo) {
    if (!KeepsLayer2Tables()) {
        QVLastError::Instance()->SetQVError("the workspace database is of an older format and read-only.");
        return false;
    }
    // Begun before the rows are read: the outermost transaction takes the write lock at once, so
    // no other connection can change the rows between the comparison and the writes.
    Transaction t(*this);
    if (!t.began())
        return false;
    // The key is the name in lower case, so a device whose name changes just in case keeps its row
    // and id, and the new spelling is written by an update.
    RowSync devices(m_db, "devices",
                    {"name", "main_type", "sub_type", "vendor", "model", "site", "manage_ip",
                     "default_gateway", "config_file", "description"},
                    [](const Values& v) { return lower(v[0]); });
    // Known by device id and name, the pair the table declares UNIQUE; a change in the other six
    // columns updates the row in place.
    RowSync interfaces(
        m_db, "interfaces",
        {"device_id", "name", "description", "ip", "secondary_ips", "mac", "bandwidth_kbps", "shutdown"},
        [](const Values& v) { return joinKey(v, 2); });
    RowSync ports(
        m_db, "switch_ports",
        {"device_id", "name", "mode", "access_vlan", "trunk_vlans", "duplex", "channel_group", "end_host"},
        [](const Values& v) { return joinKey(v, 2); });
    // All six columns make the key, so a link is never updated: a changed one is inserted as new
    // and its old row is deleted. Two identical links are stored once.
    RowSync links(m_db, "links", {"kind", "device1_id", "interface1", "device2_id", "interface2", "subnet"},
                  [](const Values& v) { return joinKey(v, 6); });
    // Keyed by all columns too, so an entry with other fields at the same position is a new row
    // and the old one goes.
    RowSync layer2(m_db, "layer2_entries", {"device_id", "kind", "position", "fields"},
                   [](const Values& v) { return joinKey(v, 4); });
    if (!devices.load() || !interfaces.load() || !ports.load() || !links.load() || !layer2.load())
        return false;

    const std::vector<TopoDevice> all = topo.GetDevices();
    // Devices that left go first, with their interfaces, ports, links and group members.
    std::map<std::string, const TopoDevice*> byKey;
    for (const auto& d : all)
        byKey.emplace(lower(d.name), &d);
    if (!devices.dropUnwanted([&](const std::string& key) { return byKey.count(key) != 0; }))
        return false;

    std::unordered_map<std::string, int64_t> idOf; // lower-case name -> row id
    for (const auto& d : all) {
        int64_t id = 0;
        if (!devices.want({d.name, std::to_string(d.mainType), std::to_string(d.subType), d.vendor, d.model,
                           d.site, text(d.manageIp), text(d.defaultGateway), d.configFileName, d.description},
                          &id))
            return false;
        // Links name devices in whatever case they were given, so the map uses the folded name.
        idOf[lower(d.name)] = id;
        const std::string dev = std::to_string(id);
        for (const auto& i : topo.GetInterfaces(d.name)) {
            if (!interfaces.want({dev, i.name, i.description,
                                  i.ip.isNull() ? std::string() : i.ip.textFormByMaskLen(),
                                  joinLocs(i.secondaryIps), i.mac.isNull() ? std::string() : i.mac.TextForm(),
                                  std::to_string(i.bandwidthKbps), i.shutdown ? "1" : "0"}))
                return false;
        }
        for (const auto& p : topo.GetSwitchPorts(d.name)) {
            if (!ports.want({dev, p.name, p.mode, std::to_string(p.accessVlan), p.trunkVlans, p.duplex,
                             std::to_string(p.channelGroup), p.connectsEndHost ? "1" : "0"}))
                return false;
        }
        if (!saveLayer2Tables(layer2, dev, topo.GetLayer2Tables().Find(d.name)))
            return false;
    }
    for (const auto& l : topo.GetLinks()) {
        // Links wait until the device loop is done, since either end may be any device and needs
        // its row id.
        const auto a = idOf.find(lower(l.device1));
        const auto b = idOf.find(lower(l.device2));
        if (a == idOf.end() || b == idOf.end()) {
            QVLastError::Instance()->SetQVError("a link joins \"" + l.device1 + "\" and \"" + l.device2 +
                                                "\", and one of them is not in the workspace.");
            return false;
        }
        // The subnet is written for L3 links alone; as it is part of the key, a value left in an
        // L2 link makes no difference.
        if (!links.want({std::to_string(static_cast<int>(l.kind)), std::to_string(a->second), l.interface1,
                         std::to_string(b->second), l.interface2,
                         l.kind == LinkEntry::Kind::L3 ? l.subnet.textForm() : std::string()}))
            return false;
    }
    // The chain stops at the first failure, so commit is reached after all the deletions have
    // succeeded.
    return interfaces.finish() && ports.finish() && links.finish() && layer2.finish() && devices.finish() &&
           t.commit();
}

// Clears topo before the first query, so a failed device query returns false with the topology
// already emptied.
bool WorkspaceDb::LoadTopology(GlobalDevstock& topo) const {
    topo.Clear();
    // Filled by the device query and read by the ones after it, which is why devices come first.
    std::map<int64_t, std::string> names;
    {
        // The description column came with format 2. For a read-only file of format 1 an empty
        // constant takes its place, so description is column 10 in both queries.
        SqlStatement q(m_db, m_layoutVersion >= 2
                                 ? "SELECT id, name, main_type, sub_type, vendor, model, site, manage_ip, "
                                   "default_gateway, config_file, description FROM devices ORDER BY id"
                                 : "SELECT id, name, main_type, sub_type, vendor, model, site, manage_ip, "
                                   "default_gateway, config_file, '' FROM devices ORDER BY id");
        if (!q.ok()) {
            return false;
        }
        while (q.step()) {
            TopoDevice d;
            d.name = q.columnText(1);
            d.mainType = static_cast<int>(q.columnInt(2));
            d.subType = static_cast<int>(q.columnInt(3));
            d.vendor = q.columnText(4);
            d.model = q.columnText(5);
            d.site = q.columnText(6);
            d.manageIp = IpAddress(q.columnText(7));
            d.defaultGateway = IpAddress(q.columnText(8));
            d.configFileName = q.columnText(9);
            d.description = q.columnText(10);
            names[q.columnInt(0)] = d.name;
            topo.AddDevice(d);
        }
    }
    {
        SqlStatement q(
            m_db, "SELECT device_id, name, description, ip, secondary_ips, mac, bandwidth_kbps, shutdown "
                  "FROM interfaces ORDER BY id");
        while (q.step()) {
            TopoInterface i;
            i.deviceName = names[q.columnInt(0)];
            i.name = q.columnText(1);
            i.description = q.columnText(2);
            // Empty or unreadable text leaves the field at its default, which is how a null
            // address written as empty text comes back.
            if (auto loc = IpLocation::parse(q.columnText(3))) {
                i.ip = *loc;
            }
            i.secondaryIps = splitLocs(q.columnText(4));
            if (auto mac = MacAddress::parse(q.columnText(5))) {
                i.mac = *mac;
            }
            i.bandwidthKbps = q.columnInt(6);
            i.shutdown = q.columnInt(7) != 0;
            topo.AddInterface(i);
        }
    }
    {
        SqlStatement q(
            m_db, "SELECT device_id, name, mode, access_vlan, trunk_vlans, duplex, channel_group, end_host "
                  "FROM switch_ports ORDER BY id");
        while (q.step()) {
            SwitchPort p;
            p.deviceName = names[q.columnInt(0)];
            p.name = q.columnText(1);
            p.mode = q.columnText(2);
            p.accessVlan = static_cast<int>(q.columnInt(3));
            p.trunkVlans = q.columnText(4);
            p.duplex = q.columnText(5);
            p.channelGroup = static_cast<int>(q.columnInt(6));
            p.connectsEndHost = q.columnInt(7) != 0;
            topo.AddSwitchPort(p);
        }
    }
    {
        // Newer formats store device ids in links, and the joins turn them back into names; older
        // ones store the names themselves.
        SqlStatement q(
            m_db, RefersToDevicesById()
                      ? "SELECT l.kind, a.name, l.interface1, b.name, l.interface2, l.subnet FROM links l "
                        "JOIN devices a ON a.id = l.device1_id JOIN devices b ON b.id = l.device2_id "
                        "ORDER BY l.id"
                      // An older file's link to a device that is gone joins nothing.
                      : "SELECT kind, device1, interface1, device2, interface2, subnet FROM links l "
                        "WHERE EXISTS (SELECT 1 FROM devices d WHERE d.name = l.device1) AND "
                        "EXISTS (SELECT 1 FROM devices d WHERE d.name = l.device2) ORDER BY id");
        while (q.step()) {
            LinkEntry l;
            // Only 2 means L2; any other stored number is read as L3.
            l.kind = q.columnInt(0) == 2 ? LinkEntry::Kind::L2 : LinkEntry::Kind::L3;
            l.device1 = q.columnText(1);
            l.interface1 = q.columnText(2);
            l.device2 = q.columnText(3);
            l.interface2 = q.columnText(4);
            if (auto n = NetAddress::parse(q.columnText(5))) {
                l.subnet = *n;
            }
            topo.AddLink(l);
        }
    }
    if (KeepsLayer2Tables()) {
        // Sorted by position because AddRow is called in row order, so the entries are handed over
        // in the order they were saved.
        SqlStatement q(m_db, "SELECT device_id, kind, position, fields FROM layer2_entries "
                             "ORDER BY device_id, kind, position");
        while (q.step()) {
            const auto name = names.find(q.columnInt(0));
            const int kind = static_cast<int>(q.columnInt(1));
            // The number is checked before the cast, so a kind outside the enum's range is passed
            // over instead of becoming an invalid DeviceTable.
            if (name == names.end() || kind < 0 || kind > static_cast<int>(DeviceTable::Vlan))
                continue;
            const auto table = static_cast<DeviceTable>(kind);
            if (!Layer2Tables::IsLayer2Table(table))
                continue;
            DeviceLayer2Tables& tables = topo.GetLayer2Tables().Of(name->second);
            // Sets the flag of this row's table; the |= leaves flags set by earlier rows of the
            // same device as they are.
            if (q.columnInt(2) < 0) {
                // Kept without entries.
                tables.hasArp |= table == DeviceTable::Arp;
                tables.hasMac |= table == DeviceTable::Mac;
                tables.hasCdp |= table == DeviceTable::Cdp;
                tables.hasStp |= table == DeviceTable::Stp;
                continue;
            }
            // A row of a form this program does not read is left out.
            layer2rows::AddRow(tables, table, splitFields(q.columnText(3)));
        }
    }
    return true;
}
