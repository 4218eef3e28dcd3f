// The log-in dialog's memory in canvas.ini. Recent servers are written in the
// order they were last used, and every candidate section beyond them is
// removed so that a dropped server does not come back.
#include "session/LoginSettings.h"

#include "corelib/CGlobalSet.h"
#include "session/AutoLoginVault.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace session {
namespace {

// Holds what the log-in dialog shows and carries it between the settings and the form. Load fills
// the fields and the server list, SwitchEntry swaps the fields when another entry is picked, and
// WriteAfterLogin stores the result. m_servers keeps the order and m_records the details, both by
// the entry text that FormatEntry builds, so a change of that format orphans stored entries. The
// password is kept apart, in a vault record tied to an entry and a user; RestoreAutoLoginPassword
// has to run after Load, which clears the password.
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

std::string Section(int n) {
    return LoginSettings::kCandidateSection + std::to_string(n);
}

} // namespace

// The text is both label and key: host alpha on port 443 gives "*alpha : 443" with HTTPS and
// "alpha : 443" without, two separate entries.
std::string LoginSettings::FormatEntry(const std::string& host, int port, bool https) {
    return (https ? "*" : "") + host + " : " + std::to_string(port);
}

LoginSettings::Parsed LoginSettings::ParseEntry(const std::string& entry) {
    Parsed p;
    std::string text = entry;
    if (!text.empty() && text[0] == '*') {
        p.https = true;
        text.erase(0, 1);
    }
    // The last colon is the separator, so a host that contains colons itself stays whole.
    const auto colon = text.rfind(':');
    if (colon == std::string::npos) {
        p.host = Trim(text);
        return p;
    }
    p.host = Trim(text.substr(0, colon));
    // Text that does not start with a number gives port 0.
    p.port = std::atoi(Trim(text.substr(colon + 1)).c_str());
    return p;
}

bool LoginSettings::IsFixedEntry(const std::string& entry) {
    return entry == kLocalEntry || entry == kChangeServer;
}

// Trims the caller's name in place, even when it is then refused; an empty result means the name
// is accepted. The length is counted in bytes, not in characters.
std::string LoginSettings::CheckUserName(std::string& name) {
    name = Trim(name);
    if (name.empty())
        return "The user name can not be empty.";
    if (name.size() > static_cast<std::size_t>(kMaxUserName))
        return "The user name is no more than 64 charaters.";
    return {};
}

void LoginSettings::Load(int mode) {
    CConf& conf = CGlobalSet::GetConf();
    user = CGlobalSet::GetLastUserName();
    if (user.empty())
        user = kInitialAccount;
    server = CGlobalSet::GetSvrIP();
    port = CGlobalSet::GetServPort();
    https = CGlobalSet::GetIsHttps();
    timeout = CGlobalSet::GetTimeout();
    firstUse = CGlobalSet::IsFirstUse();
    if (server.empty()) {
        // Nothing stored: the first entry is on HTTPS, not plain HTTP.
        server = "127.0.0.1";
        https = true;
        port = 0;
    }
    if (port == 0)
        port = https ? 443 : 80; // the settings' 0 stands for the scheme's port

    m_servers.clear();
    m_records.clear();
    // The stored server goes in first, with its flags from the global section, where
    // WriteAfterLogin put them. The local entry gets no place in the list; Entries() appends it.
    if (server != kLocalEntry) {
        const std::string current = FormatEntry(server, port, https);
        RecentServer rec;
        rec.user = user;
        rec.https = https;
        rec.simulation = conf.GetBoolValue("global", "Simulation", false);
        rec.discovery = conf.GetBoolValue("global", "Discovery", false);
        rec.autoApply = conf.GetBoolValue("global", "AutoApply", false);
        rec.timeout = timeout;
        m_servers.push_back(current);
        m_records[current] = rec;
    }
    for (int n = 1; n <= kMaxServers; ++n) {
        const std::string s = Section(n);
        const std::string entry = conf.GetStringValue(s, "IpAndPort", "");
        // The current server may have a candidate section too; the lookup keeps it from appearing
        // twice and lets the values read above win.
        if (entry.empty() || IsFixedEntry(entry) || m_records.count(entry))
            continue;
        RecentServer rec;
        rec.user = conf.GetStringValue(s, "UserName", kInitialAccount);
        rec.https = conf.GetBoolValue(s, "Https", false);
        rec.simulation = conf.GetBoolValue(s, "Simulation", false);
        rec.discovery = conf.GetBoolValue(s, "Discovery", false);
        rec.autoApply = conf.GetBoolValue(s, "AutoApply", false);
        rec.timeout = conf.GetIntValue(s, "Timeout", 30);
        m_servers.push_back(entry);
        m_records[entry] = rec;
    }
    // The current server plus kMaxServers other candidates makes one too many, so the last one
    // goes, from both containers.
    if (m_servers.size() > static_cast<std::size_t>(kMaxServers)) {
        for (std::size_t i = kMaxServers; i < m_servers.size(); ++i)
            m_records.erase(m_servers[i]);
        m_servers.resize(kMaxServers);
    }
    autoLogin = conf.GetIntValue("MapDesk", "Autologin", 1) != 0;
    // In this mode the current user, if there is one, takes the place of the last one.
    if (mode == 1) {
        user = CGlobalSet::GetCurUser().empty() ? user : CGlobalSet::GetCurUser();
        timeout = CGlobalSet::GetTimeout();
    }
    password.clear();
    // Reached only when the stored server is the local entry and no candidate was usable.
    if (m_servers.empty()) {
        server = kLocalEntry;
        port = 80;
        CGlobalSet::SetSvrIP(server);
        CGlobalSet::SetServPort(80);
    }
}

std::vector<std::string> LoginSettings::Entries() const {
    std::vector<std::string> out = m_servers;
    out.push_back(kLocalEntry);
    out.push_back(kChangeServer);
    return out;
}

// The pointer leads into m_records and is dead once the entry is removed or Load runs again; null
// means the entry has no record.
const RecentServer* LoginSettings::Record(const std::string& entry) const {
    const auto it = m_records.find(entry);
    return it == m_records.end() ? nullptr : &it->second;
}

std::string LoginSettings::CurrentEntry() const {
    if (server == kLocalEntry || server.empty())
        return kLocalEntry;
    return FormatEntry(server, port, https);
}

void LoginSettings::PushGlobals() const {
    CGlobalSet::SetSvrIP(server);
    CGlobalSet::SetServPort(port);
    CGlobalSet::SetIsHttps(https);
    CGlobalSet::SetTimeout(timeout);
}

void LoginSettings::RestoreGlobals() const {
    CGlobalSet::SetSvrIP(server);
    CGlobalSet::SetServPort(port);
    CGlobalSet::SetTimeout(timeout);
}

void LoginSettings::SwitchEntry(const std::string& oldEntry, const std::string& newEntry) {
    if (oldEntry != newEntry) {
        // The form's values for the old entry go into its record, so switching back restores them.
        // Simulation, discovery and auto-apply are not touched.
        if (!IsFixedEntry(oldEntry) && !oldEntry.empty()) {
            RecentServer& rec = m_records[oldEntry];
            rec.user = user;
            rec.https = https;
            rec.timeout = timeout;
        }
        // Picking the change-server entry leaves the fields as they are; only the password is
        // cleared below.
        if (newEntry != kChangeServer) {
            const RecentServer* rec = Record(newEntry);
            if (rec && !IsFixedEntry(newEntry)) {
                const Parsed p = ParseEntry(newEntry);
                server = p.host;
                port = p.port;
                https = p.https;
                user = rec->user;
                timeout = rec->timeout;
            } else {
                server = kLocalEntry;
                port = 80;
                user = kInitialAccount;
                https = false;
                timeout = 60;
            }
        }
        password.clear();
    }
    // Runs even when the entry did not change, so edited fields reach the globals too.
    PushGlobals();
}

void LoginSettings::RemoveServer(const std::string& entry) {
    m_servers.erase(std::remove(m_servers.begin(), m_servers.end(), entry), m_servers.end());
    m_records.erase(entry);
}

std::string LoginSettings::AddServerFromSettings() {
    server = CGlobalSet::GetSvrIP();
    port = CGlobalSet::GetServPort();
    https = CGlobalSet::GetIsHttps();
    timeout = CGlobalSet::GetTimeout();
    // Walks a copy, because RemoveServer erases from m_servers while the loop runs.
    for (const std::string& e : std::vector<std::string>(m_servers))
        if (e.find("0.0.0.0") != std::string::npos)
            RemoveServer(e);
    std::string entry;
    // With no server in the settings the first known entry is chosen; it is already in the list,
    // so nothing is added.
    if (server.empty() && !m_servers.empty())
        entry = m_servers.front();
    else
        entry = FormatEntry(server, port, https);
    if (std::find(m_servers.begin(), m_servers.end(), entry) == m_servers.end()) {
        m_servers.insert(m_servers.begin(), entry);
        RecentServer rec;
        rec.user = user;
        rec.https = https;
        rec.timeout = 60;
        m_records[entry] = rec;
        while (m_servers.size() > static_cast<std::size_t>(kMaxServers))
            RemoveServer(m_servers.back());
    }
    const Parsed p = ParseEntry(entry);
    server = p.host;
    port = p.port;
    https = p.https;
    return entry;
}

bool LoginSettings::WriteAfterLogin(const std::string& entry) {
    CConf& conf = CGlobalSet::GetConf();
    // The writes below go on after a failure: one failed write makes the result false but does not
    // stop the rest.
    bool ok = CGlobalSet::SetCurUser(user);
    ok &= CGlobalSet::SetIsHttps(https);
    ok &= CGlobalSet::SetTimeout(timeout);

    // The server just used moves to the top: the list is kept in order of use.
    if (!IsFixedEntry(entry) && m_records.count(entry)) {
        m_servers.erase(std::remove(m_servers.begin(), m_servers.end(), entry), m_servers.end());
        m_servers.insert(m_servers.begin(), entry);
        // The record must be up to date before the global section is filled from it further down.
        m_records[entry].user = user;
        m_records[entry].https = https;
        m_records[entry].timeout = timeout;
    }
    ok &= conf.SetValue("Appliance", "IPAddr", server);
    ok &= conf.SetValue("Appliance", "Port", port);
    ok &= conf.SetValue("Appliance", "Https", https ? 1 : 0);
    ok &= conf.SetValue("Appliance", "Timeout", timeout);
    ok &= conf.SetValue("global", "LastUserName", user);
    ok &= CGlobalSet::SetLastUserName(user);
    ok &= conf.SetValue("MapDesk", "Autologin", autoLogin ? 1 : 0);
    // What an automatic log-in needs next time: which server, which user, and
    // the password, kept in the keyring (or sealed where there is none).
    if (autoLogin)
        ok &= AutoLoginVault::Store(entry + "\n" + user + "\n" + password);
    else
        AutoLoginVault::Clear();
    // Load reads the current server's three flags from the global section, so the record's values
    // are copied there.
    if (const RecentServer* rec = Record(entry)) {
        ok &= conf.SetValue("global", "Https", rec->https);
        ok &= conf.SetValue("global", "Simulation", rec->simulation);
        ok &= conf.SetValue("global", "Discovery", rec->discovery);
        ok &= conf.SetValue("global", "AutoApply", rec->autoApply);
        ok &= conf.SetValue("global", "Timeout", rec->timeout);
    }

    int n = 0;
    for (const std::string& e : m_servers) {
        if (e.find("0.0.0.0") != std::string::npos || IsFixedEntry(e) || n == kMaxServers)
            continue;
        const RecentServer& rec = m_records[e];
        // Skipped entries use up no number, so the sections run from 1 without gaps, which the
        // removal below relies on.
        const std::string s = Section(++n);
        ok &= conf.SetValue(s, "IpAndPort", e);
        ok &= conf.SetValue(s, "UserName", rec.user);
        ok &= conf.SetValue(s, "Https", rec.https);
        ok &= conf.SetValue(s, "Simulation", rec.simulation);
        ok &= conf.SetValue(s, "Discovery", rec.discovery);
        ok &= conf.SetValue(s, "AutoApply", rec.autoApply);
        ok &= conf.SetValue(s, "Timeout", rec.timeout);
    }
    // Load tries every number up to kMaxServers. With three entries written, sections 4 and up are
    // removed; those without the key are passed over and cannot spoil the result.
    for (int k = n + 1; k <= kMaxServers; ++k)
        if (conf.HasKey(Section(k), "IpAndPort"))
            ok &= conf.RemoveSection(Section(k));
    ok &= CGlobalSet::Save();
    return ok;
}

namespace {

struct AutoLoginRecord {
    std::string entry, user, password;
};

bool ReadAutoLoginRecord(AutoLoginRecord& out) {
    std::string plain;
    if (!AutoLoginVault::Load(plain))
        return false;
    // Only the first two line breaks separate, so the password may contain more of them. For
    // "alpha : 80", "bob" and "pw" they sit at 10 and 14: the user is 3 characters from 11 and the
    // password starts at 15.
    const auto first = plain.find('\n');
    const auto second = first == std::string::npos ? first : plain.find('\n', first + 1);
    if (second == std::string::npos)
        return false;
    out = {plain.substr(0, first), plain.substr(first + 1, second - first - 1), plain.substr(second + 1)};
    return true;
}

} // namespace

bool LoginSettings::RestoreAutoLoginPassword() {
    if (!autoLogin)
        return false;
    AutoLoginRecord rec;
    // Entry and user must both match, or the password would be filled in for another server or
    // account.
    if (!ReadAutoLoginRecord(rec) || rec.entry != CurrentEntry() || rec.user != user)
        return false;
    password = rec.password;
    return true;
}

bool LoginSettings::ChangeAutoLoginPassword(const std::string& account, const std::string& newPassword) {
    AutoLoginRecord rec;
    // Only the user is compared here; the stored entry is kept as it was.
    if (!ReadAutoLoginRecord(rec) || rec.user != account)
        return false;
    return AutoLoginVault::Store(rec.entry + "\n" + rec.user + "\n" + newPassword);
}

} // namespace session
