// Zip packages of map pages. Every entry is checked before anything is
// written, so a package with a hostile entry leaves no files behind; saving
// goes through a temporary archive so a failed save keeps the old package.
#include "canvas/MapPackage.h"

#include "canvas/MapLimits.h"
#include "corelib/QVLastError.h"

#include <zip.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <system_error>

namespace canvas {

namespace fs = std::filesystem;

namespace {

// Discarding closes the archive without writing anything back, which suits one opened only for
// reading. Zip manages its own handle, because there a close has to write.
struct ZipCloser {
    void operator()(zip_t* z) const {
        if (z)
            zip_discard(z);
    }
};

// The text is copied into a string before zip_error_fini releases the error that owns it.
std::string ZipErrorText(int code) {
    zip_error_t err;
    zip_error_init_with_code(&err, code);
    std::string text = zip_error_strerror(&err);
    zip_error_fini(&err);
    return text;
}

// Archives made on Unix keep the file mode in the upper 16 bits of the external attributes:
// 0xA1FF0000 shifted by 16 is 0xA1FF, octal 120777, a symbolic link. For other systems those bits
// are not a mode, so they are not looked at.
bool IsLinkEntry(zip_t* z, zip_uint64_t index) {
    zip_uint8_t opsys = 0;
    zip_uint32_t attr = 0;
    if (zip_file_get_external_attributes(z, index, 0, &opsys, &attr) != 0)
        return false;
    if (opsys != ZIP_OPSYS_UNIX)
        return false;
    const mode_t mode = static_cast<mode_t>(attr >> 16);
    return S_ISLNK(mode);
}

} // namespace

// Judges the text of the name alone and never touches the disk; Extract checks the resolved folder
// separately. Only a whole segment ".." is refused, so "a/../b" fails while "a..b/c" passes.
bool MapPackage::IsSafeEntryName(const std::string& name) {
    if (name.empty() || name.find('\0') != std::string::npos)
        return false;
    // Archives made on Windows may use backslashes; treat them as separators.
    std::string n(name);
    std::replace(n.begin(), n.end(), '\\', '/');
    if (n.front() == '/')
        return false;
    if (n.size() >= 2 && n[1] == ':') // a drive letter
        return false;
    // Walks the segments between slashes. For "ab/.." the first turn compares "ab" (0 to 2), the
    // second starts at 3 and finds ".."; with no further slash, find gives npos and min cuts it to
    // the length. A trailing slash yields one last empty segment, which passes.
    size_t start = 0;
    while (start <= n.size()) {
        const size_t end = std::min(n.find('/', start), n.size());
        if (n.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

bool MapPackage::Extract(const fs::path& package, const fs::path& unzipDir) {
    return Extract(package, unzipDir, MapLimits::FromSettings());
}

// Works in two passes over the same entry indexes: the first looks only at names, link attributes
// and declared sizes, the second creates folders and files. Each failure stores its message in
// QVLastError and returns false.
bool MapPackage::Extract(const fs::path& package, const fs::path& unzipDir, const MapLimits& limits) {
    int code = 0;
    std::unique_ptr<zip_t, ZipCloser> z(zip_open(package.c_str(), ZIP_RDONLY, &code));
    if (!z) {
        QVLastError::Instance()->SetQVError("The map package \"" + package.string() +
                                            "\" cannot be opened: " + ZipErrorText(code) + ".");
        return false;
    }
    const zip_int64_t count = zip_get_num_entries(z.get(), 0);
    // Returns false itself, so that a check can set the message and leave in one statement.
    const auto refuse = [&package](const std::string& why) {
        QVLastError::Instance()->SetQVError("The map package \"" + package.string() +
                                            "\" is refused: " + why);
        return false;
    };
    // The sign is tested before the cast to an unsigned type. A package with exactly maxEntries
    // entries is still accepted.
    if (count < 0 || static_cast<std::uint64_t>(count) > limits.maxEntries)
        return refuse("it holds more than " + std::to_string(limits.maxEntries) + " entries.");
    // Whole megabytes, rounded down: a limit of one and a half reads as "1 MB".
    const auto mb = [](std::uint64_t bytes) { return std::to_string(bytes / MapLimits::kMiB) + " MB"; };
    // First pass: refuse the whole package before writing a single file.
    std::uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(z.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        // The name comes first because the later messages build a string from it, which a null
        // pointer would not allow.
        if (!name || !IsSafeEntryName(name)) {
            QVLastError::Instance()->SetQVError(
                "The map package \"" + package.string() + "\" is refused: its entry \"" +
                std::string(name ? name : "") + "\" points outside the package folder.");
            return false;
        }
        if (IsLinkEntry(z.get(), static_cast<zip_uint64_t>(i))) {
            QVLastError::Instance()->SetQVError("The map package \"" + package.string() +
                                                "\" is refused: its entry \"" + name + "\" is a link.");
            return false;
        }
        // The sizes the archive declares; the extraction below holds every
        // entry to its declared size, so a lying archive is caught there.
        zip_stat_t st;
        zip_stat_init(&st);
        // The valid bits tell which fields libzip filled in; without ZIP_STAT_SIZE the size must
        // not be used.
        if (zip_stat_index(z.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            return refuse("the size of its entry \"" + std::string(name) + "\" cannot be read.");
        if (st.size > limits.maxEntryBytes)
            return refuse("its entry \"" + std::string(name) + "\" would expand to more than " +
                          mb(limits.maxEntryBytes) + ".");
        // An entry is held to maxEntryBytes before it is added, so the sum passes the package
        // limit by one entry at most. With limits of 10 and 25, three entries of 10 are refused at
        // the third.
        total += st.size;
        if (total > limits.maxPackageBytes)
            return refuse("its entries would expand to more than " + mb(limits.maxPackageBytes) + ".");
    }
    std::error_code ec;
    fs::create_directories(unzipDir, ec);
    // The folder is created first so that its links can be resolved. Every parent folder below is
    // compared with this resolved root, and an unresolved one would make good entries look as if
    // they lay outside.
    const fs::path root = fs::weakly_canonical(unzipDir, ec);
    for (zip_int64_t i = 0; i < count; ++i) {
        std::string name = zip_get_name(z.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        // The same replacement as in IsSafeEntryName, so that the path written is the path that
        // was checked.
        std::replace(name.begin(), name.end(), '\\', '/');
        const fs::path target = (root / name).lexically_normal();
        // A name ending in a slash stands for a folder and has no contents to write.
        if (!name.empty() && name.back() == '/') {
            fs::create_directories(target, ec);
            continue;
        }
        // The parent has to exist before it is resolved, so that links on the way to it are
        // followed.
        fs::create_directories(target.parent_path(), ec);
        // A folder already on disk may be a link planted earlier; the
        // resolved parent must still lie inside the unzip folder.
        const fs::path parent = fs::weakly_canonical(target.parent_path(), ec);
        // A parent equal to the root gives ".", one below it gives "a/b", and one beside it begins
        // with "..". An empty result means that no relative path exists.
        const auto rel = parent.lexically_relative(root);
        if (ec || rel.empty() || *rel.begin() == "..") {
            QVLastError::Instance()->SetQVError("The map package \"" + package.string() +
                                                "\" is refused: \"" + name +
                                                "\" would be written outside the package folder.");
            return false;
        }
        // Declared after z, so the entry is closed before the archive is discarded. It is also
        // opened before the old file is removed, so an entry that cannot be opened leaves that
        // file in place.
        std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> f(
            zip_fopen_index(z.get(), static_cast<zip_uint64_t>(i), 0), zip_fclose);
        if (!f) {
            QVLastError::Instance()->SetQVError("The map package \"" + package.string() +
                                                "\" cannot be read at \"" + name + "\".");
            return false;
        }
        fs::remove(target, ec); // never write through an existing link
        zip_stat_t st;
        zip_stat_init(&st);
        // The declared size read here is the ceiling for the copy loop, and the time is used once
        // the file is complete.
        zip_stat_index(z.get(), static_cast<zip_uint64_t>(i), 0, &st);
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        char buf[65536];
        zip_int64_t n;
        std::uint64_t written = 0;
        // zip_fread gives the bytes read, 0 at the end and a negative number on failure; n lives
        // outside the loop so that the last two can be told apart afterwards.
        while ((n = zip_fread(f.get(), buf, sizeof buf)) > 0) {
            written += static_cast<std::uint64_t>(n);
            // Tested before the write. A declared size of 70000 takes blocks of 65536 and 4464
            // bytes, and one byte more is refused without reaching the disk.
            if (written > st.size)
                return refuse("its entry \"" + name + "\" holds more than its declared size.");
            out.write(buf, n);
        }
        // Closing flushes the last bytes, so a full disk may show only now; the stream is
        // therefore tested after it. The time is also set after the close, as a later write would
        // change it again.
        out.close();
        if (n < 0 || !out) {
            QVLastError::Instance()->SetQVError("The map package \"" + package.string() +
                                                "\" cannot be extracted at \"" + name + "\".");
            return false;
        }
        // A file keeps the time it was saved with: stored results and
        // configuration copies tell when they were taken.
        if (st.valid & ZIP_STAT_MTIME)
            fs::last_write_time(
                target, std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(st.mtime)),
                ec);
    }
    return true;
}

// Builds the archive beside the package and renames it over the old one as the last step. Each
// earlier failure removes the temporary file where one may exist and leaves the old package
// untouched.
bool MapPackage::Zip(const fs::path& unzipDir, const fs::path& package) {
    std::error_code ec;
    if (!fs::is_directory(unzipDir, ec)) {
        QVLastError::Instance()->SetQVError("The map folder \"" + unzipDir.string() + "\" does not exist.");
        return false;
    }
    if (package.has_parent_path())
        fs::create_directories(package.parent_path(), ec);
    // In the same folder as the package, so the rename stays within one file system. The process
    // id keeps two programs apart: "a.zip" in process 42 goes through "a.zip.tmp42".
    const fs::path tmp = package.string() + ".tmp" + std::to_string(::getpid());
    fs::remove(tmp, ec);
    int code = 0;
    zip_t* z = zip_open(tmp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z) {
        QVLastError::Instance()->SetQVError("The map package \"" + package.string() +
                                            "\" cannot be written: " + ZipErrorText(code) + ".");
        return false;
    }
    std::vector<fs::path> files;
    // The iterator does not descend into linked folders, and links to files are skipped in the
    // loop. An error while walking ends the loop with ec set.
    for (auto it = fs::recursive_directory_iterator(unzipDir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_symlink(ec) || !it->is_regular_file(ec))
            continue;
        files.push_back(it->path());
    }
    // Directory order is not defined, so sorting makes the order of entries depend on the names
    // alone.
    std::sort(files.begin(), files.end());
    // A folder that could not be walked to its end fails the save instead of giving a package with
    // pages left out.
    bool ok = !ec;
    for (const fs::path& file : files) {
        const std::string entry = file.lexically_relative(unzipDir).generic_string();
        // Only names the file, from offset 0 to its end; the contents are read when zip_close
        // runs.
        zip_source_t* src = zip_source_file(z, file.c_str(), 0, -1);
        // A successful zip_file_add takes over src, so it is freed here only when adding failed.
        if (!src || zip_file_add(z, entry.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            if (src)
                zip_source_free(src);
            ok = false;
            break;
        }
    }
    if (!ok) {
        zip_discard(z);
        fs::remove(tmp, ec);
        QVLastError::Instance()->SetQVError("The map package \"" + package.string() +
                                            "\" cannot be written.");
        return false;
    }
    // The archive is really written here. When that fails, z stays valid, so its error text must
    // be read before the handle is discarded.
    if (zip_close(z) != 0) {
        QVLastError::Instance()->SetQVError("The map package \"" + package.string() +
                                            "\" cannot be written: " + zip_strerror(z) + ".");
        zip_discard(z);
        fs::remove(tmp, ec);
        return false;
    }
    if (files.empty()) {
        // libzip writes no file for an empty archive; a package needs pages.
        fs::remove(tmp, ec);
        QVLastError::Instance()->SetQVError("The map folder \"" + unzipDir.string() +
                                            "\" holds no pages to save.");
        return false;
    }
    // Replaces an existing package in one step, so a reader finds either the old one or the new
    // one.
    fs::rename(tmp, package, ec);
    if (ec) {
        fs::remove(tmp, ec);
        QVLastError::Instance()->SetQVError("The map package \"" + package.string() +
                                            "\" cannot be replaced.");
        return false;
    }
    return true;
}

// Looks only at direct children of the pages folder and compares extensions with their case. A
// folder that cannot be read gives the same empty list as one without pages.
std::vector<fs::path> MapPackage::ListPageFiles(const fs::path& unzipDir) {
    std::vector<fs::path> out;
    std::error_code ec;
    const fs::path dir = unzipDir / kPagesFolder;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const auto ext = it->path().extension();
        if ((ext == ".dgraph" || ext == ".l2map") && it->is_regular_file(ec))
            out.push_back(it->path());
    }
    // Gives callers a stable order, independent of how the file system lists the folder.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace canvas
