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

std::function<bool(const std::string&)>& HostIsKnown() {
    static std::function<bool(const std::string&)> known;
    return known;
}
} // namespace

void QVDataFolder::SetHostIsKnown(std::function<bool(const std::string&)> known) {
    HostIsKnown() = std::move(known);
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
        // Workspaces written before host names were escaped put "_" in place
        // of each reserved character: such a file is still the device's own,
        // unless a device of the workspace is named so ("core_1" for "core/1").
        const std::string olderName = CHostName::UnderscoredFileComponent(hostName);
        const std::string older = GetDataFolderPath() + olderName + suffix(table);
        if (older == path || !fs::is_regular_file(older, ec))
            return {};
        const auto& known = HostIsKnown();
        return known && known(olderName) ? std::string() : older;
    }
    return path;
}

std::string QVDataFolder::FindConfigFile(const std::string& hostName, bool mustExist) const {
    return FindTableFile(hostName, DeviceTable::Config, mustExist);
}

std::string QVDataFolder::FindShowCommandResult(const std::string& hostName,
                                                const std::string& command) const {
    if (hostName.empty() || command.empty()) {
        return {};
    }
    // The command's file keeps the name it has always been stored under
    // ("show interfaces Gi0_1.txt"): the device's folder already tells it apart.
    const std::string path = GetDataFolderPath() + CHostName::TransformHostName(hostName) + ".show/" +
                             CHostName::UnderscoredFileComponent(command) + ".txt";
    std::error_code ec;
    return fs::is_regular_file(path, ec) ? path : std::string();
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
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(m_path, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.size() > 7 && name.ends_with(".config")) {
            out.push_back(CHostName::HostNameOfFile(name.substr(0, name.size() - 7)));
        }
    }
    std::sort(out.begin(), out.end());
    return out;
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
