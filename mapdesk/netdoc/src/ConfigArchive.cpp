// Staging and zipping the configuration files of a network document.
#include "netdoc/ConfigArchive.h"

#include "DocConfigFiles.h"

#include "canvas/MapPackage.h"
#include "corelib/Pathname.h"
#include "corelib/StrFormat.h"
#include "netdoc/ConfigSecretMask.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace netdoc {

namespace fs = std::filesystem;

namespace {

// Removes a folder with what it holds when the scope ends.
struct FolderRemover {
    // Build declares one of these first, so the staging folder goes on each of its ways out, after
    // the return value has been worked out.
    std::string folder;
    ~FolderRemover() {
        // remove_all reports failure through ec, so a folder that cannot be removed does not throw
        // out of a destructor.
        std::error_code ec;
        if (!folder.empty())
            fs::remove_all(folder, ec);
    }
};

} // namespace

// ---- the archive ------------------------------------------------------------------

std::string ConfigArchive::MakeStagingFolder(const std::string& parent) {
    if (parent.empty())
        return {};
    // mkdtemp overwrites the six trailing X characters in place, so the same string holds the real
    // folder name afterwards.
    std::string pattern = (fs::path(parent) / "NDOstage-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) // mkdtemp makes it 0700
        return {};
    return pattern;
}

std::string ConfigArchive::EntryName(const std::string& path, std::set<std::string>& taken) {
    std::string base = Pathname::fileBase(path);
    if (base.empty())
        base = "config";
    std::string name = base + ".txt";
    // Names are compared in lower case, so entries differing only in case cannot overwrite each
    // other when unpacked. Bases core, core and Core become core.txt, core_2.txt and Core_3.txt.
    for (int n = 2; taken.count(StlHelper::toLower(name)); ++n)
        name = base + "_" + std::to_string(n) + ".txt";
    taken.insert(StlHelper::toLower(name));
    return name;
}

int ConfigArchive::Build(const std::vector<Source>& sources, const std::string& stagingFolder,
                         const std::string& archive) {
    const FolderRemover remover{stagingFolder};
    std::error_code ec;
    if (stagingFolder.empty() || !fs::is_directory(stagingFolder, ec))
        return -1;
    std::set<std::string> taken;
    int count = 0;
    for (const Source& s : sources) {
        std::string text;
        if (s.path.empty() || !ReadWholeFile(s.path, text))
            continue; // a file that cannot be read stays out of the archive
        const fs::path staged = fs::path(stagingFolder) / EntryName(s.path, taken);
        std::ofstream out(staged, std::ios::binary | std::ios::trunc);
        out << ConfigSecretMask::Apply(text);
        out.close();
        // Checked after close, because buffered text may fail only when flushed. Zip gets the
        // folder, not a list, so a half-written file has to leave it.
        if (out.fail()) {
            fs::remove(staged, ec);
            continue;
        }
        ::chmod(staged.c_str(), 0600);
        ++count;
    }
    // 0 means nothing could be staged and no archive was attempted; -1 means the folder or the
    // zipping failed.
    if (count == 0)
        return 0;
    return canvas::MapPackage::Zip(stagingFolder, archive) ? count : -1;
}

} // namespace netdoc
