/*
 * Works out where the map update files live, and creates the folders on the way. The path is the
 * user data folder, then BaselineExternalData, the workspace's GUID or a common name when there is
 * none, UpdateMapInfo, and last the current user's own folder.
 */
#include "mapupdate/UpdateMapData.h"

#include "benchbase/Baseline.h"
#include "corelib/CGlobalSet.h"
#include "corelib/QVFileSystem.h"
#include "corelib/QVGuid2.h"

#include <system_error>

namespace fs = std::filesystem;

namespace mapupdate {

namespace {
// Creates the folder when missing; true when it was there already.
bool Existed(const fs::path& folder) {
    std::error_code ec;
    if (fs::is_directory(folder, ec))
        return true;
    // A folder that cannot be made shows itself when its file is read or written.
    QVFileSystem::CreateFolders(folder);
    return false;
}
} // namespace

fs::path UpdateMapFolders::GetDataFolder(bool* allExisted) {
    std::string id = kGlobalUpdateInfo;
    if (CBaseline* ws = QVRoot::Instance()->GetCurrentWorkspace(); ws != nullptr && ws->GetGuid().IsValid())
        id = ws->GetGuid().ToStringHex();
    const fs::path userData = QVFileSystem::GetUserDataFolder();
    Existed(userData);
    bool all = true;
    fs::path folder = userData;
    for (const std::string& part : {std::string("BaselineExternalData"), id, std::string("UpdateMapInfo")}) {
        folder /= part;
        // Existed stands on the left so that it runs for each part. With all first, one new folder
        // would stop the later ones from being created.
        all = Existed(folder) && all;
    }
    if (allExisted != nullptr)
        *allExisted = all;
    // The empty part makes the path end with a separator.
    return folder / "";
}

// Makes a user name a single folder name, so that it cannot lead to another folder: "dom\ann"
// becomes "dom_ann" and ".." becomes "_..".
std::string UpdateMapFolders::UserFolderName(const std::string& user) {
    std::string name = user;
    for (char& c : name)
        if (c == '/' || c == '\\')
            c = '_';
    if (name == "." || name == "..")
        name = "_" + name;
    return name;
}

fs::path UpdateMapFolders::GetUserFolder() {
    const fs::path data = GetDataFolder();
    const std::string user = CGlobalSet::GetCurUser();
    if (user.empty())
        return data;
    const fs::path folder = data / UserFolderName(user);
    Existed(folder);
    return folder / "";
}

} // namespace mapupdate
