// The engine's clonable families: an object knows its class id and can make a
// fresh object of its own class; a factory per family keeps one prototype per
// class id and clones it on demand (documents, run-parameter values, log entities).
#pragma once

#include "taskcore/TaskcoreExport.h"

#include <map>
#include <vector>

template <class Base> class IDynCreateClass {
public:
    virtual ~IDynCreateClass() = default;
    // The class id under which the prototype of this class is registered.
    virtual int GetType() const = 0;
    virtual const char* GetTypeName() = 0;
    // A new default object of the same class; the caller owns it.
    virtual Base* CreateObj() = 0;
    // Copies this object's data into `other`; refuses null and other classes.
    virtual bool CopyTo(Base* other) { return other != nullptr && other->GetType() == GetType(); }

    Base* Clone() {
        Base* obj = CreateObj();
        if (obj != nullptr) {
            CopyTo(obj);
        }
        return obj;
    }
    void Release() { delete this; }
};

template <class Base> class DynCreateClassFactory {
public:
    using Prototype = IDynCreateClass<Base>;

    // The process-wide factory of the family; destroyed at exit with its prototypes.
    static DynCreateClassFactory* Instance() {
        static DynCreateClassFactory factory;
        return &factory;
    }

    DynCreateClassFactory(const DynCreateClassFactory&) = delete;
    DynCreateClassFactory& operator=(const DynCreateClassFactory&) = delete;
    ~DynCreateClassFactory() {
        for (auto& entry : m_prototypes) {
            delete entry.second;
        }
    }

    // Takes ownership of `prototype` unless it is null or its class id is taken.
    bool Add(Prototype* prototype) {
        if (prototype == nullptr) {
            return false;
        }
        return m_prototypes.emplace(prototype->GetType(), prototype).second;
    }

    // A new object of class `id`, initialised from the prototype; the caller owns it.
    Base* CreateClass(int id) {
        if (id < 0) {
            return nullptr;
        }
        auto it = m_prototypes.find(id);
        if (it == m_prototypes.end()) {
            return nullptr;
        }
        Base* obj = it->second->CreateObj();
        if (obj != nullptr) {
            it->second->CopyTo(obj);
        }
        return obj;
    }

    std::vector<Prototype*> GetAllRegisters() const {
        std::vector<Prototype*> all;
        all.reserve(m_prototypes.size());
        for (const auto& entry : m_prototypes) {
            all.push_back(entry.second);
        }
        return all;
    }

private:
    DynCreateClassFactory() = default;
    std::map<int, Prototype*> m_prototypes;
};
