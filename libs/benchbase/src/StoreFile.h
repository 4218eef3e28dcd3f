// Loading a workspace store's own file (saved paths, saved propagations).
#pragma once

#include "corelib/AtomicFile.h"

#include <filesystem>
#include <string>

namespace benchbase_detail {

// Hands the file's text to parse (text -> bool). A file that is there but
// cannot be read or parsed is kept aside as "<file>.unreadable", so that the
// next save does not lose what it held; false then. No file is an empty
// store: true.
template <class Parse> bool LoadStoreFile(const std::filesystem::path& file, Parse parse) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return true;
    std::string text;
    if (ReadWholeFile(file, text) && parse(text))
        return true;
    std::filesystem::rename(file, file.string() + ".unreadable", ec);
    return false;
}

} // namespace benchbase_detail
