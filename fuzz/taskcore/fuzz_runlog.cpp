// A run log ("<id>.xml" of a result folder): its head and body read, and its
// entries rendered as the result pages show them.
// Seeds: fuzz/taskcore/seeds/runlog.
#include "FuzzEnv.h"

#include "taskcore/PESLogger.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzenv::StartEngine();
    static const std::filesystem::path folder = fuzzenv::FreshFolder("runlog");
    fuzzenv::WriteFile(folder / PESLogger::FileNameOf(1), data, size);
    PESLogger logger(1, nullptr);
    if (!logger.LoadFromFile(folder.string(), true))
        return 0;
    logger.GetHtmlString(3, true);
    logger.GetHtmlString(1, false);
    logger.GetFirstParam().GetDataName();
    return 0;
}
