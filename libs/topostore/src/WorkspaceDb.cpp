// The workspace database: schema, version check, transactions, and the
// topology tables. Statements are prepared with bound values only.
#include "topostore/WorkspaceDb.h"

#include "corelib/QVLastError.h"
#include "devstock/GlobalDevstock.h"

#include <sqlite3.h>

#include <map>

SqlStatement::SqlStatement(sqlite3* db, const char* sql) : m_db(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) {
        QVLastError::Instance()->SetQVError(std::string("Database statement failed: ") + sqlite3_errmsg(db));
        m_stmt = nullptr;
        m_failed = true;
    }
}

SqlStatement::~SqlStatement() {
    sqlite3_finalize(m_stmt);
}

SqlStatement& SqlStatement::bind(int index, int64_t value) {
    if (m_stmt && sqlite3_bind_int64(m_stmt, index, value) != SQLITE_OK) {
        m_failed = true;
    }
    return *this;
}

SqlStatement& SqlStatement::bind(int index, const std::string& value) {
    if (m_stmt && sqlite3_bind_text(m_stmt, index, value.data(), static_cast<int>(value.size()),
                                    SQLITE_TRANSIENT) != SQLITE_OK) {
        m_failed = true;
    }
    return *this;
}

SqlStatement& SqlStatement::bindBlob(int index, const std::string& bytes) {
    if (m_stmt && sqlite3_bind_blob(m_stmt, index, bytes.data(), static_cast<int>(bytes.size()),
                                    SQLITE_TRANSIENT) != SQLITE_OK) {
        m_failed = true;
    }
    return *this;
}

SqlStatement& SqlStatement::bindNull(int index) {
    if (m_stmt) {
        sqlite3_bind_null(m_stmt, index);
    }
    return *this;
}

bool SqlStatement::step() {
    if (!m_stmt || m_failed) {
        return false;
    }
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc != SQLITE_DONE) {
        m_failed = true;
        QVLastError::Instance()->SetQVError(std::string("Database write failed: ") + sqlite3_errmsg(m_db));
    }
    return false;
}

bool SqlStatement::exec() {
    if (!m_stmt || m_failed) {
        return false;
    }
    step();
    const bool ok = !m_failed;
    reset();
    return ok;
}

void SqlStatement::reset() {
    if (m_stmt) {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    m_failed = m_stmt == nullptr;
}

int64_t SqlStatement::columnInt(int col) const {
    return sqlite3_column_int64(m_stmt, col);
}

std::string SqlStatement::columnText(int col) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_blob(m_stmt, col));
    const int n = sqlite3_column_bytes(m_stmt, col);
    return p ? std::string(p, static_cast<size_t>(n)) : std::string();
}

bool SqlStatement::columnIsNull(int col) const {
    return sqlite3_column_type(m_stmt, col) == SQLITE_NULL;
}

namespace {
// Version 2 of the workspace schema (version 1 had no device description). docs/workspace-format.md describes
// it.
const char* kSchema = R"SQL(
CREATE TABLE schema_version (version INTEGER NOT NULL);
CREATE TABLE workspace (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE devices (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE COLLATE NOCASE,
  main_type INTEGER NOT NULL,
  sub_type INTEGER NOT NULL,
  vendor TEXT NOT NULL DEFAULT '',
  model TEXT NOT NULL DEFAULT '',
  site TEXT NOT NULL DEFAULT '',
  manage_ip TEXT NOT NULL DEFAULT '',
  default_gateway TEXT NOT NULL DEFAULT '',
  config_file TEXT NOT NULL DEFAULT '',
  description TEXT NOT NULL DEFAULT '');
CREATE TABLE interfaces (
  id INTEGER PRIMARY KEY,
  device_id INTEGER NOT NULL REFERENCES devices(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  description TEXT NOT NULL DEFAULT '',
  ip TEXT NOT NULL DEFAULT '',
  secondary_ips TEXT NOT NULL DEFAULT '',
  mac TEXT NOT NULL DEFAULT '',
  bandwidth_kbps INTEGER NOT NULL DEFAULT 0,
  shutdown INTEGER NOT NULL DEFAULT 0,
  UNIQUE (device_id, name));
CREATE TABLE switch_ports (
  id INTEGER PRIMARY KEY,
  device_id INTEGER NOT NULL REFERENCES devices(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  mode TEXT NOT NULL DEFAULT '',
  access_vlan INTEGER NOT NULL DEFAULT 0,
  trunk_vlans TEXT NOT NULL DEFAULT '',
  duplex TEXT NOT NULL DEFAULT '',
  channel_group INTEGER NOT NULL DEFAULT 0,
  end_host INTEGER NOT NULL DEFAULT 0,
  UNIQUE (device_id, name));
CREATE TABLE links (
  id INTEGER PRIMARY KEY,
  kind INTEGER NOT NULL,
  device1 TEXT NOT NULL, interface1 TEXT NOT NULL,
  device2 TEXT NOT NULL, interface2 TEXT NOT NULL,
  subnet TEXT NOT NULL DEFAULT '');
CREATE TABLE device_groups (
  id INTEGER PRIMARY KEY,
  guid INTEGER NOT NULL UNIQUE,
  kind INTEGER NOT NULL,
  name TEXT NOT NULL COLLATE NOCASE,
  parent_guid INTEGER NOT NULL DEFAULT 0,
  color INTEGER NOT NULL DEFAULT 0,
  flags INTEGER NOT NULL DEFAULT 0,
  dgraph TEXT NOT NULL DEFAULT '',
  UNIQUE (kind, name));
CREATE TABLE group_members (
  group_id INTEGER NOT NULL REFERENCES device_groups(id) ON DELETE CASCADE,
  position INTEGER NOT NULL,
  device1 TEXT NOT NULL, sub_type INTEGER NOT NULL DEFAULT 0,
  interface1 TEXT NOT NULL DEFAULT '',
  device2 TEXT NOT NULL DEFAULT '', interface2 TEXT NOT NULL DEFAULT '',
  link_kind INTEGER NOT NULL DEFAULT 0);
CREATE TABLE settings_entries (
  id INTEGER PRIMARY KEY,
  kind INTEGER NOT NULL,
  position INTEGER NOT NULL,
  entry_key TEXT NOT NULL COLLATE NOCASE,
  fields TEXT NOT NULL,
  secret TEXT NOT NULL DEFAULT '',
  UNIQUE (kind, entry_key));
CREATE INDEX interfaces_by_device ON interfaces(device_id);
)SQL";

bool execSql(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        QVLastError::Instance()->SetQVError(std::string("Database error: ") + (err ? err : "unknown"));
        sqlite3_free(err);
        return false;
    }
    return true;
}

std::string joinLocs(const std::vector<IpLocation>& locs) {
    std::string out;
    for (const auto& l : locs) {
        out += (out.empty() ? "" : ",") + l.textFormByMaskLen();
    }
    return out;
}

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
} // namespace

std::unique_ptr<WorkspaceDb> WorkspaceDb::Open(const std::string& path, bool create, std::string& error) {
    std::unique_ptr<WorkspaceDb> db(new WorkspaceDb());
    db->m_path = path;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_FULLMUTEX;
    int rc = sqlite3_open_v2(path.c_str(), &db->m_db, flags, nullptr);
    if (rc != SQLITE_OK && !create) {
        // An installed sample lies in a folder the user cannot write: read it as it is.
        sqlite3_close(db->m_db);
        db->m_db = nullptr;
        rc = sqlite3_open_v2(path.c_str(), &db->m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX, nullptr);
    }
    if (rc != SQLITE_OK) {
        error = "Cannot open the workspace database \"" + path +
                "\": " + (db->m_db ? sqlite3_errmsg(db->m_db) : "out of memory");
        return nullptr;
    }
    sqlite3_busy_timeout(db->m_db, 5000);
    execSql(db->m_db, "PRAGMA foreign_keys = ON;");
    bool hasVersionTable = false;
    {
        SqlStatement q(db->m_db,
                       "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'schema_version'");
        hasVersionTable = q.step();
    }
    if (!hasVersionTable) {
        SqlStatement any(db->m_db, "SELECT count(*) FROM sqlite_master");
        const bool empty = any.step() && any.columnInt(0) == 0;
        if (!empty) {
            error = "\"" + path + "\" is not a workspace database.";
            return nullptr;
        }
        if (!db->CreateSchema()) {
            error = "Cannot create the workspace database: " + QVLastError::Instance()->GetLastErrorText();
            return nullptr;
        }
    }
    const int version = db->schemaVersion();
    if (version > kSchemaVersion) {
        error = "The workspace was written by a newer version of the program (workspace format " +
                std::to_string(version) + ", this program reads up to " + std::to_string(kSchemaVersion) +
                "). Please open it with a newer version.";
        return nullptr;
    }
    if (version < 1) {
        error = "The workspace database \"" + path + "\" has no valid format version.";
        return nullptr;
    }
    if (version < kSchemaVersion) {
        if (db->IsReadOnly()) {
            db->m_hasDeviceDescription = false;
        } else if (!db->Migrate(version, error)) {
            return nullptr;
        }
    }
    return db;
}

WorkspaceDb::~WorkspaceDb() {
    sqlite3_close(m_db);
}

bool WorkspaceDb::CreateSchema() {
    Transaction t(*this);
    if (!execSql(m_db, kSchema)) {
        return false;
    }
    SqlStatement ins(m_db, "INSERT INTO schema_version (version) VALUES (?)");
    if (!ins.bind(1, kSchemaVersion).exec()) {
        return false;
    }
    return t.commit();
}

bool WorkspaceDb::Migrate(int fromVersion, std::string& error) {
    Transaction t(*this);
    bool ok = t.began();
    if (ok && fromVersion < 2) {
        ok = execSql(m_db, "ALTER TABLE devices ADD COLUMN description TEXT NOT NULL DEFAULT ''");
    }
    if (ok) {
        SqlStatement up(m_db, "UPDATE schema_version SET version = ?");
        ok = up.bind(1, kSchemaVersion).exec();
    }
    if (!ok || !t.commit()) {
        error = "Cannot bring the workspace database \"" + m_path + "\" up to format " +
                std::to_string(kSchemaVersion) + ": " + QVLastError::Instance()->GetLastErrorText();
        return false;
    }
    return true;
}

bool WorkspaceDb::IsReadOnly() const {
    return sqlite3_db_readonly(m_db, "main") == 1;
}

int WorkspaceDb::schemaVersion() const {
    SqlStatement q(m_db, "SELECT max(version) FROM schema_version");
    return q.step() && !q.columnIsNull(0) ? static_cast<int>(q.columnInt(0)) : 0;
}

WorkspaceDb::Transaction::Transaction(WorkspaceDb& db) : m_db(db), m_level(db.m_txDepth + 1) {
    const std::string begin =
        m_level == 1 ? std::string("BEGIN IMMEDIATE") : "SAVEPOINT tx" + std::to_string(m_level);
    m_began = execSql(db.m_db, begin.c_str());
    if (m_began)
        db.m_txDepth = m_level;
}

WorkspaceDb::Transaction::~Transaction() {
    if (m_began && !m_done)
        rollback();
}

void WorkspaceDb::Transaction::rollback() {
    m_done = true;
    if (m_level == 1) {
        execSql(m_db.m_db, "ROLLBACK");
    } else {
        const std::string sp = "tx" + std::to_string(m_level);
        execSql(m_db.m_db, ("ROLLBACK TO " + sp).c_str());
        execSql(m_db.m_db, ("RELEASE " + sp).c_str());
    }
    m_db.m_txDepth = m_level - 1;
}

bool WorkspaceDb::Transaction::commit() {
    if (!m_began || m_done)
        return false;
    const std::string end = m_level == 1 ? std::string("COMMIT") : "RELEASE tx" + std::to_string(m_level);
    if (!execSql(m_db.m_db, end.c_str())) {
        rollback();
        return false;
    }
    m_done = true;
    m_db.m_txDepth = m_level - 1;
    return true;
}

std::optional<std::string> WorkspaceDb::GetSetting(const std::string& key) const {
    SqlStatement q(m_db, "SELECT value FROM workspace WHERE key = ?");
    q.bind(1, key);
    if (!q.step()) {
        return std::nullopt;
    }
    return q.columnText(0);
}

bool WorkspaceDb::SetSetting(const std::string& key, const std::string& value) {
    Transaction t(*this);
    SqlStatement q(m_db, "INSERT INTO workspace (key, value) VALUES (?, ?) "
                         "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    if (!q.bind(1, key).bind(2, value).exec()) {
        return false;
    }
    return t.commit();
}

bool WorkspaceDb::SaveTopology(const GlobalDevstock& topo) {
    Transaction t(*this);
    if (!execSql(
            m_db,
            "DELETE FROM links; DELETE FROM switch_ports; DELETE FROM interfaces; DELETE FROM devices;")) {
        return false;
    }
    SqlStatement dev(m_db,
                     "INSERT INTO devices (name, main_type, sub_type, vendor, model, site, manage_ip, "
                     "default_gateway, config_file, description) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    SqlStatement ifs(m_db, "INSERT INTO interfaces (device_id, name, description, ip, secondary_ips, mac, "
                           "bandwidth_kbps, shutdown) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    SqlStatement ports(m_db,
                       "INSERT INTO switch_ports (device_id, name, mode, access_vlan, trunk_vlans, duplex, "
                       "channel_group, end_host) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    SqlStatement links(m_db, "INSERT INTO links (kind, device1, interface1, device2, interface2, subnet) "
                             "VALUES (?, ?, ?, ?, ?, ?)");
    for (const auto& d : topo.GetDevices()) {
        dev.bind(1, d.name)
            .bind(2, d.mainType)
            .bind(3, d.subType)
            .bind(4, d.vendor)
            .bind(5, d.model)
            .bind(6, d.site);
        dev.bind(7, d.manageIp.isNull() ? std::string() : d.manageIp.textForm());
        dev.bind(8, d.defaultGateway.isNull() ? std::string() : d.defaultGateway.textForm());
        dev.bind(9, d.configFileName).bind(10, d.description);
        if (!dev.exec()) {
            return false;
        }
        const int64_t id = sqlite3_last_insert_rowid(m_db);
        for (const auto& i : topo.GetInterfaces(d.name)) {
            ifs.bind(1, id).bind(2, i.name).bind(3, i.description);
            ifs.bind(4, i.ip.isNull() ? std::string() : i.ip.textFormByMaskLen());
            ifs.bind(5, joinLocs(i.secondaryIps)).bind(6, i.mac.isNull() ? std::string() : i.mac.TextForm());
            ifs.bind(7, i.bandwidthKbps).bind(8, i.shutdown ? 1 : 0);
            if (!ifs.exec()) {
                return false;
            }
        }
        for (const auto& p : topo.GetSwitchPorts(d.name)) {
            ports.bind(1, id).bind(2, p.name).bind(3, p.mode).bind(4, p.accessVlan).bind(5, p.trunkVlans);
            ports.bind(6, p.duplex).bind(7, p.channelGroup).bind(8, p.connectsEndHost ? 1 : 0);
            if (!ports.exec()) {
                return false;
            }
        }
    }
    for (const auto& l : topo.GetLinks()) {
        links.bind(1, static_cast<int>(l.kind)).bind(2, l.device1).bind(3, l.interface1).bind(4, l.device2);
        links.bind(5, l.interface2)
            .bind(6, l.kind == LinkEntry::Kind::L3 ? l.subnet.textForm() : std::string());
        if (!links.exec()) {
            return false;
        }
    }
    return t.commit();
}

bool WorkspaceDb::LoadTopology(GlobalDevstock& topo) const {
    topo.Clear();
    std::map<int64_t, std::string> names;
    {
        SqlStatement q(m_db, m_hasDeviceDescription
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
        SqlStatement q(
            m_db, "SELECT kind, device1, interface1, device2, interface2, subnet FROM links ORDER BY id");
        while (q.step()) {
            LinkEntry l;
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
    return true;
}

namespace {
std::string readOnlyText(const std::string& path) {
    return "the workspace database \"" + path + "\" is read-only.";
}
} // namespace

bool WorkspaceDb::UpdateDevice(const TopoDevice& device, std::string& error) {
    if (IsReadOnly()) {
        error = readOnlyText(m_path);
        return false;
    }
    Transaction t(*this);
    SqlStatement q(m_db, "UPDATE devices SET vendor = ?, model = ?, site = ?, manage_ip = ?, "
                         "default_gateway = ?, description = ? WHERE name = ?");
    q.bind(1, device.vendor).bind(2, device.model).bind(3, device.site);
    q.bind(4, device.manageIp.isNull() ? std::string() : device.manageIp.textForm());
    q.bind(5, device.defaultGateway.isNull() ? std::string() : device.defaultGateway.textForm());
    q.bind(6, device.description).bind(7, device.name);
    if (!t.began() || !q.exec()) {
        error = "the workspace database refused the change (" + QVLastError::Instance()->GetLastErrorText() +
                ").";
        return false;
    }
    if (sqlite3_changes(m_db) == 0) {
        error = "the device \"" + device.name + "\" is no longer in the workspace.";
        return false;
    }
    if (!t.commit()) {
        error = "the workspace database refused the change (" + QVLastError::Instance()->GetLastErrorText() +
                ").";
        return false;
    }
    return true;
}

bool WorkspaceDb::UpdateInterfaceDescription(const std::string& device, const std::string& iface,
                                             const std::string& description, std::string& error) {
    if (IsReadOnly()) {
        error = readOnlyText(m_path);
        return false;
    }
    Transaction t(*this);
    SqlStatement q(m_db, "UPDATE interfaces SET description = ? WHERE name = ? AND device_id = "
                         "(SELECT id FROM devices WHERE name = ?)");
    q.bind(1, description).bind(2, iface).bind(3, device);
    if (!t.began() || !q.exec()) {
        error = "the workspace database refused the change (" + QVLastError::Instance()->GetLastErrorText() +
                ").";
        return false;
    }
    if (sqlite3_changes(m_db) == 0) {
        error = "the interface \"" + device + " " + iface + "\" is no longer in the workspace.";
        return false;
    }
    if (!t.commit()) {
        error = "the workspace database refused the change (" + QVLastError::Instance()->GetLastErrorText() +
                ").";
        return false;
    }
    return true;
}
