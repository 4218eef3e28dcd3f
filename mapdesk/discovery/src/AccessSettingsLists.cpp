// The credential lists of the access settings: what each kind shows, how an
// entry is checked, and how it reaches the workspace settings store.
#include "discovery/AccessSettingsLists.h"

#include "discovery/CSnmpSetting.h"
#include "discovery/DiscoveryTexts.h"
#include "discovery/SettingsDbTable.h"

#include "corelib/CGlobalSet.h"
#include "corelib/QVEnvironment.h"
#include "netprims/IpAddress.h"
#include "outside/livekit/CQVServiceOther.h"
#include "win32/Win32Types.h"

#include <cstdlib>

namespace discovery {
namespace {

constexpr const char* kReminderSection = "Discovery";
constexpr const char* kReminderKey = "RemindMissingCredentials";

// Cuts blanks and line ends from both ends and leaves inner ones alone: " a b " gives first 1 and
// last 3, so the three characters "a b". Text of blanks only becomes empty, so the checks treat it
// as nothing typed.
std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// Passwords and communities are listed as one "*" per character, never in
// the clear.
std::string Mask(const std::string& secret) { return MaskSecret(secret); }

std::string ModeText(int mode) {
    return mode == KOMP_TelnetProxy::SSH ? "SSH" : (mode == KOMP_TelnetProxy::Telnet ? "Telnet" : "");
}

// A port text of decimal digits only, 1 to 65535; 0 otherwise.
int PortNumber(const std::string& text) {
    const std::string t = Trim(text);
    // The five-digit limit keeps the number inside the range of int before atoi sees it, and the
    // digit test turns away signs and inner blanks. " 443 " gives 443, "00080" gives 80, "-1" and
    // "123456" give 0.
    if (t.empty() || t.size() > 5 || t.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    const int port = std::atoi(t.c_str());
    // Five digits can still be too much: "70000" passes the test above and ends here as 0, which
    // callers read as a refusal.
    return port >= 1 && port <= 65535 ? port : 0;
}

// A null caption becomes an empty string, as a std::string must not be built from null. The entry
// dialog answers an empty caption with AfxMessageBox.
EntryProblem Problem(const char* text, const char* caption, unsigned icon, EntryField field,
                     bool clearSecrets = false) {
    return EntryProblem{text, caption ? caption : "", icon, field, clearSecrets};
}

// Gives the record behind a row, or null when the row is out of range. The pointer goes into the
// vector itself, so it must not be kept across a Load of that kind.
template <typename T> const T* At(const std::vector<T>& list, int row) {
    return row >= 0 && row < static_cast<int>(list.size()) ? &list[static_cast<size_t>(row)] : nullptr;
}

} // namespace

// Logins and jumpboxes are the kinds with local calls in the store. For the other kinds Load,
// Store, Remove and Swap use the same store calls whether m_local is set or not.
std::vector<int> AccessSettingsLists::Kinds() const {
    if (m_local)
        return {kLogin, kJumpbox};
    return {kLogin, kEnable, kSnmp, kServer, kJumpbox};
}

std::string AccessSettingsLists::TabLabel(int kind, bool local, bool sharedWorkspace) {
    switch (kind) {
    case kLogin:
        return "Login CLI non-Privilege Mode";
    case kEnable:
        return "Login CLI Privilege Mode";
    case kSnmp:
        return "SNMP String";
    case kServer:
        return "Network Server";
    default:
        return local ? "Local Jumpbox" : (sharedWorkspace ? "Server Jumpbox" : "Jumpbox");
    }
}

std::string AccessSettingsLists::Description(int kind, bool local) {
    switch (kind) {
    case kLogin:
        return "Enter all possible Usernames and Passwords for Telnet or SSH login";
    case kEnable:
        return "Enter all \"enable\" passwords here to allow Quorvane to issue various show-commands in "
               "devices' command line interface (CLI) ";
    case kSnmp:
        return "Enter the community strings that allow Quorvane Network Server to access live devices via "
               "SNMP";
    case kServer:
        return "Define the Quorvane network servers for proxy and benchmark function.  Network server may "
               "co-exist with other Quorvane servers";
    default:
        return local ? "Define the hop-through systems you first Telnet/SSH to before accessing live devices"
                     : "Define the hop-through systems Network Server first Telnet/SSH to before accessing "
                       "live devices";
    }
}

std::string AccessSettingsLists::EntryCaption(int kind, bool local) {
    // The workspace flag is false here, so a jumpbox dialog is titled "Local Jumpbox" or
    // "Jumpbox", even where the tab says "Server Jumpbox".
    return TabLabel(kind, local, false);
}

// Number and order must match the cells that Rows builds for the same kind, since only the
// position ties a cell to its heading.
std::vector<ListColumn> AccessSettingsLists::Columns(int kind) const {
    switch (kind) {
    case kLogin:
        return {{"Alias", 120},
                {"Username", 100},
                {"Password", 100},
                {m_local ? "Reference Count" : "Device Count", 100}};
    case kEnable:
        return {{"Alias", 100}, {"Username", 100}, {"Password", 150}, {"Device Count", 100}};
    case kSnmp:
        return {{"Alias", 100}, {"SNMP Version", 100}, {"SNMP String", 150}, {"Device Count", 100}};
    case kServer:
        return {{"Alias", 100}, {"IP Address", 80}, {"Port", 60}, {"Status", 70}, {"Managed Device", 100}};
    default:
        return {{"Alias", 80}, {"IP Address", 80}, {"Mode", 70}, {"Device Count", 100}};
    }
}

// Replaces the cached list of one kind with what the store holds. The list is cleared before the
// store is asked, so the old rows are gone even when the call fails. Row numbers taken before a
// Load may stand for other entries after it.
bool AccessSettingsLists::Load(int kind) {
    switch (kind) {
    case kLogin:
        m_logins.clear();
        return m_local ? m_store.GetLocalTelnetInfos(m_logins) : m_store.GetTelnetInfos(m_logins);
    case kEnable:
        m_enables.clear();
        return m_store.GetEnablePasswords(m_enables);
    case kSnmp:
        m_snmps.clear();
        return m_store.GetSnmpRoInfos(m_snmps);
    case kServer:
        m_servers.clear();
        return m_store.GetAppliances(m_servers);
    case kJumpbox:
        m_jumpboxes.clear();
        return m_local ? m_store.GetLocalTelnetProxies(m_jumpboxes)
                       : m_store.GetTelnetProxies(m_jumpboxes, true);
    default:
        return false;
    }
}

// Serves as the upper bound for rows in Save, Remove and Swap. An unknown kind counts as 0, so no
// row of it passes those range tests.
int AccessSettingsLists::Count(int kind) const {
    switch (kind) {
    case kLogin:
        return static_cast<int>(m_logins.size());
    case kEnable:
        return static_cast<int>(m_enables.size());
    case kSnmp:
        return static_cast<int>(m_snmps.size());
    case kServer:
        return static_cast<int>(m_servers.size());
    case kJumpbox:
        return static_cast<int>(m_jumpboxes.size());
    default:
        return 0;
    }
}

// Keeps the order of the cached list, without sorting or filtering, so row n here is record n
// there and the same number can be given to Entry, HasSecret, Save, Remove and Swap.
std::vector<std::vector<std::string>> AccessSettingsLists::Rows(int kind) const {
    std::vector<std::vector<std::string>> rows;
    switch (kind) {
    case kLogin:
        for (const auto& r : m_logins)
            rows.push_back({r.alias, r.userName, Mask(r.password), std::to_string(r.deviceCount)});
        break;
    case kEnable:
        for (const auto& r : m_enables)
            rows.push_back({r.alias, r.userName, Mask(r.password), std::to_string(r.deviceCount)});
        break;
    case kSnmp:
        for (const auto& r : m_snmps) {
            // Versions 1 and 2 show their masked community; any other version is described from
            // its v3 settings instead.
            const bool community = r.snmpVersion == 1 || r.snmpVersion == 2;
            rows.push_back({r.alias, CSnmpSetting::GenenateSnmpString(r.snmpVersion),
                            community ? Mask(r.roCommunity) : CSnmpSetting::GenenateSnmpV3String(r.v3),
                            std::to_string(r.deviceCount)});
        }
        break;
    case kServer:
        // The status is not part of the record. It is asked for by address each time the rows are
        // built, so it can change between two calls without a Load.
        for (const auto& r : m_servers)
            rows.push_back({r.alias, r.address, std::to_string(r.port),
                            CQVServiceOther::ConnectedAP(r.address) ? "connected" : "disconnected",
                            std::to_string(r.managedDeviceCount)});
        break;
    case kJumpbox:
        for (const auto& r : m_jumpboxes)
            rows.push_back({r.alias, r.address, ModeText(r.mode), std::to_string(r.deviceCount)});
        break;
    default:
        break;
    }
    return rows;
}

// Fills the values an edit starts from. The reset comes first, so a row that has gone leaves
// defaults and not the remains of an earlier entry. Passwords and communities are not copied out;
// HasSecret tells whether one is stored.
bool AccessSettingsLists::Entry(int kind, int row, AccessEntryValues& out) const {
    out = AccessEntryValues{};
    switch (kind) {
    case kLogin:
        if (const auto* r = At(m_logins, row)) {
            out.alias = r->alias;
            out.userName = r->userName;
            return true;
        }
        return false;
    case kEnable:
        if (const auto* r = At(m_enables, row)) {
            out.alias = r->alias;
            out.userName = r->userName;
            return true;
        }
        return false;
    case kSnmp:
        if (const auto* r = At(m_snmps, row)) {
            out.alias = r->alias;
            out.snmpVersion = r->snmpVersion;
            return true;
        }
        return false;
    case kServer:
        if (const auto* r = At(m_servers, row)) {
            out.alias = r->alias;
            out.address = r->address;
            out.port = std::to_string(r->port);
            out.userName = r->userName;
            return true;
        }
        return false;
    case kJumpbox:
        if (const auto* r = At(m_jumpboxes, row)) {
            out.alias = r->alias;
            out.address = r->address;
            out.mode = r->mode;
            out.userName = r->userName;
            return true;
        }
        return false;
    default:
        return false;
    }
}

// Answers only yes or no, so the secret itself stays in this class. For SNMP just the community
// counts: a version 3 entry without one gives false. A row out of range gives false too.
bool AccessSettingsLists::HasSecret(int kind, int row) const {
    switch (kind) {
    case kLogin:
        return At(m_logins, row) && !At(m_logins, row)->password.empty();
    case kEnable:
        return At(m_enables, row) && !At(m_enables, row)->password.empty();
    case kSnmp:
        return At(m_snmps, row) && !At(m_snmps, row)->roCommunity.empty();
    case kServer:
        return At(m_servers, row) && !At(m_servers, row)->password.empty();
    case kJumpbox:
        return At(m_jumpboxes, row) && !At(m_jumpboxes, row)->password.empty();
    default:
        return false;
    }
}

std::string AccessSettingsLists::ServerAddress(int row) const {
    const auto* r = At(m_servers, row);
    return r ? r->address : std::string();
}

// Stops at the first problem and writes p only then, so the order of the tests decides which
// message appears: alias, matching secrets, then what the kind requires. Whether an alias is
// already taken is not tested here; that is left to the store.
bool AccessSettingsLists::Check(int kind, bool isNew, bool hasStoredSecret, const AccessEntryValues& v,
                                EntryProblem& p) const {
    const char* settings = kTitleLiveSettings;
    const std::string alias = Trim(v.alias);
    // The alias is tested for new entries only, because Store takes it over only for them; an
    // edited record keeps its own.
    if (isNew) {
        if (alias.empty()) {
            p = kind == kEnable ? Problem(kEnterAlias, settings, MB_ICONERROR, EntryField::Alias)
                                : Problem(kAliasEmpty, nullptr, MB_ICONEXCLAMATION, EntryField::Alias);
            return false;
        }
        // Measured after trimming, so blanks around the alias do not count. The edit box in the
        // dialog is limited to the same constant.
        if (static_cast<int>(alias.size()) > kMaxAliasLength) {
            p = Problem(kAliasTooLong, nullptr, MB_ICONEXCLAMATION, EntryField::Alias);
            return false;
        }
        // These are the nine characters that Windows does not allow in file names.
        if (alias.find_first_of("/?\\*:\"<>|") != std::string::npos) {
            p = Problem(kAliasCharacters, settings, MB_ICONERROR, EntryField::Alias);
            return false;
        }
    }
    // Compared as typed, without trimming, since a blank can be part of a password. On an edit two
    // empty boxes match and pass. The final true asks the dialog to empty both boxes, so that both
    // are typed again.
    if (v.secret != v.confirm) {
        p = Problem(kind == kEnable ? kEnableMismatch : kLoginMismatch, settings, MB_ICONERROR,
                    EntryField::Secret, true);
        return false;
    }
    // An edit that leaves the secret empty keeps the stored one.
    const bool secretSet = !v.secret.empty() || (!isNew && hasStoredSecret);
    switch (kind) {
    case kLogin:
        // One of the two is enough: a username without a password passes, and so does a password
        // without a username.
        if (Trim(v.userName).empty() && !secretSet) {
            p = Problem(kLoginEmpty, nullptr, MB_ICONEXCLAMATION, EntryField::UserName);
            return false;
        }
        break;
    case kEnable:
        if (!secretSet) {
            p = Problem(kEnterEnable, settings, MB_ICONERROR, EntryField::Secret);
            return false;
        }
        break;
    case kSnmp:
        // Version 3 passes with the box empty, as it does not work with a community.
        if ((v.snmpVersion == 1 || v.snmpVersion == 2) && !secretSet) {
            p = Problem(kEnterCommunity, settings, MB_ICONERROR, EntryField::Secret);
            return false;
        }
        break;
    case kServer:
    case kJumpbox:
        if (!IpAddress::isValidIpAddress(Trim(v.address))) {
            p = Problem(kEnterAddress, settings, MB_ICONERROR, EntryField::Address);
            return false;
        }
        if (kind == kServer && PortNumber(v.port) == 0) {
            p = Problem(kPortRange, settings, MB_ICONERROR, EntryField::Port);
            return false;
        }
        break;
    default:
        return false;
    }
    return true;
}

// Both adding and editing come through here: a negative row adds, any other row edits that entry.
// Nothing is written until the tests have passed. After a successful write the list is read again,
// so the caller has to fetch Rows anew.
bool AccessSettingsLists::Save(int kind, int row, const AccessEntryValues& values, EntryProblem& problem) {
    // Clears what an earlier attempt left, so that an old field or clearSecrets flag does not act
    // on this one.
    problem = EntryProblem{};
    if (!IsAvailable()) {
        problem = Problem(kNoWorkspace, kTitleLiveSetting, MB_ICONERROR, EntryField::None);
        return false;
    }
    if (QVEnvironment::Instance()->IsOffline()) {
        problem = Problem(kOffline, kProductTitle, 0, EntryField::None);
        return false;
    }
    const bool isNew = row < 0;
    // Store indexes the cached list with this row and has no range test of its own, so an edit
    // must be stopped here.
    if (!isNew && row >= Count(kind)) {
        problem = Problem(kUpdateFailed, kTitleLiveSetting, MB_ICONERROR, EntryField::None);
        return false; // the list changed under the dialog
    }
    if (!Check(kind, isNew, !isNew && HasSecret(kind, row), values, problem))
        return false;
    if (!Store(kind, row, values, problem))
        return false;
    Load(kind);
    return true;
}

// Builds a record from the typed values and hands it to the store. It relies on Save for a valid
// row and checked values. The update calls take two records, the cached one as it was and the
// changed copy, so the cached one must stay untouched until then.
bool AccessSettingsLists::Store(int kind, int row, const AccessEntryValues& v, EntryProblem& p) {
    const bool isNew = row < 0;
    const std::string alias = Trim(v.alias);
    const std::string user = Trim(v.userName);
    // For a new entry this turns -1 into a huge number, so each use as an index has to stay behind
    // a test of isNew.
    const size_t at = static_cast<size_t>(row);
    const char* addFailed = kind == kEnable ? kAddEnableFailed : kAliasExists;
    const char* updateFailed = kind == kEnable ? kUpdateEnableFailed : kUpdateFailed;
    bool ok = false;
    switch (kind) {
    case kLogin: {
        // An edit starts from a copy of the cached record, so what the dialog does not offer, such
        // as the id and the device count, goes back unchanged. The other kinds follow the same
        // pattern.
        KOMP_TelnetInfo rec = isNew ? KOMP_TelnetInfo{} : m_logins[at];
        if (isNew)
            rec.alias = alias;
        rec.userName = user;
        // An empty box leaves the copied password in place, so an edit can replace a stored
        // password but not clear it. Unlike the username, the password is stored untrimmed.
        if (!v.secret.empty())
            rec.password = v.secret;
        if (isNew)
            ok = m_local ? m_store.AddLocalTelnetInfo(rec) : m_store.AddTelnetInfo(rec);
        else
            ok = m_local ? m_store.UpdateLocalTelnetInfo(m_logins[at], rec)
                         : m_store.UpdateTelnetInfo(m_logins[at], rec);
        break;
    }
    case kEnable: {
        KOMP_EnablePasswd rec = isNew ? KOMP_EnablePasswd{} : m_enables[at];
        if (isNew)
            rec.alias = alias;
        rec.userName = user;
        if (!v.secret.empty())
            rec.password = v.secret;
        ok = isNew ? m_store.AddEnablePassword(rec) : m_store.UpdateEnablePassword(m_enables[at], rec);
        break;
    }
    case kSnmp: {
        KOMP_SnmpRoInfo rec = isNew ? KOMP_SnmpRoInfo{} : m_snmps[at];
        if (isNew)
            rec.alias = alias;
        rec.snmpVersion = v.snmpVersion;
        if (!v.secret.empty())
            rec.roCommunity = v.secret;
        // A stored SNMPv3 entry keeps its settings: an edit only renames it.
        if (isNew && v.snmpVersion == 3)
            rec.v3 = v.v3;
        ok = isNew ? m_store.AddSnmpRoInfo(rec) : m_store.UpdateSnmpRoInfo(m_snmps[at], rec);
        break;
    }
    case kServer: {
        KOMP_Appliance rec = isNew ? KOMP_Appliance{} : m_servers[at];
        if (isNew)
            rec.alias = alias;
        rec.address = Trim(v.address);
        // Check has already refused any text that gives 0, so this is 1 to 65535.
        rec.port = PortNumber(v.port);
        rec.userName = user;
        if (!v.secret.empty())
            rec.password = v.secret;
        ok = isNew ? m_store.AddAppliance(rec) : m_store.UpdateAppliance(m_servers[at], rec);
        break;
    }
    case kJumpbox: {
        KOMP_TelnetProxy rec = isNew ? KOMP_TelnetProxy{} : m_jumpboxes[at];
        if (isNew)
            rec.alias = alias;
        rec.address = Trim(v.address);
        // Anything other than Telnet is stored as SSH, so no third value can reach the store.
        rec.mode = v.mode == KOMP_TelnetProxy::Telnet ? KOMP_TelnetProxy::Telnet : KOMP_TelnetProxy::SSH;
        rec.userName = user;
        if (!v.secret.empty())
            rec.password = v.secret;
        if (isNew)
            ok = m_local ? m_store.AddLocalTelnetProxy(rec) : m_store.AddTelnetProxy(rec);
        else
            ok = m_local ? m_store.UpdateLocalTelnetProxy(m_jumpboxes[at], rec)
                         : m_store.UpdateTelnetProxy(m_jumpboxes[at], rec);
        break;
    }
    default:
        break;
    }
    // A failed add sends the user back to the alias; a failed update points at no field. An
    // unknown kind ends here as well, with ok still false.
    if (!ok)
        p = Problem(isNew ? addFailed : updateFailed, kTitleLiveSetting, MB_ICONERROR,
                    isNew ? EntryField::Alias : EntryField::None);
    return ok;
}

// The list is read again whether or not the delete worked, so that it follows the store. Row
// numbers the caller still holds are out of date afterwards.
bool AccessSettingsLists::Remove(int kind, int row) {
    if (row < 0 || row >= Count(kind))
        return false;
    const size_t at = static_cast<size_t>(row);
    bool ok = false;
    switch (kind) {
    case kLogin:
        ok = m_local ? m_store.DeleteLocalTelnetInfo(m_logins[at]) : m_store.DeleteTelnetInfo(m_logins[at]);
        break;
    case kEnable:
        ok = m_store.DeleteEnablePassword(m_enables[at]);
        break;
    case kSnmp:
        ok = m_store.DeleteSnmpRoInfo(m_snmps[at]);
        break;
    case kServer:
        ok = m_store.DeleteAppliance(m_servers[at]);
        break;
    case kJumpbox:
        ok = m_local ? m_store.DeleteLocalTelnetProxy(m_jumpboxes[at])
                     : m_store.DeleteTelnetProxy(m_jumpboxes[at]);
        break;
    default:
        break;
    }
    Load(kind);
    return ok;
}

// The store is given the two ids, not the records. The cached vector is not reordered here; a new
// order shows only through the Load at the end.
bool AccessSettingsLists::Swap(int kind, int rowA, int rowB) {
    if (rowA == rowB || rowA < 0 || rowB < 0 || rowA >= Count(kind) || rowB >= Count(kind))
        return false;
    const auto a = static_cast<size_t>(rowA), b = static_cast<size_t>(rowB);
    bool ok = false;
    switch (kind) {
    case kLogin:
        ok = m_local ? m_store.SwapLocalTelnetInfos(m_logins[a].id, m_logins[b].id)
                     : m_store.SwapTelnetInfos(m_logins[a].id, m_logins[b].id);
        break;
    case kEnable:
        ok = m_store.SwapEnablePasswords(m_enables[a].id, m_enables[b].id);
        break;
    case kSnmp:
        ok = m_store.SwapSnmpRoInfos(m_snmps[a].id, m_snmps[b].id);
        break;
    case kServer:
        ok = m_store.SwapAppliances(m_servers[a].id, m_servers[b].id);
        break;
    case kJumpbox:
        ok = m_local ? m_store.SwapLocalTelnetProxies(m_jumpboxes[a].id, m_jumpboxes[b].id)
                     : m_store.SwapTelnetProxies(m_jumpboxes[a].id, m_jumpboxes[b].id);
        break;
    default:
        break;
    }
    Load(kind);
    return ok;
}

bool AccessSettingsLists::Recount(int kind) {
    if (!IsAvailable())
        return false;
    // The shared and local lists of logins and jumpboxes are counted apart.
    const bool shared = (kind == kLogin || kind == kJumpbox) ? !m_local : false;
    const bool ok = m_store.CalRefCount(kind, shared);
    // Rows takes its counts from the cached records, so they must be read again after the store
    // has worked them out.
    Load(kind);
    return ok;
}

// Reads into lists of its own, so the cached ones stay as they are, and asks for the shared logins
// even when m_local is set.
int AccessSettingsLists::FirstMissingKind() {
    if (!IsAvailable())
        return -1;
    std::vector<KOMP_TelnetInfo> logins;
    std::vector<KOMP_EnablePasswd> enables;
    std::vector<KOMP_SnmpRoInfo> snmps;
    std::vector<KOMP_Appliance> servers;
    m_store.GetTelnetInfos(logins);
    m_store.GetEnablePasswords(enables);
    m_store.GetSnmpRoInfos(snmps);
    m_store.GetAppliances(servers);
    // The first empty list decides: with logins present but neither enable passwords nor SNMP
    // entries, the answer is kEnable.
    if (logins.empty())
        return kLogin;
    if (enables.empty())
        return kEnable;
    if (snmps.empty())
        return kSnmp;
    if (servers.empty())
        return kServer;
    return -1; // jumpboxes are not required
}

// True is the fallback, so the reminder counts as on until SetReminder has written a choice under
// the same section and key.
bool AccessSettingsLists::IsReminderOn() {
    return CGlobalSet::GetConf().GetBoolValue(kReminderSection, kReminderKey, true);
}

bool AccessSettingsLists::SetReminder(bool on) {
    return CGlobalSet::GetConf().SetValue(kReminderSection, kReminderKey, on);
}

} // namespace discovery
