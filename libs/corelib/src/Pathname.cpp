// Path text helpers over std::filesystem.
#include "corelib/Pathname.h"

#include "corelib/FileCopy.h"
#include "corelib/QVLastError.h"
#include "corelib/StrFormat.h"

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace {
// Takes an unsigned char so that bytes from 0x80 up, as in UTF-8 text, do not turn negative and
// fall under the 0x20 test. '%' is included so that decoding is unambiguous.
bool NeedsEscape(unsigned char c) {
    return c < 0x20 || c == 0x7F || c == '%' || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' ||
           c == '"' || c == '<' || c == '>' || c == '|';
}
} // namespace

bool Pathname::exists(const std::string& path) {
    std::error_code ec;
    // With the error code overload, a path that cannot be examined gives false instead of an
    // exception.
    return !path.empty() && fs::exists(path, ec);
}

bool Pathname::isFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

bool Pathname::isDir(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

std::string Pathname::file(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    // "/a/b.txt" gives "b.txt", and "/a/b/" gives an empty string.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Pathname::fileHead(const std::string& path) {
    std::string f = file(path);
    std::size_t dot = f.find_last_of('.');
    // Only the last dot counts, and a leading one does not: "a.tar.gz" gives "a.tar", ".profile"
    // stays whole.
    return (dot == std::string::npos || dot == 0) ? f : f.substr(0, dot);
}

std::string Pathname::fileExt(const std::string& path) {
    std::string f = file(path);
    std::size_t dot = f.find_last_of('.');
    // Keeps the dot, so fileHead and fileExt joined give back the file name.
    return (dot == std::string::npos || dot == 0) ? std::string() : f.substr(dot);
}

std::string Pathname::dir(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    // Keeps the final slash, so dir and file joined give back the path: "/a/b.txt" gives "/a/".
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string Pathname::dirComp(const std::string& path) {
    std::string d = dir(path);
    // The size test keeps the root as "/" instead of emptying it.
    while (d.size() > 1 && d.back() == '/')
        d.pop_back();
    return d;
}

std::string Pathname::transToFileName(const std::string& name) {
    // These two hold no character that NeedsEscape matches, yet they name folders, so their dots
    // are escaped here.
    if (name == "." || name == "..")
        return name == "." ? "%2E" : "%2E%2E";
    std::string out;
    for (char ch : name) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (NeedsEscape(c)) {
            // Room for '%', two hex digits and the terminator: ':' becomes "%3A".
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        } else {
            out += ch;
        }
    }
    return out;
}

std::string Pathname::transFromFileName(const std::string& fileName) {
    std::string out;
    for (std::size_t i = 0; i < fileName.size(); ++i) {
        const int high = i + 2 < fileName.size() ? StlHelper::hexDigitValue(fileName[i + 1]) : -1;
        const int low = i + 2 < fileName.size() ? StlHelper::hexDigitValue(fileName[i + 2]) : -1;
        // "%3A" gives 3 * 16 + 10 = 58, which is ':'. A '%' without two hex digits after it is
        // kept as it stands.
        if (fileName[i] == '%' && high >= 0 && low >= 0) {
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += fileName[i];
        }
    }
    return out;
}

bool Pathname::mkdirHier(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // Success is judged by the folder being there afterwards, so one that already existed is fine.
    if (!fs::is_directory(path, ec))
        return SetQVErrorFalse("Cannot create the folder " + path);
    return true;
}

bool Pathname::removeFile(const std::string& path, bool recursive) {
    std::error_code ec;
    // Keeps an empty path or a bare root such as "/" from reaching remove_all.
    if (path.empty() || fs::path(path) == fs::path(path).root_path())
        return SetQVErrorFalse("Refusing to remove \"" + path + "\"");
    if (fs::is_directory(path, ec) && recursive)
        fs::remove_all(path, ec);
    else
        fs::remove(path, ec);
    // A path that does not exist is no error and gives true; a folder with content fails unless
    // recursive is set.
    if (ec)
        return SetQVErrorFalse("Cannot remove " + path + ": " + ec.message());
    return true;
}

bool Pathname::copyFile(const std::string& from, const std::string& to, bool recursive, bool overwrite) {
    std::error_code ec;
    // Without overwrite, existing files are kept and the copy still succeeds.
    fs::copy_options opts =
        overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::skip_existing;
    if (recursive)
        opts |= fs::copy_options::recursive;
    CopyKeepingTimes(from, to, opts, ec);
    if (ec)
        return SetQVErrorFalse("Cannot copy " + from + " to " + to + ": " + ec.message());
    return true;
}
