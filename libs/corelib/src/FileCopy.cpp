// Copies that keep modification times: the copy is made as the standard
// library makes it, and the source's time is put on it afterwards.
#include "corelib/FileCopy.h"

#include "corelib/AtomicFile.h"
#include "corelib/QVLastError.h"

#include <string>

namespace fs = std::filesystem;

namespace {
// Used as a mask, since copy_file is given only the choice about existing targets:
// overwrite_existing | recursive is passed on as overwrite_existing.
constexpr fs::copy_options kExisting = fs::copy_options::skip_existing |
                                       fs::copy_options::overwrite_existing |
                                       fs::copy_options::update_existing;
}

bool KeepModifiedTime(const fs::path& from, const fs::path& to, std::error_code& ec) {
    const fs::file_time_type time = fs::last_write_time(from, ec);
    if (!ec)
        fs::last_write_time(to, time, ec);
    return !ec;
}

bool CopyFileKeepingTime(const fs::path& from, const fs::path& to, fs::copy_options options,
                         std::error_code& ec) {
    const bool copied = fs::copy_file(from, to, options & kExisting, ec);
    // With skip_existing, an existing target gives false with ec clear, and its own time is kept.
    // Callers must look at ec to tell that from a failure.
    return copied && !ec && KeepModifiedTime(from, to, ec);
}

void CopyKeepingTimes(const fs::path& from, const fs::path& to, fs::copy_options options,
                      std::error_code& ec) {
    ec.clear();
    const fs::file_status status = fs::status(from, ec);
    if (ec)
        return;
    if (!fs::is_directory(status)) {
        std::error_code ignored;
        // A file copied to an existing folder goes inside it: a/x.txt to b gives b/x.txt. The
        // separate error code keeps a target that does not exist yet from counting as a failure.
        CopyFileKeepingTime(from, fs::is_directory(to, ignored) ? to / from.filename() : to, options, ec);
        return;
    }
    fs::create_directories(to, ec);
    if (ec)
        return;
    for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path target = to / it->path().filename();
        // Without the recursive option subfolders are passed over and not created, while files
        // beside them are copied.
        if (it->is_directory(ec)) {
            if ((options & fs::copy_options::recursive) != fs::copy_options::none)
                CopyKeepingTimes(it->path(), target, options, ec);
        } else if (!ec) {
            CopyFileKeepingTime(it->path(), target, options, ec);
        }
        // Must come before the loop's increment, which would reset ec and lose the error. Entries
        // already copied stay.
        if (ec)
            return;
    }
}

bool CopyFileAtomicKeepingTime(const fs::path& from, const fs::path& to) {
    std::string text;
    if (!ReadWholeFile(from, text) || !WriteFileAtomic(to, text))
        return false;
    std::error_code ec;
    // By now the new content is in place, so false here means only that the time was not kept.
    if (!KeepModifiedTime(from, to, ec))
        return SetQVErrorFalse("Cannot keep the time of " + from.string() + " on " + to.string() + ": " +
                               ec.message());
    return true;
}
