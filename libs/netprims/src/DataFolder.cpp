// File names of a device's tables inside a data folder, and the bounded read
// of one table: a file past the import's per-file limit is refused with a
// word rather than read whole, however it got into the folder.
#include "netprims/DataFolder.h"

#include "corelib/CConf.h"
#include "corelib/CGlobalSet.h"
#include "corelib/CHostName.h"
#include "corelib/QVLastError.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace {
const char* suffix(DeviceTable t) {
    switch (t) {
    case DeviceTable::Config:
        return ".config";
    case DeviceTable::Route:
        return ".route.txt";
    case DeviceTable::Arp:
        return ".arp.txt";
    case DeviceTable::Mac:
        return ".mac.txt";
    case DeviceTable::Cdp:
        return ".cdp.txt";
    case DeviceTable::Stp:
        return ".stp.txt";
    case DeviceTable::Lldp:
        return ".lldp.txt";
    case DeviceTable::Version:
        return ".version.txt";
    case DeviceTable::Interfaces:
        return ".interfaces.txt";
    case DeviceTable::IpBrief:
        return ".ipbrief.txt";
    case DeviceTable::Vlan:
        return ".vlan.txt";
    }
    return ".txt";
}
std::string Megabytes(std::uintmax_t bytes) {
    return bytes % (1u << 20) == 0 ? std::to_string(bytes >> 20) + " MB" : std::to_string(bytes) + " bytes";
}

// At most limit bytes of the file; false when it cannot be read or holds
// more. The size is asked first so that the text is allocated once, and the
// read stops at the limit should the file grow meanwhile.
bool ReadAtMost(const fs::path& path, std::uintmax_t limit, std::string& text, bool& tooLarge) {
    tooLarge = false;
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec)
        return false;
    if (size > limit) {
        tooLarge = true;
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.resize(static_cast<std::size_t>(size));
    in.read(text.data(), static_cast<std::streamsize>(size));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad())
        return false;
    if (in.peek() != std::char_traits<char>::eof()) {
        // Grown since it was measured: read on only up to the limit.
        char buf[65536];
        while (in.read(buf, sizeof buf) || in.gcount() > 0) {
            if (text.size() + static_cast<std::size_t>(in.gcount()) > limit) {
                tooLarge = true;
                return false;
            }
            text.append(buf, static_cast<std::size_t>(in.gcount()));
        }
    }
    return !in.bad();
}

std::function<std::vector<std::string>()>& WorkspaceHosts() {
    static std::function<std::vector<std::string>()> hosts;
    return hosts;
}

// Workspaces written before host names were escaped put "_" in place of each
// reserved character. A file under such an older name belongs to the one
// device of the open workspace whose name folds onto it, and to no one when
// a device bears the older name itself or several fold onto it (which of
// them wrote it cannot be told). Without a workspace to ask, the device
// asking takes it.
class OlderNames {
public:
    OlderNames() {
        if (const auto& hosts = WorkspaceHosts()) {
            const std::vector<std::string> names = hosts();
            m_known = !names.empty(); // no workspace open
            for (const std::string& host : names) {
                m_names.insert(host);
                const std::string older = CHostName::UnderscoredFileComponent(host);
                if (older != host)
                    m_folding[older].push_back(host);
            }
        }
    }
    // The device whose file `older` is, or empty.
    std::string OwnerOf(const std::string& older, const std::string& asking) const {
        if (!m_known)
            return asking;
        if (m_names.count(older))
            return {};
        auto it = m_folding.find(older);
        return it != m_folding.end() && it->second.size() == 1 ? it->second.front() : std::string();
    }
    // The device an older file is listed as, when one owns it.
    std::string OwnerOf(const std::string& older) const {
        return m_known ? OwnerOf(older, std::string()) : std::string();
    }

private:
    bool m_known = false;
    std::set<std::string> m_names;
    std::map<std::string, std::vector<std::string>> m_folding;
};
} // namespace

void QVDataFolder::SetWorkspaceHosts(std::function<std::vector<std::string>()> hosts) {
    WorkspaceHosts() = std::move(hosts);
}

QVDataFolder::QVDataFolder(std::string path, std::string displayName)
    : m_path(std::move(path)), m_name(std::move(displayName)) {}

std::string QVDataFolder::GetDataFolderPath() const {
    return (!m_path.empty() && m_path.back() == '/') ? m_path : m_path + "/";
}

std::string QVDataFolder::GetSimulatedRTFolder() const {
    return GetDataFolderPath() + "SimulatedRT/";
}

std::string QVDataFolder::TableFileName(const std::string& hostName, DeviceTable table) {
    return CHostName::TransformHostName(hostName) + suffix(table);
}

std::string QVDataFolder::FindTableFile(const std::string& hostName, DeviceTable table,
                                        bool mustExist) const {
    if (hostName.empty()) {
        return {};
    }
    const std::string path = GetDataFolderPath() + TableFileName(hostName, table);
    std::error_code ec;
    if (mustExist && !fs::is_regular_file(path, ec)) {
        // A file under the older "_" form of the name (see OlderNames).
        const std::string olderName = CHostName::UnderscoredFileComponent(hostName);
        const std::string older = GetDataFolderPath() + olderName + suffix(table);
        if (older == path || !fs::is_regular_file(older, ec))
            return {};
        return OlderNames().OwnerOf(olderName, hostName) == hostName ? older : std::string();
    }
    return path;
}

std::string QVDataFolder::FindConfigFile(const std::string& hostName, bool mustExist) const {
    return FindTableFile(hostName, DeviceTable::Config, mustExist);
}

namespace {
// The command's file keeps the name it has always been stored under
// ("show interfaces Gi0_1.txt"): the device's folder already tells it apart.
fs::path ShowCommandFolder(const std::string& folder, const std::string& hostName) {
    return fs::path(folder) / (CHostName::TransformHostName(hostName) + ".show");
}
std::string ShowCommandFileName(const std::string& command) {
    return CHostName::UnderscoredFileComponent(command) + ".txt";
}
} // namespace

std::string QVDataFolder::FindShowCommandResult(const std::string& hostName,
                                                const std::string& command) const {
    if (hostName.empty() || command.empty()) {
        return {};
    }
    const std::string path =
        (ShowCommandFolder(GetDataFolderPath(), hostName) / ShowCommandFileName(command)).string();
    std::error_code ec;
    return fs::is_regular_file(path, ec) ? path : std::string();
}

bool QVDataFolder::SetShowCommand_Orgl(const CTableItem& item, const std::string& output) const {
    if (item.hostName.empty() || item.command.empty() || m_path.empty())
        return false;
    const fs::path dir = ShowCommandFolder(GetDataFolderPath(), item.hostName);
    const fs::path file = dir / ShowCommandFileName(item.command);
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec)
        return false;
    const fs::path part = file.string() + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(output.data(), static_cast<std::streamsize>(output.size()));
        if (!out.good()) {
            out.close();
            fs::remove(part, ec);
            return false;
        }
    }
    fs::rename(part, file, ec);
    if (ec) {
        fs::remove(part, ec);
        return false;
    }
    return true;
}

bool QVDataFolder::ReadTable(const std::string& hostName, DeviceTable table, std::string& text) const {
    text.clear();
    const std::string path = FindTableFile(hostName, table, true);
    if (path.empty()) {
        return false;
    }
    const std::uintmax_t limit = MaxTableBytes();
    bool tooLarge = false;
    if (ReadAtMost(path, limit, text, tooLarge))
        return true;
    std::string().swap(text);
    if (tooLarge)
        QVLastError::Instance()->SetQVError("The file " + fs::path(path).filename().string() +
                                            " is too large to read (over " + Megabytes(limit) +
                                            ", setting Import/MaxFileMB).");
    return false;
}

std::uintmax_t QVDataFolder::MaxTableBytes() {
    const int mb = CGlobalSet::GetConf().GetIntValue("Import", "MaxFileMB", 0);
    return mb >= 1 && mb <= (1 << 20) ? static_cast<std::uintmax_t>(mb) << 20 : kDefaultMaxTableBytes;
}

std::vector<std::string> QVDataFolder::ListDevices() const {
    // A file under an older name is listed as the device that owns it (so
    // that a compare asks the other folder for that device), and not at all
    // when that device has a file of the new form too.
    const OlderNames older;
    std::set<std::string> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(m_path, ec)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || name.size() <= 7 || !name.ends_with(".config"))
            continue;
        const std::string host = CHostName::HostNameOfFile(name.substr(0, name.size() - 7));
        const std::string owner = older.OwnerOf(host);
        if (owner.empty())
            out.insert(host);
        else if (!fs::is_regular_file(GetDataFolderPath() + TableFileName(owner, DeviceTable::Config), ec))
            out.insert(owner);
    }
    return {out.begin(), out.end()};
}

bool QVDataFolder::CheckIsValidName(const std::string& name, std::string& message) {
    if (name.empty()) {
        message = "Please enter a name for the data folder.";
        return false;
    }
    if (name.size() > 128) {
        message = "The data folder name is too long.";
        return false;
    }
    if (name == "." || name == ".." || CHostName::TransformHostName(name) != name) {
        message = "The data folder name cannot contain \\ / : * ? \" < > | or \"..\".";
        return false;
    }
    message.clear();
    return true;
}
