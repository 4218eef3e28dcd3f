// The registry of centres: key -> factory, and the modules it loaded. A module
// registers its factory from a static initialiser while dlopen runs, so the
// registry's lock is recursive; a factory is called outside the lock because
// it may itself reach other centres.
#include "modhub/CModhubBase.h"

#include "corelib/QVFileSystem.h"
#include "corelib/QVLastError.h"

#include <log4cpp/Category.hh>

#include <cstdlib>
#include <dlfcn.h>
#include <map>
#include <mutex>

namespace fs = std::filesystem;

namespace {
struct CentreRecord {
    ModhubFactory factory;
    std::string loadedBy; // the module whose loading registered the factory
};

struct Registry {
    std::recursive_mutex mutex;
    std::map<std::string, CentreRecord> centres;
    std::map<std::string, void*> modules; // dll name -> handle
    std::map<std::string, bool> failed;   // modules that could not be loaded
    std::string loading;                  // module being loaded right now
};

Registry& Reg() {
    // Never destroyed: centres are reached from static destructors at exit.
    static Registry* r = new Registry();
    return *r;
}

log4cpp::Category& Log() {
    return log4cpp::Category::getInstance("gui");
}
} // namespace

CModhubBase::~CModhubBase() = default;
std::string CModhubBase::GetDllKey() const {
    return {};
}
std::string CModhubBase::GetDefDllName() const {
    return {};
}
void CModhubBase::OnDestroy() {}

void CModhubBase::SetFactoryFor(const std::string& key, ModhubFactory factory) {
    Registry& r = Reg();
    std::lock_guard lock(r.mutex);
    CentreRecord& rec = r.centres[key];
    rec.factory = std::move(factory);
    rec.loadedBy = r.loading;
}

bool CModhubBase::HasFactory(const std::string& key) {
    Registry& r = Reg();
    std::lock_guard lock(r.mutex);
    auto it = r.centres.find(key);
    return it != r.centres.end() && it->second.factory;
}

std::string CModhubBase::GetModuleFolder() {
    const char* env = std::getenv("MAPDESK_MODULE_DIR");
    if (env && *env)
        return env;
    return QVFileSystem::GetSystemLibFolder().string();
}

bool CModhubBase::IsModuleLoaded(const std::string& dllName) {
    Registry& r = Reg();
    std::lock_guard lock(r.mutex);
    return r.modules.count(dllName) != 0;
}

CModhubBase* CModhubBase::InstanceFor(const std::string& key, const std::string& dllName) {
    Registry& r = Reg();
    ModhubFactory factory;
    {
        std::lock_guard lock(r.mutex);
        auto it = r.centres.find(key);
        if (it != r.centres.end() && it->second.factory) {
            factory = it->second.factory;
        } else if (!dllName.empty() && !r.modules.count(dllName) && !r.failed.count(dllName)) {
            // The module name is the centre's own constant, never outside input;
            // it is still refused when it could name another folder.
            if (dllName.find('/') != std::string::npos || dllName.find("..") != std::string::npos) {
                r.failed[dllName] = true;
                return nullptr;
            }
            fs::path file = fs::path(GetModuleFolder()) / ("lib" + dllName + ".so");
            r.loading = dllName;
            void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
            r.loading.clear();
            if (!handle) {
                const char* err = dlerror();
                Log().error("Modhub: cannot load " + file.string() + ": " + (err ? err : "unknown error"));
                QVLastError::Instance()->SetQVError("Cannot load the module " + file.string(), -1);
                r.failed[dllName] = true;
                return nullptr;
            }
            r.modules[dllName] = handle;
            Log().info("Modhub: loaded " + file.string());
            it = r.centres.find(key);
            if (it == r.centres.end() || !it->second.factory) {
                // A module that stays resident once loaded (it pins itself)
                // does not run its initialisers again after a Destroy; its
                // registration entry puts the factories back.
                using Entry = void (*)();
                if (auto entry = reinterpret_cast<Entry>(dlsym(handle, kModuleEntryName))) {
                    r.loading = dllName;
                    entry();
                    r.loading.clear();
                    it = r.centres.find(key);
                }
            }
            if (it != r.centres.end() && it->second.factory)
                factory = it->second.factory;
            else
                Log().error("Modhub: " + file.string() + " registered no factory for " + key);
        }
    }
    return factory ? factory() : nullptr;
}

bool CModhubBase::DestroyFor(const std::string& key) {
    Registry& r = Reg();
    ModhubFactory factory;
    std::string module;
    {
        std::lock_guard lock(r.mutex);
        auto it = r.centres.find(key);
        if (it == r.centres.end() || !it->second.factory)
            return false;
        factory = it->second.factory;
        module = it->second.loadedBy;
    }
    if (CModhubBase* impl = factory())
        impl->OnDestroy();
    if (module.empty())
        return true;
    // The module's factory and objects go with it: forget every centre it
    // registered, then let it go (its static objects are destroyed then).
    std::lock_guard lock(r.mutex);
    for (auto it = r.centres.begin(); it != r.centres.end();)
        it = it->second.loadedBy == module ? r.centres.erase(it) : std::next(it);
    factory = nullptr;
    auto m = r.modules.find(module);
    if (m != r.modules.end()) {
        dlclose(m->second);
        r.modules.erase(m);
    }
    return true;
}
