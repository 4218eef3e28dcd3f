// The module registry. A centre is a process-wide service interface with a
// static Instance and Destroy; the module that implements it registers a
// factory, and every caller reaches the implementation through Instance
// without linking that module. A centre whose factory is not yet registered
// loads its module (lib<GetDefDllName>.so) on the first Instance.
#pragma once

#include <functional>
#include <string>
#include <type_traits>

class CModhubBase;

// The optional entry of a module (extern "C", no arguments) that registers
// its factories again; the registry calls it when a module that stayed
// resident after a Destroy is loaded anew.
inline constexpr const char* kModuleEntryName = "ModhubRegisterModule";

// Returns the implementation; the same object on every call (a function-local
// static in the implementing module).
using ModhubFactory = std::function<CModhubBase*()>;

class CModhubBase {
public:
    virtual ~CModhubBase();
    // The centre's registry key.
    virtual std::string GetDllKey() const;
    // The base name of the module that implements the centre ("" when the
    // program itself registers it): the registry loads lib<name>.so.
    virtual std::string GetDefDllName() const;
    // Called by the centre's Destroy before its module is let go.
    virtual void OnDestroy();

    // From now on this centre's Instance returns what factory returns.
    template <class F>
    requires std::is_invocable_v<F>
    void SetInstance(F factory) {
        SetFactoryFor(GetDllKey(), ModhubFactory([factory]() -> CModhubBase* { return factory(); }));
    }

    // The registry itself, for centre declarations and module initialisers.
    static void SetFactoryFor(const std::string& key, ModhubFactory factory);
    static bool HasFactory(const std::string& key);
    // The implementation of a centre, loading its module when no factory is
    // registered and dllName is not empty; null when there is none.
    static CModhubBase* InstanceFor(const std::string& key, const std::string& dllName);
    // Calls OnDestroy on the implementation, forgets a factory that a module
    // registered and unloads that module. False when the centre had none.
    static bool DestroyFor(const std::string& key);
    // Where modules are looked up: MAPDESK_MODULE_DIR, else "<exe dir>/../lib".
    static std::string GetModuleFolder();
    // True while the module of dllName is loaded by the registry.
    static bool IsModuleLoaded(const std::string& dllName);
};

// The centre's placeholder answers while nobody implements it: every virtual
// operation of a centre has a do-nothing body, so a call to a missing module
// is harmless. An abstract centre gets null instead.
template <class T> T* ModhubCentreInstance(const std::string& key, const std::string& dllName) {
    if (CModhubBase* impl = CModhubBase::InstanceFor(key, dllName))
        return static_cast<T*>(impl);
    if constexpr (std::is_abstract_v<T>) {
        return nullptr;
    } else {
        static T placeholder;
        return &placeholder;
    }
}

// Declares a centre's static Instance and Destroy, its key and module name.
// Use inside the centre's class, which derives from CModhubBase:
//   class ScriptbenchCenter : public CModhubBase {
//       MODHUB_CENTRE(ScriptbenchCenter, "ScriptbenchCenter", "scriptbench")
//   public:
//       virtual void* GetStudioFrame() { return nullptr; }
//   };
#define MODHUB_CENTRE(Class, Key, DllName)                                                                   \
public:                                                                                                      \
    static constexpr const char* kModhubKey = Key;                                                           \
    static constexpr const char* kModhubDll = DllName;                                                       \
    static Class* Instance() {                                                                               \
        return ModhubCentreInstance<Class>(kModhubKey, kModhubDll);                                          \
    }                                                                                                        \
    static bool Destroy() {                                                                                  \
        return CModhubBase::DestroyFor(kModhubKey);                                                          \
    }                                                                                                        \
    std::string GetDllKey() const override {                                                                 \
        return kModhubKey;                                                                                   \
    }                                                                                                        \
    std::string GetDefDllName() const override {                                                             \
        return kModhubDll;                                                                                   \
    }                                                                                                        \
                                                                                                             \
private:

// Registers a module's factory from a static initialiser of that module.
#define MODHUB_REGISTER_FACTORY(Centre, FactoryExpr)                                                         \
    namespace {                                                                                              \
    const bool modhubRegistered_##Centre = [] {                                                              \
        CModhubBase::SetFactoryFor(Centre::kModhubKey,                                                       \
                                   ModhubFactory([]() -> CModhubBase* { return (FactoryExpr)(); }));         \
        return true;                                                                                         \
    }();                                                                                                     \
    }
