// A ".qvpc" procedure group: read, its script generated, saved (the group and
// its script) and read back. The generated Python is never run.
// Seeds: samples/procedures/quorvane/workspace/procedure/Samples (*.qvpc).
#include "FuzzEnv.h"

#include "taskcore/QVPESComponent.h"

#include "corelib/CGlobalSet.h"

#include <cstdlib>

namespace {
QVPESLocation GroupAt(const std::string& name) {
    QVPESLocation location;
    location.SetAnchorId(3);
    location.SetCatalogName(QVPESCatalogName("\\Fuzz"));
    location.SetName(QVPESName(name));
    location.SetType(enumQVPESTypeComponent);
    return location;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzenv::StartEngine();
    // Scripts of a megabyte at most, so that doubling joins stay quick to refuse.
    static const bool limited = CGlobalSet::GetConf().SetValue("Procedure", "GroupScriptMaxMB", 1);
    (void)limited;
    QVPESLocation input = GroupAt("Input");
    fuzzenv::WriteFile(input.GetFilePath(), data, size);
    QVPESComponent group;
    if (!group.Load(input))
        return 0;
    std::string script;
    group.BuildScriptText(script);

    // What was read is written again and reads back to the same nodes.
    QVPESLocation copy = GroupAt("Copy");
    std::error_code ec;
    std::filesystem::remove(copy.GetFilePath(), ec);
    QVPESLocation scriptOfCopy = copy;
    scriptOfCopy.SetType(enumQVPESTypeProcedure);
    std::filesystem::remove(scriptOfCopy.GetFilePath(), ec);
    if (!group.Save(copy))
        return 0;
    QVPESComponent again;
    if (!again.Load(copy) || again.GetNodes().size() != group.GetNodes().size())
        abort();
    return 0;
}
