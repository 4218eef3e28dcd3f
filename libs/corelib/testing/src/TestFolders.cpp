// Temporary folders and whole-file helpers for the test binaries.
#include "coretest/TestFolders.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace coretest {

std::filesystem::path MakeTempFolder(const std::string& prefix) {
    // mkdtemp replaces the six X in place, so pattern must be a writable buffer and holds the real
    // name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
        return {};
    return pattern;
}

// The folder is made in the member initializer, while TMPDIR still has its old value; the variable
// is redirected only after that succeeded.
RunFolder::RunFolder(const std::string& prefix) : m_path(MakeTempFolder(prefix)) {
    if (m_path.empty())
        return;
    if (const char* temp = std::getenv("TMPDIR")) {
        m_hadTemp = true;
        m_savedTemp = temp;
    }
    setenv("TMPDIR", m_path.c_str(), 1);
}

RunFolder::~RunFolder() {
    // Without a folder TMPDIR was never changed, so there is nothing to restore or remove.
    if (m_path.empty())
        return;
    // A variable that was not set before is removed again, since an empty TMPDIR is not the same
    // as none.
    if (m_hadTemp)
        setenv("TMPDIR", m_savedTemp.c_str(), 1);
    else
        unsetenv("TMPDIR");
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

void UsePrivateFolders(const std::filesystem::path& system, const std::filesystem::path& home) {
    std::filesystem::create_directories(system / "conf");
    std::filesystem::create_directories(system / "resource");
    std::filesystem::create_directories(home);
    setenv("MAPDESK_SYSTEM_DIR", system.c_str(), 1);
    setenv("MAPDESK_HOME", home.c_str(), 1);
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::set<std::filesystem::path> FolderEntries(const std::filesystem::path& folder) {
    std::set<std::filesystem::path> entries;
    std::error_code ec;
    // Both the constructor and increment report through ec, so an unreadable folder ends the loop
    // instead of throwing.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        entries.insert(it->path());
    return entries;
}

} // namespace coretest
