// Reading a task result's zip archive into a folder, within size limits.
#include "taskcore/PESResultArchive.h"

#include "corelib/CGlobalSet.h"

#include <zip.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Why an archive entry may not be extracted, or empty when it may.
std::string UnsafeEntryReason(const std::string& name, zip_t* archive, zip_uint64_t index) {
    if (name.empty())
        return "empty name";
    if (name.find('\0') != std::string::npos)
        return "NUL in the name";
    // Either slash counts as a leading separator, and a colon in second place refuses drive forms
    // such as "C:x" as well as "C:\x".
    if (name[0] == '/' || name[0] == '\\' || (name.size() > 1 && name[1] == ':'))
        return "absolute path";
    std::string part;
    // The loop runs one step past the last character so that a final part with no separator after
    // it is compared too: in "a/.." the ".." is only complete at i = 4. Whole parts are compared,
    // so "a..b" passes.
    for (size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '/' || name[i] == '\\') {
            if (part == "..")
                return "leaves the result folder";
            part.clear();
        } else {
            part += name[i];
        }
    }
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &opsys, &attributes) == 0 &&
        opsys == ZIP_OPSYS_UNIX) {
        // For entries made on Unix the upper 16 bits hold the file mode, which is where a symbolic
        // link shows.
        const mode_t mode = attributes >> 16;
        if (S_ISLNK(mode))
            return "link";
    }
    return "";
}

// Reads a limit in megabytes and returns bytes. Zero or a negative setting falls back to def. The
// value is widened before the shift, since 4096 MB is already 2^32 bytes and would not fit an int;
// 256 gives 268435456.
std::uint64_t Megabytes(const char* key, int def) {
    const int mb = CGlobalSet::GetConf().GetIntValue("Procedure", key, def);
    return static_cast<std::uint64_t>(mb > 0 ? mb : def) << 20;
}

} // namespace

// Discarding frees the handle without writing anything back, which suits an archive opened
// read-only.
void PESResultArchive::Closer::operator()(zip* archive) const {
    if (archive)
        zip_discard(archive);
}

PESResultArchive::Limits PESResultArchive::Limits::FromSettings() {
    Limits limits;
    limits.maxEntryBytes = Megabytes("ResultArchiveMaxEntryMB", 256);
    limits.maxTotalBytes = Megabytes("ResultArchiveMaxTotalMB", 1024);
    const int entries = CGlobalSet::GetConf().GetIntValue("Procedure", "ResultArchiveMaxEntries", 100000);
    limits.maxEntries = static_cast<std::uint64_t>(entries > 0 ? entries : 100000);
    return limits;
}

PESResultArchive::PESResultArchive() = default;
PESResultArchive::~PESResultArchive() = default;

// The old comment is cleared first, so a failed open does not leave the previous archive's comment
// behind. The path is kept for the messages of ExtractTo.
bool PESResultArchive::Open(const std::string& path, std::string& error) {
    m_path = path;
    m_comment.clear();
    int zerr = 0;
    m_archive.reset(zip_open(path.c_str(), ZIP_RDONLY, &zerr));
    if (!m_archive) {
        error = "The system failed to open the file.";
        return false;
    }
    int length = 0;
    const char* comment = zip_get_archive_comment(m_archive.get(), &length, ZIP_FL_ENC_GUESS);
    // The text belongs to the archive handle, so it is copied, bounded by the length reported.
    if (comment && length > 0)
        m_comment.assign(comment, static_cast<size_t>(length));
    return true;
}

// Works in two passes over the same indexes: the first fills names and refuses bad entries, the
// second writes. The folder must already exist, and error is set only when false is returned.
bool PESResultArchive::ExtractTo(const std::string& folder, const Limits& limits, std::string& error) {
    zip_t* archive = m_archive.get();
    if (!archive) {
        error = "The system failed to open the file.";
        return false;
    }
    // Always returns false, so that a check can set the message and leave in one statement.
    auto refuse = [&](const std::string& why) {
        error = "Extract error. " + m_path + ": " + why;
        return false;
    };
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(folder, ec);
    if (ec || !fs::is_directory(root, ec))
        return refuse("the folder " + folder + " cannot be written.");

    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0)
        return refuse("the archive cannot be read.");
    // The cast is sound only after the negative case has been ruled out; -1 would turn into a huge
    // count.
    if (static_cast<std::uint64_t>(count) > limits.maxEntries)
        return refuse("it holds " + std::to_string(count) + " entries, more than the " +
                      std::to_string(limits.maxEntries) + " allowed.");

    // Every entry is checked, and the sizes it declares are added up, before
    // anything is written.
    std::vector<std::string> names(static_cast<size_t>(count));
    std::uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* raw = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
        if (!raw)
            return refuse("entry " + std::to_string(i) + " has no readable name.");
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive, index, ZIP_FL_ENC_GUESS, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            return refuse("the entry \"" + std::string(raw) + "\" cannot be read.");
        std::string entry = raw;
        const std::string why = UnsafeEntryReason(entry, archive, index);
        if (!why.empty())
            return refuse("the entry \"" + entry + "\" was refused (" + why + ").");
        if (st.size > limits.maxEntryBytes)
            return refuse("the entry \"" + entry + "\" would be " + std::to_string(st.size) +
                          " bytes, more than the " + std::to_string(limits.maxEntryBytes) + " allowed.");
        // The sum is tested after each entry, so it cannot creep far past the limit. With the
        // default limits four entries of 256 MB make exactly 1024 MB and pass; one byte more is
        // refused.
        total += st.size;
        if (total > limits.maxTotalBytes)
            return refuse("the entries would be more than the " + std::to_string(limits.maxTotalBytes) +
                          " bytes allowed in all.");
        // With one separator left, "logs\" is recognised as a folder below and paths split alike
        // on every platform.
        for (char& c : entry)
            if (c == '\\')
                c = '/';
        names[static_cast<size_t>(i)] = entry;
    }

    std::vector<char> buffer(65536);
    std::uint64_t written = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const std::string& entry = names[static_cast<size_t>(i)];
        // Joining an absolute path would replace root altogether, so only the relative part is
        // appended.
        const fs::path target = root / fs::path(entry).relative_path();
        // back() needs a non-empty name, which the first pass has ensured.
        if (entry.back() == '/') {
            fs::create_directories(target, ec);
            if (ec)
                return refuse("the folder \"" + entry + "\" cannot be made.");
            continue;
        }
        // An archive may list a file without listing its folder, so the parent is made here. If
        // that fails, the file does not open and the entry is refused below.
        fs::create_directories(target.parent_path(), ec);
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        if (!file)
            return refuse("the entry \"" + entry + "\" cannot be read.");
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        bool ok = static_cast<bool>(out);
        std::uint64_t entryBytes = 0;
        bool tooLarge = false;
        zip_int64_t n = 0;
        while (ok && (n = zip_fread(file, buffer.data(), buffer.size())) > 0) {
            // The declared size may lie: what is written is counted as well.
            entryBytes += static_cast<std::uint64_t>(n);
            written += static_cast<std::uint64_t>(n);
            // Tested before the write, so the block that crosses a limit never reaches the file.
            if (entryBytes > limits.maxEntryBytes || written > limits.maxTotalBytes) {
                tooLarge = true;
                break;
            }
            ok = static_cast<bool>(out.write(buffer.data(), n));
        }
        zip_fclose(file);
        // Closing flushes the last buffered bytes, so it has to come before the test of out, or a
        // full disk could go unnoticed.
        out.close();
        if (tooLarge)
            return refuse("the entry \"" + entry + "\" is larger than it says or than allowed.");
        // A negative n is a read error from the archive; it is reported with the same message as a
        // failed write.
        if (!ok || n < 0 || !out)
            return refuse("the entry \"" + entry + "\" cannot be written.");
    }
    return true;
}
