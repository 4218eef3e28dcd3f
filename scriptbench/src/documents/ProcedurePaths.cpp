// Procedure files and their places in the library.
#include "scriptbench/ProcedurePaths.h"

#include "taskcore/QVPESAnchor.h"
#include "taskcore/QVPESName.h"
#include "taskcore/QVPyPGlobalSet.h"

#include <filesystem>

namespace scriptbench {

namespace fs = std::filesystem;

// Maps between procedure files on disk and library locations made of an anchor, a catalog and a
// file name, using the global set's anchors. The default folder is that of an anchor named
// "workspace", else of the first non-null one, else an empty string. In the other direction, a
// path is tried against the anchors' folders until one fits.
std::string DefaultProcedureFolder() {
    const auto anchors = QVPyPGlobalSet::Instance()->GetQVPESAnchorManager()->GetAllAnchors();
    const QVPESAnchor* chosen = nullptr;
    for (const QVPESAnchor* a : anchors)
        if (a && (!chosen || a->GetName() == "workspace"))
            chosen = a;
    return chosen ? chosen->GetProcedureFullPath(false) : std::string();
}

bool LocationFromPath(const std::string& path, QVPESLocation& location) {
    std::error_code ec;
    const fs::path file = fs::weakly_canonical(path, ec);
    if (ec || (file.extension() != ".py" && file.extension() != ".qvpc"))
        return false;
    for (const QVPESAnchor* a : QVPyPGlobalSet::Instance()->GetQVPESAnchorManager()->GetAllAnchors()) {
        if (!a)
            continue;
        const fs::path root = fs::weakly_canonical(a->GetProcedureFullPath(false), ec);
        if (ec)
            continue;
        const fs::path rel = file.lexically_relative(root);
        // Empty means that no relative path exists, as between two drives; a leading ".." means
        // the file lies outside this anchor's folder.
        if (rel.empty() || *rel.begin() == "..")
            continue;
        std::string catalog;
        // The folders between root and file become the catalog: for a file a/b/x.py below the root
        // it is "a\b".
        for (const fs::path& part : rel.parent_path()) {
            if (!catalog.empty())
                catalog += "\\";
            catalog += part.string();
        }
        QVPESLocation found;
        found.SetAnchorId(a->GetId());
        if (!catalog.empty()) {
            QVPESCatalogName name(catalog);
            if (name.GetName().empty())
                continue;
            found.SetCatalogName(name);
        }
        if (!found.SetFileName(rel.filename().string()))
            continue;
        // The output is written only here, so a false return leaves the caller's location as it
        // was.
        location = found;
        return true;
    }
    return false;
}

} // namespace scriptbench
