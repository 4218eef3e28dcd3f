// The access settings of the store: logins, enable passwords, SNMP entries,
// network servers and jumpboxes (shared and local), their device counts, their
// credential files and the batch import of the shared lists.
#include "KOMPlusCredentialFiles.h"
#include "KOMPlusInternal.h"

#include <fstream>
#include <sstream>

using namespace dataport::komplus;

// Credential files: a header line, then one record a line, plain fields and the sealed secrets.
template <typename T>
bool KOMPlusAccess::saveFile(const std::string& path, const char* kindTag, const std::vector<T>& list) {
    // The whole text is built in memory before the file is touched, so a record whose secrets
    // can't be sealed ends the save with an existing file unchanged.
    std::ostringstream out;
    out << "# mapdesk " << kindTag << " v1\n";
    for (const auto& rec : list) {
        std::string sealed;
        if (!sealSecrets(Codec<T>::secrets(rec), sealed)) {
            return false;
        }
        auto fields = Codec<T>::fields(rec);
        // The sealed secrets go last, after the plain fields. loadFile depends on this place when
        // it takes the last field off again.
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
bool KOMPlusAccess::loadFile(const std::string& path, const char* kindTag, std::vector<T>& list,
                             char placeholder) {
    // Binary mode leaves line ends as they are, so on Windows too a header ending in a carriage
    // return doesn't match.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return SetQVErrorFalse("Cannot read \"" + path + "\".");
    }
    std::string line;
    // The header must match exactly, including the kind tag: a "snmpro" file can't be loaded as
    // "telnetinfo", although its lines might happen to have the same number of fields.
    if (!std::getline(in, line) || line != std::string("# mapdesk ") + kindTag + " v1") {
        return SetQVErrorFalse("\"" + path + "\" is not a " + kindTag + " file.");
    }
    // A default record tells how many plain fields this type has, so the check follows the codec
    // when a field is added. Files written with the former number of fields then have their lines
    // skipped as malformed.
    const size_t nFields = Codec<T>::fields(T{}).size();
    while (std::getline(in, line)) {
        if (line.empty()) {
            continue;
        }
        auto fields = split(line);
        // One more than the plain fields, for the sealed secrets. A line that doesn't fit is
        // logged and passed over, and the load can still succeed.
        if (fields.size() != nFields + 1) {
            logger().warn("skipped a malformed line of %s", path.c_str());
            continue;
        }
        const std::string sealed = fields.back();
        fields.pop_back();
        std::vector<std::string> secrets;
        // An empty last field or one consisting of just the placeholder character holds nothing to
        // open, so the record is made with an empty list of secrets.
        if (!sealed.empty() && sealed != std::string(1, placeholder)) {
            secrets = openSecrets(sealed);
        }
        // Records are appended, so whatever the caller's list held before stays in front. Id 0 is
        // given because the file carries no row ids.
        list.push_back(Codec<T>::make(0, fields, secrets));
    }
    return true;
}

// Recomputes the use count of each entry of one kind from the device settings, rather than
// adjusting it step by step. The member pointer names the setting's field that refers to this
// kind, so one loop serves logins, passwords, servers and the others. If three settings hold id 4
// in that field, entry 4 gets 3; an entry nobody refers to gets 0.
template <typename T> bool KOMPlusAccess::recount(int kind, int DeviceSetting::*idField) {
    std::vector<T> entries;
    std::vector<DeviceSetting> settings;
    // Both lists are read before the first update, so a failed read changes no counts.
    if (!list(kind, entries) || !list(kDeviceSettingRow, settings)) {
        return false;
    }
    for (auto& e : entries) {
        int n = 0;
        for (const auto& ds : settings) {
            n += (ds.*idField == e.id) ? 1 : 0;
        }
        // The count is one of the plain fields, so it has to be set before they are joined for the
        // update.
        Codec<T>::setCount(e, n);
        // Only the plain fields change: a secret this user cannot open stays as it was.
        SqlStatement up(s.m_db->handle(), "UPDATE settings_entries SET fields = ? WHERE kind = ? AND id = ?");
        if (!up.bind(1, join(Codec<T>::fields(e))).bind(2, kind).bind(3, e.id).exec()) {
            return false;
        }
    }
    return true;
}

// Shared and local logins have the same record type and differ only in the row kind. The kind
// passed here and in the calls below must therefore match the method's scope, or records would
// land in the other list without a type error.
bool KOMPlus::GetTelnetInfos(std::vector<KOMP_TelnetInfo>& out) {
    return table(*this).list(kLogin, out);
}
bool KOMPlus::GetLocalTelnetInfos(std::vector<KOMP_TelnetInfo>& out) {
    return table(*this).list(kLocalLogin, out);
}
bool KOMPlus::AddTelnetInfo(KOMP_TelnetInfo& rec) {
    return table(*this).add(kLogin, rec);
}
bool KOMPlus::AddLocalTelnetInfo(KOMP_TelnetInfo& rec) {
    return table(*this).add(kLocalLogin, rec);
}
// The old record supplies only the id and alias that identify the row; the new values come from n.
// Callers should pass o as it was read, since an alias already edited there would no longer be the
// stored one.
bool KOMPlus::UpdateTelnetInfo(const KOMP_TelnetInfo& o, const KOMP_TelnetInfo& n) {
    return table(*this).update(kLogin, o.id, o.alias, n);
}
bool KOMPlus::UpdateLocalTelnetInfo(const KOMP_TelnetInfo& o, const KOMP_TelnetInfo& n) {
    return table(*this).update(kLocalLogin, o.id, o.alias, n);
}
// Only the id and alias of the record are used, so its other fields needn't be filled in.
bool KOMPlus::DeleteTelnetInfo(const KOMP_TelnetInfo& rec) {
    return table(*this).remove(kLogin, rec.id, rec.alias);
}
bool KOMPlus::DeleteLocalTelnetInfo(const KOMP_TelnetInfo& rec) {
    return table(*this).remove(kLocalLogin, rec.id, rec.alias);
}
bool KOMPlus::SwapTelnetInfos(int a, int b) {
    return table(*this).swap(kLogin, a, b);
}
bool KOMPlus::SwapLocalTelnetInfos(int a, int b) {
    return table(*this).swap(kLocalLogin, a, b);
}

// Enable passwords have a single row kind, with no local counterpart as logins and jumpboxes have.
bool KOMPlus::GetEnablePasswords(std::vector<KOMP_EnablePasswd>& out) {
    return table(*this).list(kEnablePw, out);
}
bool KOMPlus::AddEnablePassword(KOMP_EnablePasswd& rec) {
    return table(*this).add(kEnablePw, rec);
}
bool KOMPlus::UpdateEnablePassword(const KOMP_EnablePasswd& o, const KOMP_EnablePasswd& n) {
    return table(*this).update(kEnablePw, o.id, o.alias, n);
}
bool KOMPlus::DeleteEnablePassword(const KOMP_EnablePasswd& rec) {
    return table(*this).remove(kEnablePw, rec.id, rec.alias);
}
bool KOMPlus::SwapEnablePasswords(int a, int b) {
    return table(*this).swap(kEnablePw, a, b);
}

bool KOMPlus::GetSnmpRoInfos(std::vector<KOMP_SnmpRoInfo>& out) {
    return table(*this).list(kSnmpRo, out);
}
bool KOMPlus::AddSnmpRoInfo(KOMP_SnmpRoInfo& rec) {
    return table(*this).add(kSnmpRo, rec);
}
// As with logins, o identifies the entry and n carries the complete new record.
bool KOMPlus::UpdateSnmpRoInfo(const KOMP_SnmpRoInfo& o, const KOMP_SnmpRoInfo& n) {
    return table(*this).update(kSnmpRo, o.id, o.alias, n);
}
bool KOMPlus::DeleteSnmpRoInfo(const KOMP_SnmpRoInfo& rec) {
    return table(*this).remove(kSnmpRo, rec.id, rec.alias);
}
bool KOMPlus::SwapSnmpRoInfos(int a, int b) {
    return table(*this).swap(kSnmpRo, a, b);
}

bool KOMPlus::GetAppliances(std::vector<KOMP_Appliance>& out) {
    return table(*this).list(kServer, out);
}
bool KOMPlus::AddAppliance(KOMP_Appliance& rec) {
    return table(*this).add(kServer, rec);
}
bool KOMPlus::UpdateAppliance(const KOMP_Appliance& o, const KOMP_Appliance& n) {
    return table(*this).update(kServer, o.id, o.alias, n);
}
bool KOMPlus::DeleteAppliance(const KOMP_Appliance& rec) {
    return table(*this).remove(kServer, rec.id, rec.alias);
}
bool KOMPlus::SwapAppliances(int a, int b) {
    return table(*this).swap(kServer, a, b);
}
// The last parameter is unnamed and has no influence on the result.
bool KOMPlus::GetApplianceById(int id, KOMP_Appliance& out, bool) {
    return table(*this).get(kServer, id, out);
}

// The filter runs on the list after it has been read: entries with a nonzero serverId are removed
// unless the caller asks for them. With server ids 0, 7 and 0, passing false leaves the first and
// third, in their order.
bool KOMPlus::GetTelnetProxies(std::vector<KOMP_TelnetProxy>& out, bool withServerEntries) {
    if (!table(*this).list(kJumpbox, out)) {
        return false;
    }
    if (!withServerEntries) {
        std::erase_if(out, [](const KOMP_TelnetProxy& p) { return p.serverId != 0; });
    }
    return true;
}
// Local jumpboxes are returned unfiltered, including those with a nonzero serverId.
bool KOMPlus::GetLocalTelnetProxies(std::vector<KOMP_TelnetProxy>& out) {
    return table(*this).list(kLocalJumpbox, out);
}
bool KOMPlus::AddTelnetProxy(KOMP_TelnetProxy& rec) {
    return table(*this).add(kJumpbox, rec);
}
bool KOMPlus::AddLocalTelnetProxy(KOMP_TelnetProxy& rec) {
    return table(*this).add(kLocalJumpbox, rec);
}
bool KOMPlus::UpdateTelnetProxy(const KOMP_TelnetProxy& o, const KOMP_TelnetProxy& n) {
    return table(*this).update(kJumpbox, o.id, o.alias, n);
}
bool KOMPlus::UpdateLocalTelnetProxy(const KOMP_TelnetProxy& o, const KOMP_TelnetProxy& n) {
    return table(*this).update(kLocalJumpbox, o.id, o.alias, n);
}
bool KOMPlus::DeleteTelnetProxy(const KOMP_TelnetProxy& rec) {
    return table(*this).remove(kJumpbox, rec.id, rec.alias);
}
bool KOMPlus::DeleteLocalTelnetProxy(const KOMP_TelnetProxy& rec) {
    return table(*this).remove(kLocalJumpbox, rec.id, rec.alias);
}
bool KOMPlus::SwapTelnetProxies(int a, int b) {
    return table(*this).swap(kJumpbox, a, b);
}
bool KOMPlus::SwapLocalTelnetProxies(int a, int b) {
    return table(*this).swap(kLocalJumpbox, a, b);
}
// The shared jumpboxes are tried first, and the local ones only if that lookup returns false. The
// caller isn't told which of the two lists the entry came from.
bool KOMPlus::GetTelnetProxyById(int id, KOMP_TelnetProxy& out) {
    return table(*this).get(kJumpbox, id, out) || table(*this).get(kLocalJumpbox, id, out);
}

// Pairs each kind with the device-setting field that refers to it; a new kind needs both. The
// shared flag matters only for logins and jumpboxes, since the other kinds have one list. The
// counts are refreshed only when this is called, as the add, update and delete calls here don't
// invoke it.
bool KOMPlus::CalRefCount(int kind, bool shared) {
    switch (kind) {
    case kTelnet:
        return table(*this).recount<KOMP_TelnetInfo>(shared ? kLogin : kLocalLogin,
                                                     &DeviceSetting::telnetInfoId);
    case kEnable:
        return table(*this).recount<KOMP_EnablePasswd>(kEnablePw, &DeviceSetting::enablePasswdId);
    case kSnmp:
        return table(*this).recount<KOMP_SnmpRoInfo>(kSnmpRo, &DeviceSetting::snmpRoInfoId);
    case kAppliance:
        return table(*this).recount<KOMP_Appliance>(kServer, &DeviceSetting::applianceId);
    case kProxy:
        return table(*this).recount<KOMP_TelnetProxy>(shared ? kJumpbox : kLocalJumpbox,
                                                      &DeviceSetting::telnetProxyId);
    }
    // An unknown kind is refused without touching any rows.
    return false;
}

// The tag written here must equal the one in the LoadFile overload for the same type, or saved
// files would be rejected on loading. The overloads take the list from the caller and don't read
// the store's rows.
bool KOMPlus::SaveFile(const std::string& p, const std::vector<KOMP_TelnetInfo>& l) {
    return table(*this).saveFile(p, "telnetinfo", l);
}
bool KOMPlus::SaveFile(const std::string& p, const std::vector<KOMP_EnablePasswd>& l) {
    return table(*this).saveFile(p, "enablepassword", l);
}
bool KOMPlus::SaveFile(const std::string& p, const std::vector<KOMP_SnmpRoInfo>& l) {
    return table(*this).saveFile(p, "snmpro", l);
}
bool KOMPlus::SaveFile(const std::string& p, const std::vector<KOMP_Appliance>& l) {
    return table(*this).saveFile(p, "appliance", l);
}
bool KOMPlus::SaveFile(const std::string& p, const std::vector<KOMP_TelnetProxy>& l) {
    return table(*this).saveFile(p, "jumpbox", l);
}
// The character c is the placeholder that may stand in the secrets field. Loading fills only the
// caller's list; storing the records takes a separate add or import.
bool KOMPlus::LoadFile(const std::string& p, std::vector<KOMP_TelnetInfo>& l, char c) {
    return table(*this).loadFile(p, "telnetinfo", l, c);
}
bool KOMPlus::LoadFile(const std::string& p, std::vector<KOMP_EnablePasswd>& l, char c) {
    return table(*this).loadFile(p, "enablepassword", l, c);
}
bool KOMPlus::LoadFile(const std::string& p, std::vector<KOMP_SnmpRoInfo>& l, char c) {
    return table(*this).loadFile(p, "snmpro", l, c);
}
bool KOMPlus::LoadFile(const std::string& p, std::vector<KOMP_Appliance>& l, char c) {
    return table(*this).loadFile(p, "appliance", l, c);
}
bool KOMPlus::LoadFile(const std::string& p, std::vector<KOMP_TelnetProxy>& l, char c) {
    return table(*this).loadFile(p, "jumpbox", l, c);
}

bool KOMPlus::ImportSharedSettings(std::vector<KOMP_TelnetProxy>& proxies,
                                   std::vector<KOMP_Appliance>& appliances,
                                   std::vector<KOMP_TelnetInfo>& logins,
                                   std::vector<KOMP_EnablePasswd>& enables,
                                   std::vector<KOMP_SnmpRoInfo>& snmps, bool local) {
    // Checked once for all five lists, before any of the caller's records is changed.
    if (!m_db) {
        return SetQVErrorFalse("No workspace is open.");
    }
    // Entries whose name exists already are skipped, as an import by hand would.
    auto addAll = [&](auto& list, int kind) {
        // Taken by reference, so the caller's own records are modified by the import. Each add
        // stands alone: one that is refused doesn't stop those after it.
        for (auto& r : list) {
            // An id the record brought along belongs to where it came from, so it is cleared
            // before the add.
            r.id = 0;
            table(*this).add(kind, r);
        }
    };
    // The local flag redirects only jumpboxes and logins. Servers, enable passwords and SNMP
    // entries have one list each and go there in either case.
    addAll(proxies, local ? kLocalJumpbox : kJumpbox);
    addAll(appliances, kServer);
    addAll(logins, local ? kLocalLogin : kLogin);
    addAll(enables, kEnablePw);
    addAll(snmps, kSnmpRo);
    // True means that a workspace was open and all lists were gone through, not that every record
    // was stored. A caller that needs to know must read the lists again.
    return true;
}
