// A task result's zip archive as it is imported: its comment (the name the
// result was exported under) and the extraction of its entries into one
// folder. Entries that climb out, are absolute or are links are refused, and
// the sizes the entries declare are checked against the limits before
// anything is written; what is written is counted against them too.
#pragma once

#include "taskcore/TaskcoreExport.h"

#include <cstdint>
#include <memory>
#include <string>

struct zip;

class TASKCORE_EXPORT PESResultArchive {
public:
    struct Limits {
        std::uint64_t maxEntryBytes = 256ull << 20;
        std::uint64_t maxTotalBytes = 1024ull << 20;
        std::uint64_t maxEntries = 100000;
        // "Procedure" ResultArchiveMaxEntryMB (256), ResultArchiveMaxTotalMB
        // (1024) and ResultArchiveMaxEntries (100000) of the user's settings.
        static Limits FromSettings();
    };

    PESResultArchive();
    ~PESResultArchive();
    PESResultArchive(const PESResultArchive&) = delete;
    PESResultArchive& operator=(const PESResultArchive&) = delete;

    // False, with `error` set, when the file is not a zip archive.
    bool Open(const std::string& path, std::string& error);
    // The archive's comment; empty when it has none.
    const std::string& GetComment() const { return m_comment; }
    // Writes every entry below `folder`, which must exist. False, with `error`
    // naming the archive and the first fault, when an entry is refused or
    // cannot be written; what was written by then stays for the caller to remove.
    bool ExtractTo(const std::string& folder, const Limits& limits, std::string& error);

private:
    struct Closer {
        void operator()(zip* archive) const;
    };
    std::string m_path;
    std::string m_comment;
    std::unique_ptr<zip, Closer> m_archive;
};
