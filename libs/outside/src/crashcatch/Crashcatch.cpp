// Loads the optional crash reporter from the module folder. Nothing is built
// under that name on this platform, so the program normally reports it
// missing and goes on.
#include "outside/crashcatch/Crashcatch.h"

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"

#include <dlfcn.h>

namespace crashcatch {

std::string ModuleFileName() {
    return "libcrashcatch.so";
}

bool LoadReporter(void* singleMutexAddress) {
    OUTSIDE_RECORD("Crashcatch::LoadReporter");
    const std::string path = CModhubBase::GetModuleFolder() + "/" + ModuleFileName();
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return false;
    using SetSingleMutexFn = void (*)(void*);
    if (auto fn = reinterpret_cast<SetSingleMutexFn>(::dlsym(module, "SetSingleMutex")))
        fn(singleMutexAddress);
    // The reporter stays loaded for the rest of the process.
    return true;
}

} // namespace crashcatch
