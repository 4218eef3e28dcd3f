// Text helpers shared by the log entities, the logger and the result pages.
#include "log/LogText.h"

#include "corelib/CMarkup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <sstream>

namespace taskcore::logtext {

namespace {

// A new file beside `path` named ".name.XXXXXX", open for writing, with the
// permissions of any file the program makes; -1 when none can be made.
int OpenTemp(const std::string& path, std::string& temp) {
    // The process id fills the upper 32 bits, so processes start from different values, and the
    // atomic step gives each thread its own number.
    static std::atomic<std::uint64_t> counter{static_cast<std::uint64_t>(::getpid()) << 32};
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string base = path;
    const size_t slash = base.find_last_of('/');
    // "logs/a.html" has its slash at 4, so the dot goes in at 5 and gives "logs/.a.html", to which
    // a dot and six letters are added.
    base.insert(slash == std::string::npos ? 0 : slash + 1, ".");
    base += '.';
    for (int attempt = 0; attempt < 100; ++attempt) {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        // Multiplying by an odd number modulo 2^64 keeps different counter values different while
        // spreading them; the nanoseconds vary the result further.
        std::uint64_t n =
            (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull) ^ static_cast<std::uint64_t>(ts.tv_nsec);
        temp = base;
        for (int i = 0; i < 6; ++i, n /= 62)
            temp += kLetters[n % 62];
        // O_EXCL makes the check for an existing file and the creation one step. Six letters can
        // still collide, and then the open fails instead of sharing a file.
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        // Only a name already taken is worth another try; a missing folder or a full disk would
        // fail the same way each time.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// A write may take only part of the data: of 100 bytes with 60 written, the next round sends the
// remaining 40. An interrupted call is repeated, and empty data succeeds without a write.
bool WriteAll(int fd, const std::string& data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Writes `data` to a new temporary file beside `path`; false (and no file
// left) when that fails.
bool WriteTemp(const std::string& path, const std::string& data, std::string& temp) {
    const int fd = OpenTemp(path, temp);
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, data);
    // The close stands first so that it runs even after a failed write; it can itself report a
    // write error that came late.
    ok = ::close(fd) == 0 && ok;
    if (!ok)
        ::unlink(temp.c_str());
    return ok;
}

} // namespace

bool WriteReplacing(const std::string& path, const std::string& data) {
    std::string temp;
    if (!WriteTemp(path, data, temp))
        return false;
    // The temporary file is in the same folder, so the rename stays within one file system and
    // replaces the target in one step.
    if (std::rename(temp.c_str(), path.c_str()) == 0)
        return true;
    ::unlink(temp.c_str());
    return false;
}

bool WriteNew(const std::string& path, const std::string& data) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // From here on the file is one this call created, so removing it after a failure cannot delete
    // somebody else's.
    bool ok = WriteAll(fd, data);
    ok = ::close(fd) == 0 && ok;
    if (!ok)
        ::unlink(path.c_str());
    return ok;
}

bool WriteAt(const std::string& path, long long offset, const std::string& data, long long expectedSize) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    // An offset equal to the size appends. A 100-byte file with 30 bytes written at 90 ends at 120
    // bytes; the file is never cut, so 5 bytes at 90 would leave the old bytes 95 to 99.
    bool ok = ::fstat(fd, &st) == 0 && st.st_size == expectedSize && offset >= 0 && offset <= expectedSize;
    const char* p = data.data();
    size_t left = data.size();
    off_t at = static_cast<off_t>(offset);
    while (ok && left > 0) {
        const ssize_t n = ::pwrite(fd, p, left, at);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok) {
            p += n;
            left -= static_cast<size_t>(n);
            at += n;
        }
    }
    return ::close(fd) == 0 && ok;
}

namespace {

// Unsupported sends the caller to the temporary-file way, while Failed ends the attempt.
enum class Linked { Done, Exists, Failed, Unsupported };

// The file is written without a name in the target's folder and then given
// the target's name in one step, which refuses to replace a file: a reader
// sees the whole file or none, as with a temporary file and a rename, at one
// change of the folder instead of two.
Linked WriteUnnamedThenLink(const std::string& path, const std::string& data) {
    const size_t slash = path.rfind('/');
    // "a.html" gives ".", "/a.html" gives "/" and "/r/a.html" gives "/r".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
    // These three errors are how a file system or kernel without unnamed files answers; others,
    // such as a missing folder, would stop the second way too.
    if (fd < 0)
        return errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? Linked::Unsupported
                                                                         : Linked::Failed;
    if (!WriteAll(fd, data)) {
        ::close(fd);
        return Linked::Failed;
    }
    char proc[64];
    std::snprintf(proc, sizeof(proc), "/proc/self/fd/%d", fd);
    // The descriptor must still be open here, since an unnamed file vanishes when it is closed.
    // The /proc entry is a symbolic link, so it has to be followed to link the file itself.
    const int linked = ::linkat(AT_FDCWD, proc, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
    // Saved before the close, which may overwrite errno.
    const int error = errno;
    const bool closed = ::close(fd) == 0;
    if (linked == 0)
        return closed ? Linked::Done : Linked::Failed;
    if (error == EEXIST)
        return Linked::Exists;
    return error == ENOENT || error == EPERM || error == EXDEV ? Linked::Unsupported : Linked::Failed;
}

} // namespace

bool WriteOnce(const std::string& path, const std::string& data, bool& kept) {
    kept = false;
    switch (WriteUnnamedThenLink(path, data)) {
    case Linked::Done:
        return true;
    case Linked::Exists:
        kept = true;
        return true;
    case Linked::Failed:
        return false;
    case Linked::Unsupported:
        break;
    }
    std::string temp;
    if (!WriteTemp(path, data, temp))
        return false;
    // The rename itself refuses to replace a file, so that no look beforehand is needed.
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    const int error = errno;
    bool ok = false;
    if (error == EEXIST) {
        kept = ok = true;
    } else if (error == EINVAL || error == ENOSYS) { // a file system without it
        struct stat st {};
        // A plain rename would replace a file, so this way has to look first.
        if (::stat(path.c_str(), &st) == 0)
            kept = ok = true;
        else if (std::rename(temp.c_str(), path.c_str()) == 0)
            return true;
    }
    ::unlink(temp.c_str());
    return ok;
}

std::string Escape(const std::string& text, bool quotes) {
    // Without the flag quotes are escaped too, as text inside an attribute needs.
    return CMarkup::EscapeText(text, quotes ? 0 : CMarkup::EscKeepQuotes);
}

double NowOleDate() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm local{};
    time_t secs = ts.tv_sec;
    localtime_r(&secs, &local);
    // Adding the zone offset makes whole days begin at local midnight: 0 seconds at offset +7200
    // gives 25569.0833, two in the morning.
    const double localSecs = static_cast<double>(secs + local.tm_gmtoff) + ts.tv_nsec / 1e9;
    return localSecs / 86400.0 + 25569.0; // 25569: days from 1899-12-30 to 1970-01-01
}

std::string NowText() {
    time_t now = time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    return buf;
}

long long ParseTime(const std::string& text) {
    std::tm tm{};
    std::istringstream in(text);
    in >> std::get_time(&tm, "%Y-%m-%d %H:%M:%S");
    if (in.fail())
        return 0;
    // Lets mktime work out whether summer time applied on that date; the zero from the initialiser
    // would mean standard time.
    tm.tm_isdst = -1;
    return static_cast<long long>(mktime(&tm));
}

std::string SafeFileName(const std::string& name) {
    std::string out;
    // Unsigned, so that bytes from 0x80 up, as in UTF-8 names, are not taken for control
    // characters. "a/b" and "a:b" both become "a_b", so a caller that needs distinct files must
    // see to it.
    for (unsigned char c : name) {
        if (c < 0x20 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
            c == '>' || c == '|')
            out += '_';
        else
            out += static_cast<char>(c);
    }
    if (out.empty() || out == "." || out == "..")
        out = "_" + out;
    return out;
}

std::string RelativeInside(const std::string& path, const std::string& root) {
    // The slash keeps "/res" from matching "/result/x". With root "/res", "/res/n/a.txt" gives
    // "n/a.txt", and the root itself gives an empty text.
    const std::string prefix = WithSlash(root);
    if (prefix.empty() || path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0)
        return "";
    const std::string rest = path.substr(prefix.size());
    size_t start = 0;
    while (start <= rest.size()) {
        size_t end = rest.find('/', start);
        if (end == std::string::npos)
            end = rest.size();
        // Only a whole part of two dots is refused: "a/../b" gives an empty text, while "..a/b"
        // passes. The test is on the text alone and does not follow symbolic links.
        if (rest.compare(start, end - start, "..") == 0 && end - start == 2)
            return "";
        start = end + 1;
    }
    return rest;
}

std::string WithSlash(const std::string& folder) {
    // An empty folder stays empty, as a slash would turn it into the root of the file system.
    if (folder.empty() || folder.back() == '/')
        return folder;
    return folder + "/";
}

} // namespace taskcore::logtext

namespace taskcore::logtext {
std::string FillTemplate(const std::string& text,
                         const std::vector<std::pair<std::string, std::string>>& values) {
    std::string out;
    size_t pos = 0;
    while (pos < text.size()) {
        bool replaced = false;
        // Keys have to start with '[' to be found. Where two keys fit at one place, the earlier in
        // `values` wins.
        if (text[pos] == '[') {
            for (const auto& [key, value] : values) {
                if (!key.empty() && text.compare(pos, key.size(), key) == 0) {
                    out += value;
                    pos += key.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            out += text[pos++];
    }
    return out;
}
} // namespace taskcore::logtext
