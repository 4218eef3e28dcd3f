// The workspace settings store over the settings_entries table. Each record is
// one row: its kind, its order position, its key (alias, subnet or port and
// protocol), its plain fields and its secrets sealed with the user's key. The
// key is unique per kind, which is what refuses duplicates.
#include "dataport/KOMPlus.h"

#include "KOMPlusCredentialFiles.h"

#include "benchbase/Baseline.h"
#include "corelib/QVLastError.h"
#include "corelib/SecretBox.h"
#include "corelib/StrFormat.h"
#include "topostore/WorkspaceDb.h"

#include <log4cpp/Category.hh>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <sstream>

namespace {
log4cpp::Category& logger() {
    return log4cpp::Category::getInstance("dataport");
}

enum RowKind {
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
    kVendorModelRow = 10
};

const char* kindName(int kind) {
    switch (kind) {
    case kLogin:
        return "login";
    case kEnablePw:
        return "enable password";
    case kSnmpRo:
        return "SNMP entry";
    case kServer:
        return "network server";
    case kJumpbox:
        return "jumpbox";
    case kLocalLogin:
        return "local login";
    case kLocalJumpbox:
        return "local jumpbox";
    case kTransportRow:
        return "transport";
    case kDoNotScanRow:
        return "do-not-scan subnet";
    case kDeviceSettingRow:
        return "device setting";
    case kVendorModelRow:
        return "vendor model";
    }
    return "entry";
}

// Fields are joined with tabs; backslash, tab and line breaks are escaped.
std::string join(const std::vector<std::string>& fields) {
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) {
            out += '\t';
        }
        for (char c : fields[i]) {
            if (const char* escaped = StlHelper::backslashEscape(c)) {
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out;
}

std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> out(1);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\t') {
            out.emplace_back();
        } else if (c == '\\' && i + 1 < text.size()) {
            const char n = text[++i];
            out.back() += n == 't' ? '\t' : n == 'n' ? '\n' : n == 'r' ? '\r' : n;
        } else {
            out.back() += c;
        }
    }
    return out;
}

int toInt(const std::vector<std::string>& f, size_t i) {
    if (i >= f.size() || f[i].empty()) {
        return 0;
    }
    try {
        return std::stoi(f[i]);
    } catch (...) {
        return 0;
    }
}
std::string at(const std::vector<std::string>& f, size_t i) {
    return i < f.size() ? f[i] : std::string();
}
std::string cut(const std::string& s, size_t n) {
    return s.size() > n ? s.substr(0, n) : s;
}

std::string transportKey(int port, const std::string& proto) {
    std::string p = proto;
    for (auto& c : p) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return std::to_string(port) + "/" + p;
}

// One codec per record kind: its key, plain fields and secrets.
template <typename T> struct Codec;

template <> struct Codec<KOMP_TelnetInfo> {
    static std::string key(const KOMP_TelnetInfo& r) { return r.alias; }
    static std::vector<std::string> fields(const KOMP_TelnetInfo& r) {
        return {r.alias, r.userName, std::to_string(r.deviceCount)};
    }
    static std::vector<std::string> secrets(const KOMP_TelnetInfo& r) { return {r.password}; }
    static KOMP_TelnetInfo make(int id, const std::vector<std::string>& f,
                                const std::vector<std::string>& s) {
        return {id, at(f, 0), at(f, 1), at(s, 0), toInt(f, 2)};
    }
    static void setCount(KOMP_TelnetInfo& r, int n) { r.deviceCount = n; }
};

template <> struct Codec<KOMP_EnablePasswd> {
    static std::string key(const KOMP_EnablePasswd& r) { return r.alias; }
    static std::vector<std::string> fields(const KOMP_EnablePasswd& r) {
        return {r.alias, r.userName, std::to_string(r.deviceCount)};
    }
    static std::vector<std::string> secrets(const KOMP_EnablePasswd& r) { return {r.password}; }
    static KOMP_EnablePasswd make(int id, const std::vector<std::string>& f,
                                  const std::vector<std::string>& s) {
        return {id, at(f, 0), at(f, 1), at(s, 0), toInt(f, 2)};
    }
    static void setCount(KOMP_EnablePasswd& r, int n) { r.deviceCount = n; }
};

template <> struct Codec<KOMP_SnmpRoInfo> {
    static std::string key(const KOMP_SnmpRoInfo& r) { return r.alias; }
    static std::vector<std::string> fields(const KOMP_SnmpRoInfo& r) {
        return {r.alias,
                std::to_string(r.snmpVersion),
                r.v3.user,
                std::to_string(r.v3.securityLevel),
                std::to_string(r.v3.authProtocol),
                std::to_string(r.v3.privProtocol),
                r.v3.context,
                std::to_string(r.deviceCount)};
    }
    static std::vector<std::string> secrets(const KOMP_SnmpRoInfo& r) {
        return {r.roCommunity, r.v3.authPassword, r.v3.privPassword};
    }
    static KOMP_SnmpRoInfo make(int id, const std::vector<std::string>& f,
                                const std::vector<std::string>& s) {
        KOMP_SnmpRoInfo r;
        r.id = id;
        r.alias = at(f, 0);
        r.snmpVersion = toInt(f, 1);
        r.v3.user = at(f, 2);
        r.v3.securityLevel = toInt(f, 3);
        r.v3.authProtocol = toInt(f, 4);
        r.v3.privProtocol = toInt(f, 5);
        r.v3.context = at(f, 6);
        r.deviceCount = toInt(f, 7);
        r.roCommunity = at(s, 0);
        r.v3.authPassword = at(s, 1);
        r.v3.privPassword = at(s, 2);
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
        return {id, at(f, 0), at(f, 1), toInt(f, 2), at(f, 3), at(s, 0), toInt(f, 4), toInt(f, 5)};
    }
    static void setCount(KOMP_TelnetProxy& r, int n) { r.deviceCount = n; }
};

template <> struct Codec<STransport> {
    static std::string key(const STransport& r) { return transportKey(r.port, r.transportProtocol); }
    static std::vector<std::string> fields(const STransport& r) {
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
        return {r.hostName,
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
                std::to_string(r.snmpPort),
                r.snmpV3.user,
                std::to_string(r.snmpV3.securityLevel),
                std::to_string(r.snmpV3.authProtocol),
                std::to_string(r.snmpV3.privProtocol),
                r.snmpV3.context,
                r.driverId};
    }
    static std::vector<std::string> secrets(const DeviceSetting& r) {
        return {r.snmpCommunity, r.snmpV3.authPassword, r.snmpV3.privPassword};
    }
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
        r.snmpV3.user = at(f, 12);
        r.snmpV3.securityLevel = toInt(f, 13);
        r.snmpV3.authProtocol = toInt(f, 14);
        r.snmpV3.privProtocol = toInt(f, 15);
        r.snmpV3.context = at(f, 16);
        r.driverId = at(f, 17);
        r.snmpCommunity = at(s, 0);
        r.snmpV3.authPassword = at(s, 1);
        r.snmpV3.privPassword = at(s, 2);
        return r;
    }
};

// A definition is keyed by its OID; a driver row without one by vendor and model.
template <> struct Codec<KOMP_VendorModel> {
    static std::string key(const KOMP_VendorModel& r) {
        if (!r.oid.empty()) {
            return "oid:" + r.oid;
        }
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
        KOMP_VendorModel r{id, at(f, 0), at(f, 1), at(f, 2), at(f, 3)};
        r.oid = at(f, 4);
        r.deviceType = toInt(f, 5);
        r.modified = toInt(f, 6);
        r.icon = at(f, 7);
        r.cpuOid = at(f, 8);
        r.memoryOid = at(f, 9);
        r.autoUpdate = at(f, 10) != "0";
        return r;
    }
};

bool hasSecret(const std::vector<std::string>& secrets) {
    for (const auto& s : secrets) {
        if (!s.empty()) {
            return true;
        }
    }
    return false;
}

std::mutex g_instanceLock;
KOMPlus* g_instance = nullptr;

void onWorkspaceOpen(CBaseline* b) {
    KOMPlus::Instance()->Attach(b ? b->GetDB() : nullptr);
}
void onWorkspaceClose(CBaseline*) {
    KOMPlus::Instance()->Attach(nullptr);
}
const bool g_hooked = (QVRootImpl::AddOpenHook(&onWorkspaceOpen, &onWorkspaceClose), true);
} // namespace

// The table operations behind the typed calls.
struct KOMPlusAccess {
    KOMPlus& s;

    bool sealSecrets(const std::vector<std::string>& secrets, std::string& sealed) {
        sealed.clear();
        if (!hasSecret(secrets)) {
            return true;
        }
        // A secret that cannot be sealed is not stored at all.
        return s.box().Seal(join(secrets), sealed);
    }

    std::vector<std::string> openSecrets(const std::string& sealed) {
        if (sealed.empty()) {
            return {};
        }
        std::string plain;
        if (!s.box().Open(sealed, plain)) {
            logger().warn("a stored secret could not be opened with this user's key");
            return {};
        }
        return split(plain);
    }

    template <typename T> bool list(int kind, std::vector<T>& out) {
        out.clear();
        if (!s.m_db) {
            return SetQVErrorFalse("No workspace is open.");
        }
        SqlStatement q(
            s.m_db->handle(),
            "SELECT id, fields, secret FROM settings_entries WHERE kind = ? ORDER BY position, id");
        q.bind(1, kind);
        while (q.step()) {
            out.push_back(Codec<T>::make(static_cast<int>(q.columnInt(0)), split(q.columnText(1)),
                                         openSecrets(q.columnText(2))));
        }
        return q.ok();
    }

    int findId(int kind, const std::string& key) {
        SqlStatement q(s.m_db->handle(), "SELECT id FROM settings_entries WHERE kind = ? AND entry_key = ?");
        q.bind(1, kind).bind(2, key);
        return q.step() ? static_cast<int>(q.columnInt(0)) : 0;
    }

    template <typename T> bool get(int kind, int id, T& out) {
        if (!s.m_db) {
            return false;
        }
        SqlStatement q(s.m_db->handle(),
                       "SELECT id, fields, secret FROM settings_entries WHERE kind = ? AND id = ?");
        q.bind(1, kind).bind(2, id);
        if (!q.step()) {
            return false;
        }
        out = Codec<T>::make(id, split(q.columnText(1)), openSecrets(q.columnText(2)));
        return true;
    }

    template <typename T> bool add(int kind, T& rec) {
        if (!s.m_db) {
            return SetQVErrorFalse("No workspace is open.");
        }
        const std::string key = Codec<T>::key(rec);
        if (key.empty()) {
            return SetQVErrorFalse(std::string("A ") + kindName(kind) + " needs a name.");
        }
        std::string sealed;
        if (!sealSecrets(Codec<T>::secrets(rec), sealed)) {
            return false;
        }
        WorkspaceDb::Transaction t(*s.m_db);
        if (findId(kind, key)) {
            return SetQVErrorFalse(std::string("The ") + kindName(kind) + " \"" + key + "\" already exists.");
        }
        SqlStatement ins(
            s.m_db->handle(),
            "INSERT INTO settings_entries (kind, position, entry_key, fields, secret) VALUES "
            "(?, (SELECT coalesce(max(position), 0) + 1 FROM settings_entries WHERE kind = ?), ?, ?, ?)");
        ins.bind(1, kind).bind(2, kind).bind(3, key).bind(4, join(Codec<T>::fields(rec))).bind(5, sealed);
        if (!ins.exec()) {
            return false;
        }
        const int id = static_cast<int>(sqlite3_last_insert_rowid(s.m_db->handle()));
        if (!t.commit()) {
            return false;
        }
        if constexpr (requires { rec.id; }) {
            rec.id = id;
        }
        logger().info("added %s \"%s\" (id %d)", kindName(kind), key.c_str(), id);
        return true;
    }

    // Replaces the stored record with the given identifier (or, without one, the key of old).
    template <typename T> bool update(int kind, int id, const std::string& oldKey, const T& rec) {
        if (!s.m_db) {
            return SetQVErrorFalse("No workspace is open.");
        }
        std::string sealed;
        if (!sealSecrets(Codec<T>::secrets(rec), sealed)) {
            return false;
        }
        WorkspaceDb::Transaction t(*s.m_db);
        if (id == 0) {
            id = findId(kind, oldKey);
        }
        const std::string key = Codec<T>::key(rec);
        const int clash = findId(kind, key);
        if (id == 0 || key.empty() || (clash && clash != id)) {
            return SetQVErrorFalse(std::string("The ") + kindName(kind) + " cannot be changed to \"" + key +
                                   "\".");
        }
        SqlStatement up(
            s.m_db->handle(),
            "UPDATE settings_entries SET entry_key = ?, fields = ?, secret = ? WHERE kind = ? AND id = ?");
        up.bind(1, key).bind(2, join(Codec<T>::fields(rec))).bind(3, sealed).bind(4, kind).bind(5, id);
        if (!up.exec() || sqlite3_changes(s.m_db->handle()) != 1) {
            return SetQVErrorFalse(std::string("The ") + kindName(kind) + " to change does not exist.");
        }
        if (!t.commit()) {
            return false;
        }
        logger().info("updated %s \"%s\" (id %d)", kindName(kind), key.c_str(), id);
        return true;
    }

    bool remove(int kind, int id, const std::string& key) {
        if (!s.m_db) {
            return SetQVErrorFalse("No workspace is open.");
        }
        WorkspaceDb::Transaction t(*s.m_db);
        SqlStatement del(s.m_db->handle(),
                         id ? "DELETE FROM settings_entries WHERE kind = ? AND id = ?"
                            : "DELETE FROM settings_entries WHERE kind = ? AND entry_key = ?");
        del.bind(1, kind);
        if (id) {
            del.bind(2, id);
        } else {
            del.bind(2, key);
        }
        if (!del.exec()) {
            return false;
        }
        const bool removed = sqlite3_changes(s.m_db->handle()) > 0;
        if (!t.commit()) {
            return false;
        }
        if (removed) {
            logger().info("deleted %s \"%s\"", kindName(kind), key.c_str());
        }
        return removed;
    }

    bool swap(int kind, int id1, int id2) {
        if (!s.m_db || id1 == id2) {
            return false;
        }
        WorkspaceDb::Transaction t(*s.m_db);
        SqlStatement q(s.m_db->handle(), "SELECT position FROM settings_entries WHERE kind = ? AND id = ?");
        int64_t p1 = 0, p2 = 0;
        if (!q.bind(1, kind).bind(2, id1).step()) {
            return false;
        }
        p1 = q.columnInt(0);
        q.reset();
        if (!q.bind(1, kind).bind(2, id2).step()) {
            return false;
        }
        p2 = q.columnInt(0);
        SqlStatement up(s.m_db->handle(),
                        "UPDATE settings_entries SET position = ? WHERE kind = ? AND id = ?");
        if (!up.bind(1, p2).bind(2, kind).bind(3, id1).exec() ||
            !up.bind(1, p1).bind(2, kind).bind(3, id2).exec()) {
            return false;
        }
        return t.commit();
    }

    // Credential files: a header line, then one record a line, plain fields and the sealed secrets.
    template <typename T>
    bool saveFile(const std::string& path, const char* kindTag, const std::vector<T>& list) {
        std::ostringstream out;
        out << "# mapdesk " << kindTag << " v1\n";
        for (const auto& rec : list) {
            std::string sealed;
            if (!sealSecrets(Codec<T>::secrets(rec), sealed)) {
                return false;
            }
            auto fields = Codec<T>::fields(rec);
            fields.push_back(sealed);
            out << join(fields) << "\n";
        }
        // The file names the logins of the workspace: readable by its owner only.
        if (!dataport::WriteOwnerOnlyFile(path, out.str())) {
            return SetQVErrorFalse("Cannot write \"" + path + "\".");
        }
        return true;
    }

    template <typename T>
    bool loadFile(const std::string& path, const char* kindTag, std::vector<T>& list, char placeholder) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            return SetQVErrorFalse("Cannot read \"" + path + "\".");
        }
        std::string line;
        if (!std::getline(in, line) || line != std::string("# mapdesk ") + kindTag + " v1") {
            return SetQVErrorFalse("\"" + path + "\" is not a " + kindTag + " file.");
        }
        const size_t nFields = Codec<T>::fields(T{}).size();
        while (std::getline(in, line)) {
            if (line.empty()) {
                continue;
            }
            auto fields = split(line);
            if (fields.size() != nFields + 1) {
                logger().warn("skipped a malformed line of %s", path.c_str());
                continue;
            }
            const std::string sealed = fields.back();
            fields.pop_back();
            std::vector<std::string> secrets;
            if (!sealed.empty() && sealed != std::string(1, placeholder)) {
                secrets = openSecrets(sealed);
            }
            list.push_back(Codec<T>::make(0, fields, secrets));
        }
        return true;
    }

    template <typename T> bool recount(int kind, int DeviceSetting::*idField) {
        std::vector<T> entries;
        std::vector<DeviceSetting> settings;
        if (!list(kind, entries) || !list(kDeviceSettingRow, settings)) {
            return false;
        }
        for (auto& e : entries) {
            int n = 0;
            for (const auto& ds : settings) {
                n += (ds.*idField == e.id) ? 1 : 0;
            }
            Codec<T>::setCount(e, n);
            // Only the plain fields change: a secret this user cannot open stays as it was.
            SqlStatement up(s.m_db->handle(),
                            "UPDATE settings_entries SET fields = ? WHERE kind = ? AND id = ?");
            if (!up.bind(1, join(Codec<T>::fields(e))).bind(2, kind).bind(3, e.id).exec()) {
                return false;
            }
        }
        return true;
    }
};

KOMPlus::KOMPlus() {
    (void)g_hooked;
}
KOMPlus::~KOMPlus() = default;

KOMPlus* KOMPlus::Instance() {
    std::lock_guard lock(g_instanceLock);
    if (!g_instance) {
        g_instance = new KOMPlus();
    }
    return g_instance;
}

void KOMPlus::Destroy() {
    std::lock_guard lock(g_instanceLock);
    delete g_instance;
    g_instance = nullptr;
}

void KOMPlus::Attach(WorkspaceDb* db) {
    m_db = db;
}

void KOMPlus::SetSecretBox(std::shared_ptr<SecretBox> box) {
    m_box = std::move(box);
}

SecretBox& KOMPlus::box() {
    if (!m_box) {
        m_box = std::make_shared<SecretBox>();
    }
    return *m_box;
}

#define KA                                                                                                   \
    KOMPlusAccess {                                                                                          \
        *this                                                                                                \
    }

bool KOMPlus::GetTelnetInfos(std::vector<KOMP_TelnetInfo>& out) {
    return KA.list(kLogin, out);
}
bool KOMPlus::GetLocalTelnetInfos(std::vector<KOMP_TelnetInfo>& out) {
    return KA.list(kLocalLogin, out);
}
bool KOMPlus::AddTelnetInfo(KOMP_TelnetInfo& rec) {
    return KA.add(kLogin, rec);
}
bool KOMPlus::AddLocalTelnetInfo(KOMP_TelnetInfo& rec) {
    return KA.add(kLocalLogin, rec);
}
bool KOMPlus::UpdateTelnetInfo(const KOMP_TelnetInfo& o, const KOMP_TelnetInfo& n) {
    return KA.update(kLogin, o.id, o.alias, n);
}
bool KOMPlus::UpdateLocalTelnetInfo(const KOMP_TelnetInfo& o, const KOMP_TelnetInfo& n) {
    return KA.update(kLocalLogin, o.id, o.alias, n);
}
bool KOMPlus::DeleteTelnetInfo(const KOMP_TelnetInfo& rec) {
    return KA.remove(kLogin, rec.id, rec.alias);
}
bool KOMPlus::DeleteLocalTelnetInfo(const KOMP_TelnetInfo& rec) {
    return KA.remove(kLocalLogin, rec.id, rec.alias);
}
bool KOMPlus::SwapTelnetInfos(int a, int b) {
    return KA.swap(kLogin, a, b);
}
bool KOMPlus::SwapLocalTelnetInfos(int a, int b) {
    return KA.swap(kLocalLogin, a, b);
}

bool KOMPlus::GetEnablePasswords(std::vector<KOMP_EnablePasswd>& out) {
    return KA.list(kEnablePw, out);
}
bool KOMPlus::AddEnablePassword(KOMP_EnablePasswd& rec) {
    return KA.add(kEnablePw, rec);
}
bool KOMPlus::UpdateEnablePassword(const KOMP_EnablePasswd& o, const KOMP_EnablePasswd& n) {
    return KA.update(kEnablePw, o.id, o.alias, n);
}
bool KOMPlus::DeleteEnablePassword(const KOMP_EnablePasswd& rec) {
    return KA.remove(kEnablePw, rec.id, rec.alias);
}
bool KOMPlus::SwapEnablePasswords(int a, int b) {
    return KA.swap(kEnablePw, a, b);
}

bool KOMPlus::GetSnmpRoInfos(std::vector<KOMP_SnmpRoInfo>& out) {
    return KA.list(kSnmpRo, out);
}
bool KOMPlus::AddSnmpRoInfo(KOMP_SnmpRoInfo& rec) {
    return KA.add(kSnmpRo, rec);
}
bool KOMPlus::UpdateSnmpRoInfo(const KOMP_SnmpRoInfo& o, const KOMP_SnmpRoInfo& n) {
    return KA.update(kSnmpRo, o.id, o.alias, n);
}
bool KOMPlus::DeleteSnmpRoInfo(const KOMP_SnmpRoInfo& rec) {
    return KA.remove(kSnmpRo, rec.id, rec.alias);
}
bool KOMPlus::SwapSnmpRoInfos(int a, int b) {
    return KA.swap(kSnmpRo, a, b);
}

bool KOMPlus::GetAppliances(std::vector<KOMP_Appliance>& out) {
    return KA.list(kServer, out);
}
bool KOMPlus::AddAppliance(KOMP_Appliance& rec) {
    return KA.add(kServer, rec);
}
bool KOMPlus::UpdateAppliance(const KOMP_Appliance& o, const KOMP_Appliance& n) {
    return KA.update(kServer, o.id, o.alias, n);
}
bool KOMPlus::DeleteAppliance(const KOMP_Appliance& rec) {
    return KA.remove(kServer, rec.id, rec.alias);
}
bool KOMPlus::SwapAppliances(int a, int b) {
    return KA.swap(kServer, a, b);
}
bool KOMPlus::GetApplianceById(int id, KOMP_Appliance& out, bool) {
    return KA.get(kServer, id, out);
}

bool KOMPlus::GetTelnetProxies(std::vector<KOMP_TelnetProxy>& out, bool withServerEntries) {
    if (!KA.list(kJumpbox, out)) {
        return false;
    }
    if (!withServerEntries) {
        std::erase_if(out, [](const KOMP_TelnetProxy& p) { return p.serverId != 0; });
    }
    return true;
}
bool KOMPlus::GetLocalTelnetProxies(std::vector<KOMP_TelnetProxy>& out) {
    return KA.list(kLocalJumpbox, out);
}
bool KOMPlus::AddTelnetProxy(KOMP_TelnetProxy& rec) {
    return KA.add(kJumpbox, rec);
}
bool KOMPlus::AddLocalTelnetProxy(KOMP_TelnetProxy& rec) {
    return KA.add(kLocalJumpbox, rec);
}
bool KOMPlus::UpdateTelnetProxy(const KOMP_TelnetProxy& o, const KOMP_TelnetProxy& n) {
    return KA.update(kJumpbox, o.id, o.alias, n);
}
bool KOMPlus::UpdateLocalTelnetProxy(const KOMP_TelnetProxy& o, const KOMP_TelnetProxy& n) {
    return KA.update(kLocalJumpbox, o.id, o.alias, n);
}
bool KOMPlus::DeleteTelnetProxy(const KOMP_TelnetProxy& rec) {
    return KA.remove(kJumpbox, rec.id, rec.alias);
}
bool KOMPlus::DeleteLocalTelnetProxy(const KOMP_TelnetProxy& rec) {
    return KA.remove(kLocalJumpbox, rec.id, rec.alias);
}
bool KOMPlus::SwapTelnetProxies(int a, int b) {
    return KA.swap(kJumpbox, a, b);
}
bool KOMPlus::SwapLocalTelnetProxies(int a, int b) {
    return KA.swap(kLocalJumpbox, a, b);
}
bool KOMPlus::GetTelnetProxyById(int id, KOMP_TelnetProxy& out) {
    return KA.get(kJumpbox, id, out) || KA.get(kLocalJumpbox, id, out);
}

bool KOMPlus::GetTransports(std::vector<STransport>& out) {
    return KA.list(kTransportRow, out);
}
bool KOMPlus::AddTransport(STransport& rec) {
    return KA.add(kTransportRow, rec);
}
bool KOMPlus::ModifyTransport(const STransport& rec) {
    return KA.update(kTransportRow, rec.id, Codec<STransport>::key(rec), rec);
}
bool KOMPlus::DeleteTransports(const std::vector<STransport>& recs) {
    bool all = true;
    for (const auto& r : recs) {
        all = KA.remove(kTransportRow, r.id, Codec<STransport>::key(r)) && all;
    }
    return all;
}
bool KOMPlus::FindTransport(int port, const std::string& proto, STransport& out) {
    if (!m_db) {
        return false;
    }
    const int id = KA.findId(kTransportRow, transportKey(port, proto));
    return id && KA.get(kTransportRow, id, out);
}
bool KOMPlus::FindApplicationName(int port, const std::string& proto, std::string& name) {
    STransport t;
    if (!FindTransport(port, proto, t)) {
        return false;
    }
    name = t.protocolName;
    return true;
}
bool KOMPlus::UpsertTransports(const std::vector<STransport>& recs) {
    bool all = true;
    for (auto r : recs) {
        STransport existing;
        if (FindTransport(r.port, r.transportProtocol, existing)) {
            r.id = existing.id;
            all = ModifyTransport(r) && all;
        } else {
            r.id = 0;
            all = AddTransport(r) && all;
        }
    }
    return all;
}

bool KOMPlus::GetDoNotScanMap(std::map<std::string, DoNotScanEntry>& out) {
    out.clear();
    std::vector<DoNotScanEntry> list;
    if (!KA.list(kDoNotScanRow, list)) {
        return false;
    }
    for (auto& e : list) {
        out.emplace(e.subnet, e);
    }
    return true;
}
bool KOMPlus::FindDoNotScan(const std::string& subnet) {
    DoNotScanEntry e;
    return FindDoNotScan(subnet, e);
}
bool KOMPlus::FindDoNotScan(const std::string& subnet, DoNotScanEntry& out) {
    if (!m_db) {
        return false;
    }
    const int id = KA.findId(kDoNotScanRow, subnet);
    return id && KA.get(kDoNotScanRow, id, out);
}
bool KOMPlus::AddDoNotScan(DoNotScanEntry& entry) {
    if (entry.subnet.size() > 23) {
        return SetQVErrorFalse("The subnet \"" + entry.subnet + "\" is too long.");
    }
    return KA.add(kDoNotScanRow, entry);
}
bool KOMPlus::AddDoNotScanList(std::vector<DoNotScanEntry>& entries) {
    bool all = true;
    for (auto& e : entries) {
        all = AddDoNotScan(e) && all;
    }
    return all;
}
bool KOMPlus::DeleteDoNotScan(const DoNotScanEntry& entry) {
    return KA.remove(kDoNotScanRow, 0, entry.subnet);
}
bool KOMPlus::DeleteDoNotScanSubnets(const std::vector<std::string>& subnets) {
    bool all = true;
    for (const auto& s : subnets) {
        all = KA.remove(kDoNotScanRow, 0, s) && all;
    }
    return all;
}

bool KOMPlus::GetDeviceSetting(const std::string& hostName, DeviceSetting& out) {
    if (!m_db) {
        return false;
    }
    const int id = KA.findId(kDeviceSettingRow, hostName);
    return id && KA.get(kDeviceSettingRow, id, out);
}
bool KOMPlus::SetDeviceSetting(const DeviceSetting& setting) {
    if (!m_db) {
        return SetQVErrorFalse("No workspace is open.");
    }
    DeviceSetting copy = setting;
    if (KA.findId(kDeviceSettingRow, setting.hostName)) {
        return KA.update(kDeviceSettingRow, 0, setting.hostName, copy);
    }
    return KA.add(kDeviceSettingRow, copy);
}
bool KOMPlus::GetDriverIDByHostName(const std::string& hostName, std::string& driverId) {
    driverId.clear();
    DeviceSetting s;
    if (!GetDeviceSetting(hostName, s)) {
        return false;
    }
    driverId = s.driverId;
    return !driverId.empty();
}
bool KOMPlus::GetVendorModelRows(std::vector<KOMP_VendorModel>& out) {
    return KA.list(kVendorModelRow, out);
}
bool KOMPlus::SetVendorModelRows(std::vector<KOMP_VendorModel>& rows) {
    bool all = true;
    for (KOMP_VendorModel& row : rows) {
        if (row.id != 0) {
            all = KA.update(kVendorModelRow, row.id, Codec<KOMP_VendorModel>::key(row), row) && all;
        } else {
            all = KA.add(kVendorModelRow, row) && all;
        }
    }
    return all;
}
bool KOMPlus::DriverIsUsedByVendorModelTable(const std::string& driverId) {
    std::vector<KOMP_VendorModel> rows;
    if (driverId.empty() || !GetVendorModelRows(rows)) {
        return false;
    }
    for (const KOMP_VendorModel& row : rows) {
        if (row.driverId == driverId) {
            return true;
        }
    }
    return false;
}
bool KOMPlus::GetVendorModels(std::vector<SVendorModel>& out) {
    std::vector<SVendorModel> rows;
    if (!KA.list(kVendorModelRow, rows)) {
        out.clear();
        return false;
    }
    out.clear();
    for (SVendorModel& row : rows) {
        if (!row.oid.empty()) {
            out.push_back(std::move(row));
        }
    }
    return true;
}
bool KOMPlus::AddVendorModel(SVendorModel& rec) {
    if (rec.oid.empty()) {
        return SetQVErrorFalse("A vendor model definition needs an OID.");
    }
    return KA.add(kVendorModelRow, rec);
}
bool KOMPlus::UpdateVendorModel(const SVendorModel& rec) {
    if (rec.oid.empty()) {
        return SetQVErrorFalse("A vendor model definition needs an OID.");
    }
    const std::string key = Codec<SVendorModel>::key(rec);
    return KA.update(kVendorModelRow, 0, key, rec);
}
bool KOMPlus::DeleteVendorModel(const SVendorModel& rec) {
    if (rec.oid.empty()) {
        return SetQVErrorFalse("A vendor model definition needs an OID.");
    }
    return KA.remove(kVendorModelRow, 0, Codec<SVendorModel>::key(rec));
}
bool KOMPlus::MergeVendorModels(const std::vector<SVendorModel>& in, std::vector<SVendorModel>& added,
                                std::vector<SVendorModel>& changed) {
    added.clear();
    changed.clear();
    std::vector<SVendorModel> stored;
    if (!GetVendorModels(stored)) {
        return false;
    }
    bool all = true;
    for (const SVendorModel& incoming : in) {
        if (incoming.oid.empty()) {
            continue;
        }
        auto known = std::find_if(stored.begin(), stored.end(),
                                  [&](const SVendorModel& s) { return s.oid == incoming.oid; });
        if (known == stored.end()) {
            SVendorModel rec = incoming;
            rec.id = 0;
            rec.modified = 0;
            if (KA.add(kVendorModelRow, rec)) {
                added.push_back(rec);
                stored.push_back(rec);
            } else {
                all = false;
            }
            continue;
        }
        if (!known->autoUpdate || known->modified) {
            continue;
        }
        SVendorModel rec = incoming;
        rec.id = known->id;
        rec.driver = known->driver;
        rec.modified = 0;
        if (rec.icon.empty()) {
            rec.icon = known->icon;
        }
        if (rec == *known) {
            continue;
        }
        if (KA.update(kVendorModelRow, rec.id, Codec<SVendorModel>::key(*known), rec)) {
            changed.push_back(rec);
            *known = rec;
        } else {
            all = false;
        }
    }
    return all;
}
bool KOMPlus::LoadAllDeviceSetting(std::vector<DeviceSetting>& out) {
    return KA.list(kDeviceSettingRow, out);
}

bool KOMPlus::CalRefCount(int kind, bool shared) {
    switch (kind) {
    case kTelnet:
        return KA.recount<KOMP_TelnetInfo>(shared ? kLogin : kLocalLogin, &DeviceSetting::telnetInfoId);
    case kEnable:
        return KA.recount<KOMP_EnablePasswd>(kEnablePw, &DeviceSetting::enablePasswdId);
    case kSnmp:
        return KA.recount<KOMP_SnmpRoInfo>(kSnmpRo, &DeviceSetting::snmpRoInfoId);
    case kAppliance:
        return KA.recount<KOMP_Appliance>(kServer, &DeviceSetting::applianceId);
    case kProxy:
        return KA.recount<KOMP_TelnetProxy>(shared ? kJumpbox : kLocalJumpbox, &DeviceSetting::telnetProxyId);
    }
    return false;
}

bool KOMPlus::SaveFile(const std::string& p, const std::vector<KOMP_TelnetInfo>& l) {
    return KA.saveFile(p, "telnetinfo", l);
}
bool KOMPlus::SaveFile(const std::string& p, const std::vector<KOMP_EnablePasswd>& l) {
    return KA.saveFile(p, "enablepassword", l);
}
bool KOMPlus::SaveFile(const std::string& p, const std::vector<KOMP_SnmpRoInfo>& l) {
    return KA.saveFile(p, "snmpro", l);
}
bool KOMPlus::SaveFile(const std::string& p, const std::vector<KOMP_Appliance>& l) {
    return KA.saveFile(p, "appliance", l);
}
bool KOMPlus::SaveFile(const std::string& p, const std::vector<KOMP_TelnetProxy>& l) {
    return KA.saveFile(p, "jumpbox", l);
}
bool KOMPlus::LoadFile(const std::string& p, std::vector<KOMP_TelnetInfo>& l, char c) {
    return KA.loadFile(p, "telnetinfo", l, c);
}
bool KOMPlus::LoadFile(const std::string& p, std::vector<KOMP_EnablePasswd>& l, char c) {
    return KA.loadFile(p, "enablepassword", l, c);
}
bool KOMPlus::LoadFile(const std::string& p, std::vector<KOMP_SnmpRoInfo>& l, char c) {
    return KA.loadFile(p, "snmpro", l, c);
}
bool KOMPlus::LoadFile(const std::string& p, std::vector<KOMP_Appliance>& l, char c) {
    return KA.loadFile(p, "appliance", l, c);
}
bool KOMPlus::LoadFile(const std::string& p, std::vector<KOMP_TelnetProxy>& l, char c) {
    return KA.loadFile(p, "jumpbox", l, c);
}

bool KOMPlus::ImportSharedSettings(std::vector<KOMP_TelnetProxy>& proxies,
                                   std::vector<KOMP_Appliance>& appliances,
                                   std::vector<KOMP_TelnetInfo>& logins,
                                   std::vector<KOMP_EnablePasswd>& enables,
                                   std::vector<KOMP_SnmpRoInfo>& snmps, bool local) {
    if (!m_db) {
        return SetQVErrorFalse("No workspace is open.");
    }
    // Entries whose name exists already are skipped, as an import by hand would.
    auto addAll = [&](auto& list, int kind) {
        for (auto& r : list) {
            r.id = 0;
            KA.add(kind, r);
        }
    };
    addAll(proxies, local ? kLocalJumpbox : kJumpbox);
    addAll(appliances, kServer);
    addAll(logins, local ? kLocalLogin : kLogin);
    addAll(enables, kEnablePw);
    addAll(snmps, kSnmpRo);
    return true;
}
