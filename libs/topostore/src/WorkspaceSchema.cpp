// The workspace schema: the tables a new file gets, and bringing a file of an
// older format up to date in one transaction. docs/workspace-format.md
// describes the tables.
#include "SqlExec.h"
#include "corelib/QVLastError.h"
#include "topostore/WorkspaceDb.h"

using topostore_detail::execSql;

namespace {
// Version 4. Version 1 had no device description; version 2 named the
// devices of links and group members by text, without a foreign key;
// version 3 kept no layer-2 tables.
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

// The tables that refer to devices, as version 3 has them; `suffix` names a
// table being rebuilt during a migration.
std::string DeviceReferringTables(const std::string& suffix) {
    return "CREATE TABLE links" + suffix + R"SQL( (
  id INTEGER PRIMARY KEY,
  kind INTEGER NOT NULL,
  device1_id INTEGER NOT NULL REFERENCES devices(id) ON DELETE CASCADE,
  interface1 TEXT NOT NULL,
  device2_id INTEGER NOT NULL REFERENCES devices(id) ON DELETE CASCADE,
  interface2 TEXT NOT NULL,
  subnet TEXT NOT NULL DEFAULT '');
CREATE TABLE group_members)SQL" +
           suffix + R"SQL( (
  group_id INTEGER NOT NULL REFERENCES device_groups(id) ON DELETE CASCADE,
  position INTEGER NOT NULL,
  device1_id INTEGER NOT NULL REFERENCES devices(id) ON DELETE CASCADE,
  sub_type INTEGER NOT NULL DEFAULT 0,
  interface1 TEXT NOT NULL DEFAULT '',
  device2_id INTEGER REFERENCES devices(id) ON DELETE CASCADE,
  interface2 TEXT NOT NULL DEFAULT '',
  link_kind INTEGER NOT NULL DEFAULT 0);
)SQL";
}

// The devices' ARP, MAC, CDP and STP tables, one row per entry in the order
// the device printed them (kind: the table's number; fields: the entry's
// values, joined by the unit separator). Position -1 marks a table the
// device gave without entries.
const char* kLayer2Tables = R"SQL(
CREATE TABLE layer2_entries (
  id INTEGER PRIMARY KEY,
  device_id INTEGER NOT NULL REFERENCES devices(id) ON DELETE CASCADE,
  kind INTEGER NOT NULL,
  position INTEGER NOT NULL,
  fields TEXT NOT NULL DEFAULT '');
CREATE INDEX layer2_entries_by_device ON layer2_entries(device_id, kind, position);
)SQL";

const char* kDeviceReferenceIndexes = R"SQL(
CREATE INDEX links_by_device1 ON links(device1_id);
CREATE INDEX links_by_device2 ON links(device2_id);
CREATE INDEX group_members_by_group ON group_members(group_id, position);
CREATE INDEX group_members_by_device1 ON group_members(device1_id);
CREATE INDEX group_members_by_device2 ON group_members(device2_id);
)SQL";

// Version 2 to 3: links and group members refer to device rows. A row whose
// device name matches no device pointed nowhere and is not carried over.
const char* kLinksByIdMigration = R"SQL(
INSERT INTO links_v3 (id, kind, device1_id, interface1, device2_id, interface2, subnet)
  SELECT l.id, l.kind, a.id, l.interface1, b.id, l.interface2, l.subnet
  FROM links l JOIN devices a ON a.name = l.device1 JOIN devices b ON b.name = l.device2;
INSERT INTO group_members_v3 (group_id, position, device1_id, sub_type, interface1, device2_id,
                              interface2, link_kind)
  SELECT g.group_id, g.position, a.id, g.sub_type, g.interface1, b.id, g.interface2, g.link_kind
  FROM group_members g JOIN devices a ON a.name = g.device1
  LEFT JOIN devices b ON g.device2 <> '' AND b.name = g.device2
  WHERE g.device2 = '' OR b.id IS NOT NULL;
DROP TABLE links;
DROP TABLE group_members;
ALTER TABLE links_v3 RENAME TO links;
ALTER TABLE group_members_v3 RENAME TO group_members;
)SQL";
} // namespace

bool WorkspaceDb::CreateSchema() {
    Transaction t(*this);
    if (!execSql(m_db, kSchema) || !execSql(m_db, DeviceReferringTables("").c_str()) ||
        !execSql(m_db, kDeviceReferenceIndexes) || !execSql(m_db, kLayer2Tables)) {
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
    if (ok && fromVersion < 3) {
        ok = execSql(m_db, DeviceReferringTables("_v3").c_str()) && execSql(m_db, kLinksByIdMigration) &&
             execSql(m_db, kDeviceReferenceIndexes);
    }
    if (ok && fromVersion < 4) {
        ok = execSql(m_db, kLayer2Tables);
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
