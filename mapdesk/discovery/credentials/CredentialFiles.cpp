// The credential files of a folder: the export writes this mode's lists
// with the store's file writer, the import reads them back and adds them.
#include "discovery/CredentialFiles.h"

#include <filesystem>
#include <fstream>

namespace discovery {

std::vector<std::string> CredentialFiles::FileNames() const {
    if (m_local)
        return {kLocalJumpbox, kLocalTelnetInfo};
    return {kJumpbox, kAppliance, kTelnetInfo, kEnablePassword, kSnmpRo};
}

std::string CredentialFiles::PathIn(const std::string& folder, const char* name) {
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

bool CredentialFiles::AnyExists(const std::string& folder) const {
    for (const std::string& name : FileNames())
        if (std::ifstream(PathIn(folder, name.c_str())).is_open())
            return true;
    return false;
}

bool CredentialFiles::Export(const std::string& folder) {
    bool ok = true;
    if (m_local) {
        std::vector<KOMP_TelnetProxy> jumpboxes;
        std::vector<KOMP_TelnetInfo> logins;
        m_store.GetLocalTelnetProxies(jumpboxes);
        ok &= m_store.SaveFile(PathIn(folder, kLocalJumpbox), jumpboxes);
        m_store.GetLocalTelnetInfos(logins);
        ok &= m_store.SaveFile(PathIn(folder, kLocalTelnetInfo), logins);
        return ok;
    }
    std::vector<KOMP_TelnetProxy> jumpboxes;
    std::vector<KOMP_Appliance> servers;
    std::vector<KOMP_TelnetInfo> logins;
    std::vector<KOMP_EnablePasswd> enables;
    std::vector<KOMP_SnmpRoInfo> snmps;
    // The jumpboxes that came from the server stay with the server.
    m_store.GetTelnetProxies(jumpboxes, false);
    ok &= m_store.SaveFile(PathIn(folder, kJumpbox), jumpboxes);
    m_store.GetAppliances(servers);
    ok &= m_store.SaveFile(PathIn(folder, kAppliance), servers);
    m_store.GetTelnetInfos(logins);
    ok &= m_store.SaveFile(PathIn(folder, kTelnetInfo), logins);
    m_store.GetEnablePasswords(enables);
    ok &= m_store.SaveFile(PathIn(folder, kEnablePassword), enables);
    m_store.GetSnmpRoInfos(snmps);
    ok &= m_store.SaveFile(PathIn(folder, kSnmpRo), snmps);
    return ok;
}

namespace {

// A new entry of the store: a new identifier, no devices using it yet.
template <typename T> void Fresh(T& rec) {
    rec.id = 0;
    rec.deviceCount = 0;
}
template <> void Fresh(KOMP_Appliance& rec) {
    rec.id = 0;
    rec.managedDeviceCount = 0;
}

template <typename T, typename Add> void AddEach(std::vector<T>& list, Add add) {
    for (T& rec : list) {
        Fresh(rec);
        add(rec);
    }
}

} // namespace

std::string CredentialFiles::Check(const std::string& folder) const {
    const std::vector<std::pair<const char*, int>> files =
        m_local ? std::vector<std::pair<const char*, int>>{{kLocalJumpbox, KOMPlus::kProxy},
                                                           {kLocalTelnetInfo, KOMPlus::kTelnet}}
                : std::vector<std::pair<const char*, int>>{{kJumpbox, KOMPlus::kProxy},
                                                           {kTelnetInfo, KOMPlus::kTelnet},
                                                           {kAppliance, KOMPlus::kAppliance},
                                                           {kEnablePassword, KOMPlus::kEnable},
                                                           {kSnmpRo, KOMPlus::kSnmp}};
    for (const auto& [name, kind] : files) {
        const std::string path = PathIn(folder, name);
        std::error_code ec;
        if (!std::filesystem::exists(path, ec))
            continue; // nothing of this kind to import
        std::string problem;
        if (!m_store.CheckFile(path, kind, problem, '*'))
            return problem;
    }
    return {};
}

std::string CredentialFiles::Import(const std::string& folder, bool sharedWorkspace) {
    // A file of another user or a damaged one would bring entries without
    // their secrets: nothing is taken unless every file reads whole.
    if (std::string problem = Check(folder); !problem.empty())
        return problem;
    std::vector<KOMP_TelnetProxy> jumpboxes;
    std::vector<KOMP_TelnetInfo> logins;
    std::vector<KOMP_Appliance> servers;
    std::vector<KOMP_EnablePasswd> enables;
    std::vector<KOMP_SnmpRoInfo> snmps;
    if (m_local) {
        m_store.LoadFile(PathIn(folder, kLocalJumpbox), jumpboxes, '*');
        m_store.LoadFile(PathIn(folder, kLocalTelnetInfo), logins, '*');
    } else {
        m_store.LoadFile(PathIn(folder, kJumpbox), jumpboxes, '*');
        // A jumpbox read from a file is ours, not the server's.
        for (KOMP_TelnetProxy& j : jumpboxes)
            j.serverId = 0;
        m_store.LoadFile(PathIn(folder, kTelnetInfo), logins, '*');
        m_store.LoadFile(PathIn(folder, kAppliance), servers, '*');
        m_store.LoadFile(PathIn(folder, kEnablePassword), enables, '*');
        m_store.LoadFile(PathIn(folder, kSnmpRo), snmps, '*');
    }
    // One write: the entries are stored together or not at all.
    const bool stored = m_store.SaveTogether([&] {
        if (sharedWorkspace) {
            m_store.ImportSharedSettings(jumpboxes, servers, logins, enables, snmps, m_local);
            return true;
        }
        // Local entries go back into the local lists they came from.
        AddEach(jumpboxes, [&](KOMP_TelnetProxy& r) {
            return m_local ? m_store.AddLocalTelnetProxy(r) : m_store.AddTelnetProxy(r);
        });
        AddEach(servers, [&](KOMP_Appliance& r) { return m_store.AddAppliance(r); });
        AddEach(logins, [&](KOMP_TelnetInfo& r) {
            return m_local ? m_store.AddLocalTelnetInfo(r) : m_store.AddTelnetInfo(r);
        });
        AddEach(enables, [&](KOMP_EnablePasswd& r) { return m_store.AddEnablePassword(r); });
        AddEach(snmps, [&](KOMP_SnmpRoInfo& r) { return m_store.AddSnmpRoInfo(r); });
        return true;
    });
    return stored ? std::string() : std::string("The workspace could not store the entries.");
}

} // namespace discovery
