// The remaining material of a network document: configuration comparisons
// between two data folders, the stored show-command results of the chosen
// devices and their archive, archives of whole folder trees, a route
// propagation drawn on an opened map as a picture, the path of a device's
// configuration file, an icon, the notice before a long export, and the
// deletion of objects the generator got from the action.
//
// Archives are written without changing the working directory: each entry
// is read by its full path and stored under its name relative to the
// folder. Text entries carry their secrets masked.
#include "netdoc/CNetworkDocAction.h"

#include "netdoc/ConfigSecretMask.h"
#include "netdoc/NetDocTexts.h"

#include "canvas/CNetMap.h"
#include "corelib/QVFileSystem.h"
#include "corelib/QVLastError.h"
#include "corelib/StrFormat.h"
#include "dataport/QVDataFolderManager.h"
#include "maps/CTempTopoView.h"
#include "mfc/CWinApp.h"
#include "netprims/DataFolder.h"
#include "notepanel/LineDiff.h"
#include "notepanel/StoredShowResults.h"
#include "win32/MessageBox.h"

#include <zip.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <system_error>

using namespace docpanel;
using namespace netdoc;
namespace fs = std::filesystem;

namespace {

constexpr const char* kNoticeTitle = "Network Documentation";
constexpr const char* kNoticeText =
    "The time required to export your map(s) depends on the size of devices and interfaces (or switchports). "
    "It may take very long depending how big is your map. do you want to continue?";
// Stands for "no command chosen": no stored result bears this name.
constexpr const char* kNoCommand = "xxx";

bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// One file of an archive: where it is read and the name it is stored under.
struct ZipEntry {
    std::string name;
    std::string path;
};

// Writes the archive (replacing the file); text files go in with their
// secrets masked, other files as they are. An archive without entries is
// the empty archive. False when any entry or the archive cannot be written.
bool WriteZip(const std::string& archive, const std::vector<ZipEntry>& entries) {
    if (entries.empty()) {
        // End of central directory and nothing else.
        static const char kEmpty[22] = {'P', 'K', 5, 6};
        std::ofstream out(archive, std::ios::binary | std::ios::trunc);
        out.write(kEmpty, sizeof kEmpty);
        return static_cast<bool>(out);
    }
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        return false;
    for (const ZipEntry& entry : entries) {
        std::string data;
        if (!ReadFile(entry.path, data)) {
            zip_discard(zip);
            return false;
        }
        if (data.find('\0') == std::string::npos)
            data = ConfigSecretMask::Apply(data);
        void* copy = std::malloc(data.size() ? data.size() : 1);
        if (!copy) {
            zip_discard(zip);
            return false;
        }
        std::memcpy(copy, data.data(), data.size());
        zip_source_t* source = zip_source_buffer(zip, copy, data.size(), 1);
        if (!source) {
            std::free(copy);
            zip_discard(zip);
            return false;
        }
        if (zip_file_add(zip, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(source);
            zip_discard(zip);
            return false;
        }
    }
    if (zip_close(zip) != 0) {
        zip_discard(zip);
        return false;
    }
    return true;
}

// Two configuration files count as the same when their lines are, apart
// from line ends, trailing blanks and the lines that only tell when the
// configuration was written or shown.
bool SameConfiguration(const std::string& first, const std::string& second) {
    auto lines = [](const std::string& path) {
        std::string text;
        ReadFile(path, text);
        std::vector<std::string> kept;
        for (std::string line : notepanel::LineDiff::SplitLines(text)) {
            while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
                line.pop_back();
            static const char* const kVolatile[] = {"! Last configuration change",
                                                    "! NVRAM config last updated", "Building configuration",
                                                    "Current configuration :"};
            bool skip = false;
            for (const char* prefix : kVolatile)
                skip = skip || line.rfind(prefix, 0) == 0;
            if (!skip)
                kept.push_back(line);
        }
        return kept;
    };
    return lines(first) == lines(second);
}

// The stored results of the chosen devices in the run's data folder.
enum class ShowResults { Failed, NoDevices, Found };
ShowResults FindShowResults(UseBlockParam* params, const std::vector<std::string>& devices, bool allCommands,
                            std::string& folder, std::vector<notepanel::StoredOutput>& results) {
    if (!params)
        return ShowResults::Failed;
    if (devices.empty())
        return ShowResults::NoDevices;
    BlockParam_StrList* commandItem = params->FindStrList(kParamShowCommands);
    if (!commandItem)
        return ShowResults::Failed;
    std::vector<std::string> commands;
    if (!allCommands) {
        commands = commandItem->GetValue();
        if (commands.empty())
            commands.push_back(kNoCommand);
    }
    BlockParam_Input* folderItem = params->FindInput(kParamDataFolder);
    if (!folderItem || folderItem->GetValue().empty())
        return ShowResults::Failed;
    QVDataFolder* data = QVDataFolderManager::Instance()->GetDataFolderByPath(folderItem->GetValue());
    if (!data)
        return ShowResults::Failed;
    folder = data->GetPath();
    for (const std::string& device : devices) {
        if (allCommands) {
            for (const notepanel::StoredOutput& output :
                 notepanel::StoredShowResults::OfDevice(folder, device))
                results.push_back(output);
            continue;
        }
        for (const std::string& command : commands) {
            notepanel::StoredOutput output = notepanel::StoredShowResults::OfCommand(folder, device, command);
            if (output.path.empty())
                continue;
            output.title = command;
            results.push_back(output);
        }
    }
    return ShowResults::Found;
}

// The entry name of a file of the folder: its path below the folder.
std::string EntryNameIn(const std::string& folder, const std::string& path) {
    std::error_code ec;
    const fs::path relative = fs::relative(path, folder, ec);
    if (ec || relative.empty() || *relative.begin() == "..")
        return fs::path(path).filename().generic_string();
    return relative.generic_string();
}

} // namespace

bool CNetworkDocAction::NoOpSlot18(int, int) {
    return true;
}

bool CNetworkDocAction::NoOpSlot19(int, int) {
    return true;
}

bool CNetworkDocAction::NoOpSlot23(int, int) {
    return true;
}

int CNetworkDocAction::CompareDeviceConfigs(const std::string& firstFolder, const std::string& secondFolder,
                                            std::vector<CompareRow>& rows,
                                            std::vector<std::string>& changed) {
    if (!GetCurrBaselineFileSystem()) {
        SetQVErrorFalse(kBaselineNeeded);
        return 0;
    }
    std::vector<std::string> devices;
    GetSelectedDeviceNames(devices);
    QVDataFolderManager* manager = QVDataFolderManager::Instance();
    QVDataFolder* first = manager->GetDataFolderByPath(firstFolder);
    QVDataFolder* second = manager->GetDataFolderByPath(secondFolder);
    if (!first || !second)
        return 0;
    int compared = 0;
    for (const std::string& device : devices) {
        const std::string a = first->FindConfigFile(device, true);
        const std::string b = second->FindConfigFile(device, true);
        if (a.empty() || b.empty())
            continue;
        if (SameConfiguration(a, b)) {
            rows.push_back({device, "No"});
        } else {
            rows.push_back({device, "Yes"});
            changed.push_back(device);
        }
        ++compared;
    }
    return compared;
}

bool CNetworkDocAction::GetNetworkDocBitmapId(int& index) {
    const auto it = m_iconTable.find(kIconNetworkDoc);
    if (it == m_iconTable.end())
        return false;
    index = it->second;
    return true;
}

std::optional<bool> CNetworkDocAction::SelectedShowResults(bool allCommands, std::string& folder,
                                                           std::vector<notepanel::StoredOutput>& results) {
    std::vector<std::string> devices;
    GetSelectedDeviceNames(devices);
    switch (FindShowResults(m_pBlockParams, devices, allCommands, folder, results)) {
    case ShowResults::Failed:
        return false;
    case ShowResults::NoDevices:
        return true;
    case ShowResults::Found:
        break;
    }
    return std::nullopt;
}

bool CNetworkDocAction::GetShowCommandResults(ShowCommandMap& out, bool allCommands, int) {
    std::string folder;
    std::vector<notepanel::StoredOutput> results;
    if (const std::optional<bool> done = SelectedShowResults(allCommands, folder, results))
        return *done;
    for (const notepanel::StoredOutput& result : results)
        out[result.device].insert(result.title);
    return true;
}

bool CNetworkDocAction::ZipShowCommandResults(std::string& path, bool allCommands, int) {
    std::string folder;
    std::vector<notepanel::StoredOutput> results;
    if (const std::optional<bool> done = SelectedShowResults(allCommands, folder, results))
        return *done;
    if (results.empty())
        return true;
    std::string archive;
    if (!TakeTempFile(kTempPrefix, kZipExt, archive))
        return false;
    std::vector<ZipEntry> entries;
    std::set<std::string> names;
    for (const notepanel::StoredOutput& result : results) {
        const std::string name = EntryNameIn(folder, result.path);
        if (names.insert(name).second)
            entries.push_back({name, result.path});
    }
    if (!WriteZip(archive, entries))
        return SetQVErrorFalse(kZipFailed);
    ::chmod(archive.c_str(), 0600);
    path = archive;
    return true;
}

std::string CNetworkDocAction::GetDeviceConfigFilePath(const std::string& folder, const std::string& device) {
    if (!GetCurrBaselineFileSystem()) {
        SetQVErrorFalse(kBaselineNeeded);
        return {};
    }
    QVDataFolder* data = QVDataFolderManager::Instance()->GetDataFolderByPath(folder);
    return data ? data->FindConfigFile(device, false) : std::string();
}

bool CNetworkDocAction::ExportRoutePropagationPng(int n, const std::string& destination,
                                                  const std::string& first, const std::string& second,
                                                  std::string& path) {
    path.clear();
    if (!GetCurrBaselineFileSystem())
        return SetQVErrorFalse(kBaselineNeeded);
    std::string picture;
    if (!TakeTempFile(kTempPrefix, kPngExt, picture))
        return false;
    if (!CheckMapIndex(n))
        return false;
    auto* view = dynamic_cast<CTopologyView*>(MapView(n));
    if (!view || !view->GetNetMap() || view->GetNetMap()->GetNetMapType() == kMapTypeL2)
        return false;
    // A picture without the propagation would pass for one: no drawing, no
    // picture, and the analysis's reason as the last error.
    QVLastError::Instance()->Clear();
    if (!CTempTopoView::ShowRoutePropagation(view, first, second, destination)) {
        CTempTopoView::ClearPropagationDrawings(view);
        if (QVLastError::Instance()->GetLastErrorText().empty())
            QVLastError::Instance()->SetQVError(StrFormat(kPropagationNotDrawn, destination), -1);
        return false;
    }
    if (!view->Exportpng(picture))
        return SetQVErrorFalse(kPngExportFailed);
    CTempTopoView::ClearPropagationDrawings(view);
    path = picture;
    return true;
}

namespace {

// Every file below the folder, stored under its path below it.
bool PackFolder(const std::string& folder, const std::string& archive) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return false;
    std::vector<ZipEntry> entries;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && !it->is_symlink(ec))
            entries.push_back({EntryNameIn(folder, it->path().string()), it->path().string()});
    }
    if (ec)
        return false;
    return WriteZip(archive, entries);
}

} // namespace

bool CNetworkDocAction::ZipFolder(const std::string& firstFolder, const std::string& secondFolder,
                                  std::string& firstPath, std::string& secondPath) {
    if (!GetCurrBaselineFileSystem())
        return SetQVErrorFalse(kBaselineNeeded);
    auto pack = [this](const std::string& folder, std::string& out) {
        std::string archive;
        if (!TakeTempFile(kTempPrefix, kZipExt, archive))
            return false;
        if (!PackFolder(folder, archive))
            return false;
        ::chmod(archive.c_str(), 0600);
        out = archive;
        return true;
    };
    return pack(firstFolder, firstPath) && pack(secondFolder, secondPath);
}

// Each object goes once: one listed twice is deleted the first time, and a
// path object of an opened map (which the generator gets through
// GetMapObjectList too) leaves the map's list as it goes, so that Reset
// does not delete it again. The list is read from a copy: it may be one of
// the maps' own lists.
void CNetworkDocAction::DeleteObjects(const ObjectList& objects) {
    const ObjectList list = objects;
    std::set<const DocObject*> deleted;
    for (DocObject* object : list) {
        if (!object)
            break;
        if (!deleted.insert(object).second)
            continue;
        for (ObjectList& owned : m_mapPathObjects)
            owned.erase(std::remove(owned.begin(), owned.end(), object), owned.end());
        delete object;
    }
}

bool CNetworkDocAction::ShowExportTimeNotice(CWnd* parent) {
    if (!parent)
        parent = AfxGetMainWnd();
    return ::MessageBox(parent ? parent->GetSafeHwnd() : nullptr, kNoticeText, kNoticeTitle,
                        MB_YESNO | MB_ICONQUESTION) == IDYES;
}
