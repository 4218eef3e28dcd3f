// Atomic saves through a temporary file in the same folder and rename(2).
#include "corelib/AtomicFile.h"

#include "corelib/QVLastError.h"
#include "corelib/StrFormat.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// Sets the open file's modification time (its access time is left as it is).
// A file system that cannot keep it leaves the file as written.
void SetModified(int fd, const std::optional<fs::file_time_type>& modified) {
    if (!modified)
        return;
    // The file clock's epoch need not be that of Unix time, which futimens counts from, so the
    // time is converted first.
    const auto since = std::chrono::file_clock::to_sys(*modified).time_since_epoch();
    // Rounding down keeps the nanoseconds within 0 to 999,999,999 for times before 1970 too: -0.25
    // s becomes -1 s and 750,000,000 ns.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(since);
    timespec times[2] = {};
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(seconds.count());
    times[1].tv_nsec =
        static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds).count());
    (void)::futimens(fd, times);
}

// Says why the file cannot be saved; false, errno left as err.
bool CannotSave(const fs::path& path, int err) {
    SetQVErrorFalse("Cannot save " + path.string() + ": " + std::strerror(err));
    // Building the message may change errno, and WriteNewFile reads it to decide whether to try
    // another way.
    errno = err;
    return false;
}

// Writes all of data to fd; false, errno set, when it cannot.
bool WriteAll(int fd, std::string_view data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that takes nothing sets no errno, so one is supplied for the caller's
            // message.
            if (n == 0)
                errno = EIO;
            return false;
        }
        // A write may take only part: if 4 of 10 bytes went, the next round starts at the fifth
        // with 6 left.
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool WriteAtomic(const fs::path& path, std::string_view data, unsigned mode, bool sync,
                 const std::optional<fs::file_time_type>& modified = std::nullopt) {
    // A failure to make the folder is not looked at here; it shows up as mkstemp failing.
    std::error_code ec;
    fs::path parent = path.parent_path();
    if (!parent.empty())
        fs::create_directories(parent, ec);
    // For "a/conf.ini" this is "a/.conf.ini.XXXXXX". mkstemp fills in the X's in place, so tmpl
    // then holds the real name for unlink and rename. The target's own folder is used because
    // rename cannot cross file systems.
    std::string tmpl =
        (parent.empty() ? fs::path(".") : parent).string() + "/." + path.filename().string() + ".XXXXXX";
    int fd = mkstemp(tmpl.data());
    if (fd < 0)
        return CannotSave(path, errno);
    // mkstemp creates the file as 0600; fchmod sets the wanted mode exactly, without the umask.
    fchmod(fd, static_cast<mode_t>(mode));
    if (!WriteAll(fd, data)) {
        const int err = errno;
        ::close(fd);
        ::unlink(tmpl.c_str());
        return CannotSave(path, err);
    }
    // Done after the last write, which would otherwise set the time anew.
    SetModified(fd, modified);
    // The descriptor is closed whatever the sync says.
    int err = sync && ::fsync(fd) != 0 ? errno : 0;
    if (::close(fd) != 0 && err == 0)
        err = errno;
    // The old file stays in place until the new one is written and closed without error; the first
    // error met is the one reported.
    if (err == 0 && ::rename(tmpl.c_str(), path.c_str()) != 0)
        err = errno;
    if (err != 0) {
        ::unlink(tmpl.c_str());
        return CannotSave(path, err);
    }
    return true;
}

} // namespace

bool WriteFileAtomic(const fs::path& path, std::string_view data, unsigned mode) {
    return WriteAtomic(path, data, mode, true);
}

// The file gets its name only once it is complete, and linkat refuses a name already taken, so
// nothing is replaced. False with errno EOPNOTSUPP means that this way is not available here, and
// no error text is recorded.
bool WriteNewFileWhole(const fs::path& path, std::string_view data, unsigned mode,
                       std::optional<fs::file_time_type> modified) {
    const fs::path parent = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    const int fd = ::open(parent.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0) {
        const int err = errno;
        // Older kernels and some file systems make no unnamed files.
        if (err == EISDIR || err == EOPNOTSUPP || err == EINVAL) {
            errno = EOPNOTSUPP;
            return false;
        }
        return CannotSave(path, err);
    }
    if (!WriteAll(fd, data)) {
        const int err = errno;
        ::close(fd); // the unnamed file goes with it
        return CannotSave(path, err);
    }
    SetModified(fd, modified);
    // The descriptor's entry in /proc is a symbolic link; AT_SYMLINK_FOLLOW makes linkat link the
    // file behind it rather than the entry.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const bool linked = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
    int err = linked ? 0 : errno;
    if (::close(fd) != 0 && linked) {
        err = errno;
        ::unlink(path.c_str());
    }
    if (err == 0)
        return true;
    std::error_code ec;
    // ENOENT can also mean that the folder is missing, which is a real failure; an existing folder
    // rules that out.
    if (err == ENOENT && fs::is_directory(parent, ec)) { // no /proc to name the file by
        errno = EOPNOTSUPP;
        return false;
    }
    return CannotSave(path, err);
}

bool WriteNewFile(const fs::path& path, std::string_view data, unsigned mode,
                  std::optional<fs::file_time_type> modified) {
    if (WriteNewFileWhole(path, data, mode, modified))
        return true;
    // Other failures, such as a name already taken, are final and have their text recorded.
    if (errno != EOPNOTSUPP)
        return false;
    // O_EXCL keeps the rule that an existing file is not overwritten, and so the unlinks below
    // remove only a file made here.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0)
        return CannotSave(path, errno);
    if (!WriteAll(fd, data)) {
        const int err = errno;
        ::close(fd);
        ::unlink(path.c_str());
        return CannotSave(path, err);
    }
    SetModified(fd, modified);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(path.c_str());
        return CannotSave(path, err);
    }
    return true;
}

bool WriteFileAtomicNoSync(const fs::path& path, std::string_view data, unsigned mode,
                           std::optional<fs::file_time_type> modified) {
    return WriteAtomic(path, data, mode, false, modified);
}

// Flushes the whole file system that holds path, so one call can cover many files saved by
// WriteFileAtomicNoSync.
bool SyncFileSystemOf(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return SetQVErrorFalse("Cannot open " + path.string() + ": " + std::strerror(errno));
    const bool ok = ::syncfs(fd) == 0;
    ::close(fd);
    return ok || SetQVErrorFalse("Cannot sync " + path.string());
}

// When the file cannot be opened, data keeps its old content; an empty file gives empty data and
// true.
bool ReadWholeFile(const fs::path& path, std::string& data) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return SetQVErrorFalse("Cannot open " + path.string());
    std::ostringstream os;
    os << in.rdbuf();
    data = os.str();
    return true;
}

// An exact match wins over one differing in case. A folder that cannot be listed gives an empty
// path, as no match does.
fs::path FindNoCase(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    fs::path exact = folder / name;
    if (fs::exists(exact, ec))
        return exact;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
        if (StlHelper::iequals(e.path().filename().string(), name))
            return e.path();
    return {};
}
