// A task result's "index.xml" over a folder with two small run logs: read
// with its logs, their pages prepared, written again and read back.
// Seeds: fuzz/taskcore/seeds/resultindex.
#include "FuzzEnv.h"

#include "taskcore/PESTaskResult.h"

#include <cstdlib>
#include <cstring>

namespace {
const char* const kLog =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<logger version=\"1.0\"><head><error>1</error>"
    "<woring>0</woring><params><param><name>dev</name><is_target>1</is_target><data><type>100</type>"
    "<paramtype>10</paramtype><value>R1</value></data></param></params><folder>first</folder></head>"
    "<body/></logger>\n";
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzenv::StartEngine();
    const std::filesystem::path folder = fuzzenv::FreshFolder("resultindex");
    for (const char* name : {"1.xml", "2.xml"})
        fuzzenv::WriteFile(folder / name, reinterpret_cast<const uint8_t*>(kLog), strlen(kLog));
    fuzzenv::WriteFile(folder / "index.xml", data, size);
    PESTaskResult result;
    if (!result.Load(folder.string(), false))
        return 0;
    const size_t logs = result.GetAllLogger().size();
    result.Save();
    PESTaskResult again;
    if (!again.Load(folder.string(), false) || again.GetAllLogger().size() != logs)
        abort();
    return 0;
}
