// Run-parameter values in XML ("param" elements holding name, is_target and
// data, as run logs store them): read, written and read back equal, and the
// order of named values (which keys maps) stays a strict weak order.
// Seeds: fuzz/taskcore/seeds/runparam.
#include "FuzzEnv.h"

#include "taskcore/QVPESRunParamTypeData.h"

#include "corelib/CMarkup.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzenv::StartEngine();
    CMarkup xml;
    if (!xml.SetDoc(std::string(reinterpret_cast<const char*>(data), size)) || !xml.FindElem())
        return 0;
    xml.IntoElem();
    std::vector<QVPESRunParamData> values;
    while (xml.FindElem("param") && values.size() < 8) {
        xml.IntoElem();
        QVPESRunParamData value;
        if (value.LoadFromXml(xml))
            values.push_back(value);
        xml.OutOfElem();
    }
    for (const auto& value : values) {
        CMarkup out;
        out.AddElem("param");
        out.IntoElem();
        if (!value.SaveToXml(out))
            continue;
        CMarkup back;
        back.SetDoc(out.GetDoc());
        back.FindElem("param");
        back.IntoElem();
        QVPESRunParamData read;
        if (!read.LoadFromXml(back) || !(read == value))
            abort();
    }
    for (const auto& a : values) {
        if (a < a)
            abort();
        for (const auto& b : values) {
            if (a < b && b < a)
                abort();
            for (const auto& c : values) {
                if (a < b && b < c && !(a < c))
                    abort();
                const bool ab = !(a < b) && !(b < a);
                const bool bc = !(b < c) && !(c < b);
                const bool ac = !(a < c) && !(c < a);
                if (ab && bc && !ac)
                    abort();
            }
        }
    }
    return 0;
}
