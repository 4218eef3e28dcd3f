// Run-time class information and the by-name class registry.
#include "mfc/CObject.h"

#include <map>
#include <string>

CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), nullptr, nullptr};

namespace {
// Held inside a function so that the map is built on first use; AfxClassInit objects may be
// constructed during static initialisation, in no fixed order between source files.
std::map<std::string, CRuntimeClass*>& Classes() {
    static std::map<std::string, CRuntimeClass*> c;
    return c;
}
} // namespace

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    // The walk starts at this class itself, so a class counts as derived from itself.
    for (const CRuntimeClass* c = this; c != nullptr;
         c = c->m_pfnGetBaseClass ? c->m_pfnGetBaseClass() : nullptr) {
        if (c == base)
            return TRUE;
    }
    return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(const char* className) {
    auto it = Classes().find(className ? className : "");
    return it == Classes().end() ? nullptr : it->second;
}

AfxClassInit::AfxClassInit(CRuntimeClass* c) {
    // A second class with the same name replaces the first.
    Classes()[c->m_lpszClassName] = c;
}
