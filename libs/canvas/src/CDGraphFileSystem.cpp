// Page side folders.
#include "canvas/CDGraphFileSystem.h"

#include <system_error>

namespace canvas {

namespace fs = std::filesystem;

// Derives the folders that belong to a page from its file path and creates them on request;
// creation errors are dropped, so a returned path may not exist.
fs::path CDGraphFileSystem::GetMapFolder(bool create) const {
    const fs::path folder = m_page.parent_path() / m_page.stem();
    if (create) {
        std::error_code ec;
        fs::create_directories(folder, ec);
    }
    return folder;
}

fs::path CDGraphFileSystem::GetExtDocFolder(bool create) const {
    // For maps/a/p.dgraph this gives maps/ExtDoc, while GetMapFolder gives maps/a/p.
    const fs::path folder = m_page.parent_path().parent_path() / "ExtDoc";
    if (create) {
        std::error_code ec;
        fs::create_directories(folder, ec);
    }
    return folder;
}

fs::path CDGraphFileSystem::Sub(const char* name, bool create) const {
    const fs::path folder = GetMapFolder(false) / name;
    if (create) {
        std::error_code ec;
        fs::create_directories(folder, ec);
    }
    return folder;
}

} // namespace canvas
