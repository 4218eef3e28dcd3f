// The script signature reader: the entry function of a procedure script,
// whole or broken, as the studio and the engine read it. Nothing is run.
// Seeds: samples/procedures/quorvane/workspace/procedure/Samples (*.py).
#include "FuzzEnv.h"

#include "taskcore/ScriptSignatureReader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzenv::StartEngine();
    const std::string script(reinterpret_cast<const char*>(data), size);
    ScriptSignatureReader reader;
    if (!reader.Read(script, "QVMain"))
        return 0;
    const ScriptSignatureReader::Result& r = reader.GetResult();
    if (!r.found)
        return 0;
    // The pieces are cut from the text: they never hold more than it.
    if (r.prefix.size() + r.signature.size() + r.body.size() > script.size() + r.prefix.size())
        abort();
    return 0;
}
