// The row codec and table operations behind the workspace settings store
// (KOMPlus): shared by the store's source files, not installed.
#pragma once

#include "dataport/KOMPlus.h"

#include "corelib/QVLastError.h"
#include "topostore/WorkspaceDb.h"

#include <log4cpp/Category.hh>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace dataport::komplus {

// Turns the settings records into rows of one table, settings_entries, and back. The Codec of a
// record type gives its key, plain fields and secrets; KOMPlusAccess joins the fields into one
// text, seals the secrets into another and stores both under the kind and key. Reading goes the
// other way: the texts are split and opened, and make builds the record by position. The fields
// and make of a codec must therefore agree on the order, and a changed order would misread rows
// already stored.
log4cpp::Category& logger();

// The kind column of settings_entries: one value per record kind.
enum RowKind {
    // These numbers are stored in the database, so they are part of its format: a renumbered kind
    // would no longer find its rows, and a reused number would decode them with the wrong codec.
    kLogin = 0,
    kEnablePw = 1,
    kSnmpRo = 2,
    kServer = 3,
    kJumpbox = 4,
    kLocalLogin = 5,
    kLocalJumpbox = 6,
    kTransportRow = 7,
    kDoNotScanRow = 8,
    kDeviceSettingRow = 9,
    kVendorModelRow = 10,
    kSnmpRw = 11
};

// Deletes the row with this id from one of the store's own tables, in a
// transaction of its own. A row that is not there is an error saying
// `missing`.
bool deleteRowById(WorkspaceDb& db, const char* table, int id, const std::string& missing);

// The record kind's name in messages.
const char* kindName(int kind);

// Fields are joined with tabs; backslash, tab and line breaks are escaped.
std::string join(const std::vector<std::string>& fields);
// The counterpart of join. Readers address fields by position, so an empty field has to keep its
// place.
std::vector<std::string> split(const std::string& text);

// Field i as a number (0 when missing or not a number), as text, or cut to n characters.
int toInt(const std::vector<std::string>& f, size_t i);
// The make functions read fixed positions through at and toInt and do not look at the vector's
// length themselves.
std::string at(const std::vector<std::string>& f, size_t i);
std::string cut(const std::string& s, size_t n);

// A transport's key: port and upper-case protocol, "23/TCP".
std::string transportKey(int port, const std::string& proto);

bool hasSecret(const std::vector<std::string>& secrets);

// The SNMPv3 settings a row carries: five plain fields appended after the
// row's own, read back from `first`; the two passwords are secrets 1 and 2
// (secret 0 is the community).
inline void appendV3(std::vector<std::string>& f, const KOMP_Snmpv3& v3) {
    // Exactly five fields, in the order readV3 expects. Codecs that write more after them depend
    // on the number: in KOMP_SnmpRoInfo they take positions 2 to 6, which puts the device count at
    // 7.
    f.insert(f.end(), {v3.user, std::to_string(v3.securityLevel), std::to_string(v3.authProtocol),
                       std::to_string(v3.privProtocol), v3.context});
}
// The argument first is the number of plain fields written before appendV3: 2 for KOMP_SnmpRoInfo,
// 12 for DeviceSetting.
inline KOMP_Snmpv3 readV3(const std::vector<std::string>& f, size_t first,
                          const std::vector<std::string>& s) {
    KOMP_Snmpv3 v3;
    v3.user = at(f, first);
    v3.securityLevel = toInt(f, first + 1);
    v3.authProtocol = toInt(f, first + 2);
    v3.privProtocol = toInt(f, first + 3);
    v3.context = at(f, first + 4);
    v3.authPassword = at(s, 1);
    v3.privPassword = at(s, 2);
    return v3;
}
inline std::vector<std::string> communityAndV3Secrets(const std::string& community, const KOMP_Snmpv3& v3) {
    // All three go in even when empty, so that a missing community does not move the passwords to
    // other positions.
    return {community, v3.authPassword, v3.privPassword};
}

// One codec per record kind: its key, plain fields and secrets.
template <typename T> struct Codec;

// The logins and the enable passwords: an alias, a user name and one password.
template <typename T> struct LoginCodec {
    // The alias identifies the record within its kind: add refuses an empty one and one that is
    // already there.
    static std::string key(const T& r) { return r.alias; }
    static std::vector<std::string> fields(const T& r) {
        // These fields are stored unsealed, so the password is left out here and handed over by
        // secrets.
        return {r.alias, r.userName, std::to_string(r.deviceCount)};
    }
    static std::vector<std::string> secrets(const T& r) { return {r.password}; }
    static T make(int id, const std::vector<std::string>& f, const std::vector<std::string>& s) {
        // The values go by the member order of T, in which the password stands before the count.
        // The count is therefore the last member but field 2.
        return {id, at(f, 0), at(f, 1), at(s, 0), toInt(f, 2)};
    }
    // Gives generic code one name for the count, whose member is called differently in
    // KOMP_Appliance.
    static void setCount(T& r, int n) { r.deviceCount = n; }
};
template <> struct Codec<KOMP_TelnetInfo> : LoginCodec<KOMP_TelnetInfo> {};
template <> struct Codec<KOMP_EnablePasswd> : LoginCodec<KOMP_EnablePasswd> {};

template <> struct Codec<KOMP_SnmpRoInfo> {
    static std::string key(const KOMP_SnmpRoInfo& r) { return r.alias; }
    static std::vector<std::string> fields(const KOMP_SnmpRoInfo& r) {
        std::vector<std::string> f{r.alias, std::to_string(r.snmpVersion)};
        appendV3(f, r.v3);
        // Comes after the alias, the version and the five SNMPv3 fields, so make reads it at
        // position 7.
        f.push_back(std::to_string(r.deviceCount));
        return f;
    }
    static std::vector<std::string> secrets(const KOMP_SnmpRoInfo& r) {
        return communityAndV3Secrets(r.roCommunity, r.v3);
    }
    static KOMP_SnmpRoInfo make(int id, const std::vector<std::string>& f,
                                const std::vector<std::string>& s) {
        KOMP_SnmpRoInfo r;
        r.id = id;
        r.alias = at(f, 0);
        r.snmpVersion = toInt(f, 1);
        r.v3 = readV3(f, 2, s);
        r.deviceCount = toInt(f, 7);
        r.roCommunity = at(s, 0);
        return r;
    }
    static void setCount(KOMP_SnmpRoInfo& r, int n) { r.deviceCount = n; }
};

template <> struct Codec<KOMP_Appliance> {
    static std::string key(const KOMP_Appliance& r) { return r.alias; }
    static std::vector<std::string> fields(const KOMP_Appliance& r) {
        return {r.alias, r.address, std::to_string(r.port), r.userName, std::to_string(r.managedDeviceCount)};
    }
    static std::vector<std::string> secrets(const KOMP_Appliance& r) { return {r.password}; }
    static KOMP_Appliance make(int id, const std::vector<std::string>& f, const std::vector<std::string>& s) {
        // The password is a member between user name and count but comes from the secrets, so the
        // count is plain field 4.
        return {id, at(f, 0), at(f, 1), toInt(f, 2), at(f, 3), at(s, 0), toInt(f, 4)};
    }
    static void setCount(KOMP_Appliance& r, int n) { r.managedDeviceCount = n; }
};

template <> struct Codec<KOMP_TelnetProxy> {
    static std::string key(const KOMP_TelnetProxy& r) { return r.alias; }
    static std::vector<std::string> fields(const KOMP_TelnetProxy& r) {
        return {r.alias,
                r.address,
                std::to_string(r.mode),
                r.userName,
                std::to_string(r.serverId),
                std::to_string(r.deviceCount)};
    }
    static std::vector<std::string> secrets(const KOMP_TelnetProxy& r) { return {r.password}; }
    static KOMP_TelnetProxy make(int id, const std::vector<std::string>& f,
                                 const std::vector<std::string>& s) {
        // Fields 4 and 5, server id and device count, are both integers. Swapped here or in
        // fields, they would still compile and be stored the wrong way round.
        return {id, at(f, 0), at(f, 1), toInt(f, 2), at(f, 3), at(s, 0), toInt(f, 4), toInt(f, 5)};
    }
    static void setCount(KOMP_TelnetProxy& r, int n) { r.deviceCount = n; }
};

template <> struct Codec<STransport> {
    // Port and protocol identify a transport, not its name: a second entry for 23/TCP is refused
    // even under another name.
    static std::string key(const STransport& r) { return transportKey(r.port, r.transportProtocol); }
    static std::vector<std::string> fields(const STransport& r) {
        // The texts are cut on their way into the row only. The caller's record keeps its full
        // text, while a description read back has at most 254 characters.
        return {cut(r.protocolName, 63), std::to_string(r.port), cut(r.transportProtocol, 63),
                cut(r.description, 254), std::to_string(r.updateExclusion)};
    }
    static std::vector<std::string> secrets(const STransport&) { return {}; }
    static STransport make(int id, const std::vector<std::string>& f, const std::vector<std::string>&) {
        return {id, at(f, 0), toInt(f, 1), at(f, 2), at(f, 3), toInt(f, 4)};
    }
};

template <> struct Codec<DoNotScanEntry> {
    static std::string key(const DoNotScanEntry& r) { return r.subnet; }
    static std::vector<std::string> fields(const DoNotScanEntry& r) {
        return {cut(r.subnet, 23), cut(r.description, 127)};
    }
    static std::vector<std::string> secrets(const DoNotScanEntry&) { return {}; }
    static DoNotScanEntry make(int id, const std::vector<std::string>& f, const std::vector<std::string>&) {
        return {id, at(f, 0), at(f, 1)};
    }
};

template <> struct Codec<DeviceSetting> {
    static std::string key(const DeviceSetting& r) { return r.hostName; }
    static std::vector<std::string> fields(const DeviceSetting& r) {
        // Twelve plain fields, 0 to 11, come before the SNMPv3 block at 12 to 16 and the driver id
        // at 17. A null manageIp is written as an empty text and so still takes up position 2.
        std::vector<std::string> f{r.hostName,
                                   std::to_string(r.deviceType),
                                   r.manageIp.isNull() ? std::string() : r.manageIp.textForm(),
                                   r.vendor,
                                   r.model,
                                   std::to_string(r.telnetInfoId),
                                   std::to_string(r.enablePasswdId),
                                   std::to_string(r.snmpRoInfoId),
                                   std::to_string(r.applianceId),
                                   std::to_string(r.telnetProxyId),
                                   std::to_string(r.snmpVersion),
                                   std::to_string(r.snmpPort)};
        appendV3(f, r.snmpV3);
        f.push_back(r.driverId);
        return f;
    }
    static std::vector<std::string> secrets(const DeviceSetting& r) {
        return communityAndV3Secrets(r.snmpCommunity, r.snmpV3);
    }
    // The row id is dropped, since callers reach a device setting by its host name.
    static DeviceSetting make(int, const std::vector<std::string>& f, const std::vector<std::string>& s) {
        DeviceSetting r;
        r.hostName = at(f, 0);
        r.deviceType = toInt(f, 1);
        r.manageIp = IpAddress(at(f, 2));
        r.vendor = at(f, 3);
        r.model = at(f, 4);
        r.telnetInfoId = toInt(f, 5);
        r.enablePasswdId = toInt(f, 6);
        r.snmpRoInfoId = toInt(f, 7);
        r.applianceId = toInt(f, 8);
        r.telnetProxyId = toInt(f, 9);
        r.snmpVersion = toInt(f, 10);
        r.snmpPort = toInt(f, 11);
        r.snmpV3 = readV3(f, 12, s);
        r.driverId = at(f, 17);
        r.snmpCommunity = at(s, 0);
        return r;
    }
};

// A definition is keyed by its OID; a driver row without one by vendor and model.
template <> struct Codec<KOMP_VendorModel> {
    static std::string key(const KOMP_VendorModel& r) {
        // The prefix keeps OID keys apart from those made of vendor and model: OID 1.3.6 gives
        // "oid:1.3.6", while vendor A with model B gives A, a tab and B.
        if (!r.oid.empty()) {
            return "oid:" + r.oid;
        }
        // With neither vendor nor model the key is empty, which add and update refuse. One of the
        // two is enough, as the tab alone makes the key non-empty.
        return r.vendor.empty() && r.model.empty() ? std::string() : r.vendor + "\t" + r.model;
    }
    static std::vector<std::string> fields(const KOMP_VendorModel& r) {
        return {r.vendor,
                r.model,
                r.driverId,
                r.driver,
                r.oid,
                std::to_string(r.deviceType),
                std::to_string(r.modified),
                r.icon,
                r.cpuOid,
                r.memoryOid,
                r.autoUpdate ? "1" : "0"};
    }
    static std::vector<std::string> secrets(const KOMP_VendorModel&) { return {}; }
    static KOMP_VendorModel make(int id, const std::vector<std::string>& f, const std::vector<std::string>&) {
        // Only the id and the first four fields are set by member order; the others are assigned
        // by name below.
        KOMP_VendorModel r{id, at(f, 0), at(f, 1), at(f, 2), at(f, 3)};
        r.oid = at(f, 4);
        r.deviceType = toInt(f, 5);
        r.modified = toInt(f, 6);
        r.icon = at(f, 7);
        r.cpuOid = at(f, 8);
        r.memoryOid = at(f, 9);
        // Only the text "0" turns it off, so an empty field reads as true.
        r.autoUpdate = at(f, 10) != "0";
        return r;
    }
};

} // namespace dataport::komplus

namespace komplus = dataport::komplus;

// The table operations behind the typed calls.
struct KOMPlusAccess {
    // Refers to the store without owning it, so the object must not outlive the store.
    KOMPlus& s;

    // Packs all secrets of a record into one text. On false, add and update give up before they
    // write anything.
    bool sealSecrets(const std::vector<std::string>& secrets, std::string& sealed);

    // Has to return the secrets in the order the codec listed them, because make picks them by
    // position.
    std::vector<std::string> openSecrets(const std::string& sealed);

    // T must be the record type stored under kind. Nothing checks the pair, and a wrong one would
    // decode fields at the wrong positions. When the read fails, out may keep the rows read
    // before.
    template <typename T> bool list(int kind, std::vector<T>& out) {
        out.clear();
        if (!s.m_db) {
            return SetQVErrorFalse("No workspace is open.");
        }
        // The position column gives the list order; the id settles equal positions, so the order
        // is the same on each read.
        SqlStatement q(
            s.m_db->handle(),
            "SELECT id, fields, secret FROM settings_entries WHERE kind = ? ORDER BY position, id");
        q.bind(1, kind);
        while (q.step()) {
            out.push_back(komplus::Codec<T>::make(static_cast<int>(q.columnInt(0)),
                                                  komplus::split(q.columnText(1)),
                                                  openSecrets(q.columnText(2))));
        }
        return q.ok();
    }

    // Callers take 0 as no such row, and any other value as the row's id.
    int findId(int kind, const std::string& key);

    template <typename T> bool get(int kind, int id, T& out) {
        if (!s.m_db) {
            return false;
        }
        // The kind is compared along with the id, so an id that belongs to another kind is not
        // found instead of being decoded with the wrong codec. Neither this case nor a closed
        // workspace sets an error text here, unlike in list.
        SqlStatement q(s.m_db->handle(),
                       "SELECT id, fields, secret FROM settings_entries WHERE kind = ? AND id = ?");
        q.bind(1, kind).bind(2, id);
        if (!q.step()) {
            return false;
        }
        out = komplus::Codec<T>::make(id, komplus::split(q.columnText(1)), openSecrets(q.columnText(2)));
        return true;
    }

    // The key and the secrets are settled before the transaction starts, so a failure there leaves
    // nothing to undo in the database.
    template <typename T> bool add(int kind, T& rec) {
        if (!s.m_db) {
            return SetQVErrorFalse("No workspace is open.");
        }
        const std::string key = komplus::Codec<T>::key(rec);
        if (key.empty()) {
            return SetQVErrorFalse(std::string("A ") + komplus::kindName(kind) + " needs a name.");
        }
        std::string sealed;
        if (!sealSecrets(komplus::Codec<T>::secrets(rec), sealed)) {
            return false;
        }
        WorkspaceDb::Transaction t(*s.m_db);
        // Searched inside the transaction, so that the check and the insert belong together.
        if (findId(kind, key)) {
            return SetQVErrorFalse(std::string("The ") + komplus::kindName(kind) + " \"" + key +
                                   "\" already exists.");
        }
        // A new row goes to the end of its kind: after positions 1, 2 and 5 it gets 6, and the
        // first row gets 0 + 1 = 1. The kind is bound twice, once for the row and once for the
        // inner SELECT.
        SqlStatement ins(
            s.m_db->handle(),
            "INSERT INTO settings_entries (kind, position, entry_key, fields, secret) VALUES "
            "(?, (SELECT coalesce(max(position), 0) + 1 FROM settings_entries WHERE kind = ?), ?, ?, ?)");
        ins.bind(1, kind)
            .bind(2, kind)
            .bind(3, key)
            .bind(4, komplus::join(komplus::Codec<T>::fields(rec)))
            .bind(5, sealed);
        if (!ins.exec()) {
            return false;
        }
        const int id = static_cast<int>(sqlite3_last_insert_rowid(s.m_db->handle()));
        if (!t.commit()) {
            return false;
        }
        // For a record type without an id member the assignment is not compiled, so one template
        // serves both sorts. It comes after the commit, so a failed add leaves rec unchanged.
        if constexpr (requires { rec.id; }) {
            rec.id = id;
        }
        komplus::logger().info("added %s \"%s\" (id %d)", komplus::kindName(kind), key.c_str(), id);
        return true;
    }

    // Replaces the stored record with the given identifier (or, without one, the key of old).
    template <typename T> bool update(int kind, int id, const std::string& oldKey, const T& rec) {
        if (!s.m_db) {
            return SetQVErrorFalse("No workspace is open.");
        }
        std::string sealed;
        if (!sealSecrets(komplus::Codec<T>::secrets(rec), sealed)) {
            return false;
        }
        WorkspaceDb::Transaction t(*s.m_db);
        // An id given by the caller wins over oldKey and is not looked up here; whether its row
        // exists shows in the change count further down.
        if (id == 0) {
            id = findId(kind, oldKey);
        }
        const std::string key = komplus::Codec<T>::key(rec);
        const int clash = findId(kind, key);
        // The new key may be free (clash 0) or the row's own (clash equal to id). Renaming row 4
        // to a key held by row 7 is refused, and so is an empty key or an old key that was not
        // found.
        if (id == 0 || key.empty() || (clash && clash != id)) {
            return SetQVErrorFalse(std::string("The ") + komplus::kindName(kind) +
                                   " cannot be changed to \"" + key + "\".");
        }
        // The position is not in the SET list, so a changed record keeps its place in the list.
        SqlStatement up(
            s.m_db->handle(),
            "UPDATE settings_entries SET entry_key = ?, fields = ?, secret = ? WHERE kind = ? AND id = ?");
        up.bind(1, key)
            .bind(2, komplus::join(komplus::Codec<T>::fields(rec)))
            .bind(3, sealed)
            .bind(4, kind)
            .bind(5, id);
        // An id of another kind matches no row and changes 0, which ends in the same message as a
        // failed statement.
        if (!up.exec() || sqlite3_changes(s.m_db->handle()) != 1) {
            return SetQVErrorFalse(std::string("The ") + komplus::kindName(kind) +
                                   " to change does not exist.");
        }
        if (!t.commit()) {
            return false;
        }
        komplus::logger().info("updated %s \"%s\" (id %d)", komplus::kindName(kind), key.c_str(), id);
        return true;
    }

    bool remove(int kind, int id, const std::string& key);

    bool swap(int kind, int id1, int id2);

    // Credential files: a header line, then one record a line, plain fields and the sealed secrets.
    template <typename T>
    bool saveFile(const std::string& path, const char* kindTag, const std::vector<T>& list);

    template <typename T>
    bool loadFile(const std::string& path, const char* kindTag, std::vector<T>& list, char placeholder);

    // The pointer to member chooses the id column of DeviceSetting, such as
    // &DeviceSetting::telnetInfoId, so that one template can serve several kinds.
    template <typename T> bool recount(int kind, int DeviceSetting::*idField);
};

// Made anew for each call; it holds nothing but the reference and so keeps no state between calls.
inline KOMPlusAccess table(KOMPlus& s) {
    return KOMPlusAccess{s};
}
