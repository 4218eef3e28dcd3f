// CObject and run-time classes: the class name, the base chain for IsKindOf,
// and a factory for classes declared creatable (documents, frames and views
// are made from their CRuntimeClass by the document templates).
#pragma once

#include "win32/Win32Types.h"

#include <cstring>

// Gives classes a run-time identity without C++ RTTI: a static CRuntimeClass record for each
// declared class, linked to its base's record. The DECLARE macros go in the class body and the
// matching IMPLEMENT macros define the record and register it during static initialization. Type
// checks start from the virtual GetRuntimeClass, and the checked cast builds on them.
class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    CObject* (*m_pfnCreateObject)();
    CRuntimeClass* (*m_pfnGetBaseClass)();

    // Returns null for a class without a factory. With the factory IMPLEMENT_DYNCREATE defines,
    // the object comes from plain new and the caller takes it over.
    CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;
    static CRuntimeClass* FromName(const char* className);
};

// Registers a class for CRuntimeClass::FromName.
struct AfxClassInit {
    explicit AfxClassInit(CRuntimeClass* c);
};

class CObject {
public:
    virtual ~CObject() = default;
    static CRuntimeClass classCObject;
    static CRuntimeClass* GetThisClass() { return &classCObject; }
    virtual CRuntimeClass* GetRuntimeClass() const { return &classCObject; }
    BOOL IsKindOf(const CRuntimeClass* c) const { return GetRuntimeClass()->IsDerivedFrom(c); }

protected:
    CObject() = default;
};

#define RUNTIME_CLASS(class_name) (class_name::GetThisClass())

// Leaves the access at public, so members declared after it are public until the next specifier.
#define DECLARE_DYNAMIC(class_name)                                                                          \
public:                                                                                                      \
    static CRuntimeClass class##class_name;                                                                  \
    static CRuntimeClass* GetThisClass() {                                                                   \
        return &class##class_name;                                                                           \
    }                                                                                                        \
    CRuntimeClass* GetRuntimeClass() const override {                                                        \
        return &class##class_name;                                                                           \
    }

#define DECLARE_DYNCREATE(class_name)                                                                        \
    DECLARE_DYNAMIC(class_name)                                                                              \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)

// Use once per class, in a single source file, because it defines a static member. The name is
// pasted into identifiers, so it must be unqualified. For CDocument with base CCmdTarget and no
// factory the record is {"CDocument", sizeof(CDocument), nullptr, &CCmdTarget::GetThisClass}.
// These are all constants, so the record is filled before the registering object's constructor
// runs.
#define MAPDESK_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, pfnNew)                                  \
    CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)),        \
                                                   pfnNew, &base_class_name::GetThisClass};                  \
    static AfxClassInit _init_##class_name(&class_name::class##class_name);

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                                       \
    MAPDESK_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, nullptr)

// Needs a constructor callable without arguments; it may be protected, since CreateObject is a
// member.
#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                                     \
    CObject* class_name::CreateObject() {                                                                    \
        return new class_name;                                                                               \
    }                                                                                                        \
    MAPDESK_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, &class_name::CreateObject)

// The schema argument is dropped, so this equals IMPLEMENT_DYNCREATE.
#define IMPLEMENT_SERIAL(class_name, base_class_name, schema) IMPLEMENT_DYNCREATE(class_name, base_class_name)

// Gives null for a null pointer or an object of another kind. T needs its own DECLARE macro:
// without one, GetThisClass is inherited and the test would accept any object of the base class.
template <class T> T* AfxDynamicDownCast(CObject* p) {
    return (p != nullptr && p->IsKindOf(RUNTIME_CLASS(T))) ? static_cast<T*>(p) : nullptr;
}
#define DYNAMIC_DOWNCAST(class_name, object) AfxDynamicDownCast<class_name>(object)
// Unchecked, unlike DYNAMIC_DOWNCAST: the caller must already know the object's type.
#define STATIC_DOWNCAST(class_name, object) static_cast<class_name*>(object)
