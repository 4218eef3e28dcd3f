/*
 * Gives the process one temporary folder and creates uniquely named empty files in it. The folder
 * is made on first use and held by a function-local static that both public functions share; its
 * destructor runs at normal exit. If the folder cannot be made, its path stays empty and both
 * functions return an empty string.
 */
#include "corelib/TempFiles.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <random>
#include <unistd.h>

namespace {

struct ProcessTempFolder {
    std::string path;
    ProcessTempFolder() {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        if (ec)
            return;
        std::string pattern = (base / "mapdesk-XXXXXX").string();
        if (::mkdtemp(pattern.data())) // mode 0700
            path = pattern;
    }
    ~ProcessTempFolder() {
        // Only an empty folder goes: files still in it are someone's.
        if (!path.empty())
            ::rmdir(path.c_str());
    }
};

ProcessTempFolder& Folder() {
    static ProcessTempFolder folder;
    return folder;
}

} // namespace

std::string GetProcessTempPath() {
    return Folder().path;
}

std::string GetTempFileOfTempPath(const std::string& prefix, const std::string& extension) {
    const std::string& folder = Folder().path;
    if (folder.empty())
        return {};
    static std::mutex mutex;
    static std::mt19937 random{std::random_device{}()};
    static const char kDigits[] = "0123456789ABCDEF";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string unique;
        {
            std::lock_guard<std::mutex> lock(mutex);
            for (int i = 0; i < 8; ++i)
                unique += kDigits[random() % 16];
        }
        const std::string name = folder + "/" + prefix + unique + extension;
        // O_EXCL makes the test for the name and the creation one step, so two callers cannot get
        // the same file. A taken name gives EEXIST and another draw; other errors would not go
        // away with a new name.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        if (errno != EEXIST)
            return {};
    }
    return {};
}
