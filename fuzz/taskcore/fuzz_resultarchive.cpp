// Import of a task result's zip archive: extracted into a scratch folder
// within small limits, then read as a result.
// Seeds: fuzz/taskcore/seeds/resultarchive.
#include "FuzzEnv.h"

#include "taskcore/PESResultArchive.h"
#include "taskcore/PESTaskResult.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzenv::StartEngine();
    const std::filesystem::path file = fuzzenv::Root() / "archive.zip";
    fuzzenv::WriteFile(file, data, size);
    const std::filesystem::path folder = fuzzenv::FreshFolder("resultarchive/result");
    PESResultArchive archive;
    std::string error;
    if (!archive.Open(file.string(), error))
        return 0;
    PESResultArchive::Limits limits;
    limits.maxEntryBytes = 1 << 20;
    limits.maxTotalBytes = 4 << 20;
    limits.maxEntries = 1000;
    if (!archive.ExtractTo(folder.string(), limits, error)) {
        if (error.empty())
            abort(); // a refusal always says why
        return 0;
    }
    // Nothing may land outside the result's folder.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder.parent_path(), ec))
        if (entry.path() != folder)
            abort();
    PESTaskResult result;
    result.Load(folder.string(), false);
    return 0;
}
