// Packing the logs of a problem report.
#include "shell/TechSupportLog.h"

#include "corelib/QVFileSystem.h"

#ifdef MAPDESK_SHELL_HAS_MAPS
#include "canvas/MapPackage.h"
#endif

#include <QUuid>

#include <unistd.h>

namespace fs = std::filesystem;

namespace shell {

// The result is an empty string when the target can be used, otherwise the message to show. Create
// does not repeat these checks, so a caller has to run them first.
std::string TechSupportLog::CheckTarget(const fs::path& chosen) {
    std::string ext = chosen.extension().string();
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The comparison is on the lowered extension, so "Report.ZIP" passes. A bare ".zip" has no
    // extension for std::filesystem and is refused here.
    if (ext != ".zip")
        return kNotZip;
    if (chosen.stem().empty())
        return kInvalidName;
    std::error_code ec;
    if (fs::exists(chosen, ec)) {
        // A bare "report.zip" has no parent path, so the current folder is tested instead.
        const fs::path folder = chosen.has_parent_path() ? chosen.parent_path() : fs::path(".");
        if (!fs::is_regular_file(chosen, ec) || ::access(folder.c_str(), W_OK) != 0)
            return kCannotReplace;
    }
    return {};
}

bool TechSupportLog::Create(const fs::path& chosen, const std::vector<fs::path>& folders,
                            const fs::path& tempRoot, std::string& error) {
    // The unique name keeps two reports packed at the same time apart.
    const fs::path root = tempRoot / QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    const fs::path collection = root / chosen.stem();
    if (!QVFileSystem::CreateFolders(collection)) {
        error = "The folder " + collection.string() + " cannot be made.";
        return false;
    }
    // A folder that is missing or cannot be copied leaves its part out.
    std::error_code ec;
    // For "report.zip", a folder "/var/app/logs" is copied to "report/logs" under the temporary
    // root.
    for (const fs::path& folder : folders)
        if (!folder.empty() && fs::is_directory(folder, ec))
            QVFileSystem::CopyFolder(folder, collection / folder.filename());
    bool ok = false;
#ifdef MAPDESK_SHELL_HAS_MAPS
    ok = canvas::MapPackage::Zip(root, chosen);
    if (!ok)
        error = "The archive " + chosen.string() + " cannot be written.";
#else
    error = "Zip archives cannot be written by this build.";
#endif
    // The temporary copy goes whether or not the archive was written; ok already holds the result.
    QVFileSystem::DeleteFolder(root);
    return ok;
}

} // namespace shell
