// Places and times of configuration files.
#include "notepanel/ConfigFilePlace.h"

#include "corelib/AtomicFile.h"
#include "dataport/QVDataFolderManager.h"

#include <ctime>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace notepanel {
namespace {

// Tells which data folder a file lies in and when it was modified, and reads its text. A file
// belongs to a folder only when the folder is its direct parent, with both compared as normalised
// path text. Describe asks the configuration and baseline folders before the full list, so
// "Workspace" wins over a display name, while DataFolderOf searches the full list alone.
fs::path Normal(const std::string& path) {
    fs::path p = fs::path(path).lexically_normal();
    if (!p.empty() && p.filename().empty())
        p = p.parent_path();
    return p;
}

bool Holds(const QVDataFolder& folder, const std::string& file) {
    // The folder "/d/ws/" holds "/d/ws/r1.txt" but not "/d/ws/old/r1.txt".
    return !folder.GetPath().empty() && Normal(folder.GetPath()) == Normal(file).parent_path();
}

} // namespace

std::string ConfigFilePlace::Describe(const std::string& file) {
    QVDataFolderManager* manager = QVDataFolderManager::Instance();
    for (QVDataFolder* folder : {manager->GetConfigDataFolder(), manager->GetBaselineDataFolder()})
        if (folder != nullptr && Holds(*folder, file))
            return "Workspace";
    for (QVDataFolder* folder : manager->GetAllDataFolders())
        if (folder != nullptr && Holds(*folder, file))
            return folder->GetDisplayName();
    return "Outside DataFolder";
}

std::string ConfigFilePlace::DataFolderOf(const std::string& file) {
    for (QVDataFolder* folder : QVDataFolderManager::Instance()->GetAllDataFolders())
        if (folder != nullptr && Holds(*folder, file))
            return folder->GetPath();
    return {};
}

std::string ConfigFilePlace::FileTime(const std::string& file) {
    struct stat status {};
    if (file.empty() || ::stat(file.c_str(), &status) != 0)
        return {};
    const std::time_t t = status.st_mtime;
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

std::string ConfigFilePlace::Label(const std::string& file) {
    // Without a readable time the label ends after the two spaces.
    return Describe(file) + "  " + FileTime(file);
}

bool ConfigFilePlace::ReadText(const std::string& file, std::string& text) {
    std::string bytes;
    text.clear();
    if (file.empty() || !ReadWholeFile(file, bytes))
        return false;
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The bound keeps the look ahead inside the text. Only a CR directly before CR LF is
        // dropped, so CR CR CR LF loses one CR and becomes CR CR LF.
        if (bytes[i] == '\r' && i + 2 < bytes.size() && bytes[i + 1] == '\r' && bytes[i + 2] == '\n')
            continue; // the first CR of CR CR LF
        text.push_back(bytes[i]);
    }
    return true;
}

} // namespace notepanel
