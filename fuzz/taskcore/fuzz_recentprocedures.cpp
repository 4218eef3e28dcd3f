// The studio's "RecentProcedures.xml": read and written again.
// Seeds: scriptbench/resource.
#include "FuzzEnv.h"

#include "scriptbench/RecentProcedureStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzenv::StartEngine();
    const std::filesystem::path file = fuzzenv::Root() / "recent" / "RecentProcedures.xml";
    // WriteFile makes the "recent" folder, which Root does not, and truncates the file, so nothing
    // of an earlier, longer input or its saved form stays behind.
    fuzzenv::WriteFile(file, data, size);
    RecentProcedureStore store(file.string());
    if (!store.Load())
        return 0;
    store.Save();
    RecentProcedureStore again(file.string());
    again.Load();
    return 0;
}
