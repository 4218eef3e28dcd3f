// The markup class: parse, walk every element with the element API, change
// an attribute, write; what it writes must parse again with the same value.
// Seeds: samples/maps/*/DGraphs, samples/procedures, fuzz/regressions/markup.
#include "corelib/CMarkup.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "markup fuzz: %s\n", what);
        std::abort();
    }
}

// Every element, depth first, without recursion: IntoElem on the way down,
// OutOfElem once a level has no more elements.
void Walk(CMarkup& x) {
    int depth = 0;
    for (;;) {
        if (x.FindElem()) {
            x.GetTagName();
            x.GetData();
            for (int n = 0; !x.GetAttribName(n).empty(); ++n)
                x.GetAttrib(x.GetAttribName(n));
            x.ResetChildPos();
            if (x.FindChildElem())
                x.GetChildData();
            x.IntoElem();
            ++depth;
            continue;
        }
        if (depth == 0)
            break;
        x.OutOfElem();
        --depth;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string doc(reinterpret_cast<const char*>(data), size);
    CMarkup x;
    if (!x.SetDoc(doc))
        return 0;
    Walk(x);

    // An attribute of any text (but NUL, which XML cannot hold) survives a
    // write and a read.
    std::string value = doc.substr(0, 64);
    std::erase(value, '\0');
    x.ResetPos();
    if (x.FindElem()) {
        Check(x.SetAttrib("fuzz", value), "SetAttrib failed on the root");
        x.AddChildElem("FuzzChild", value);
    }
    const std::string written = x.GetDoc();
    CMarkup again;
    Check(again.SetDoc(written), "a written document does not parse");
    Walk(again);
    again.ResetPos();
    if (again.FindElem())
        Check(again.GetAttrib("fuzz") == value, "an attribute changed on its way through a file");
    return 0;
}
