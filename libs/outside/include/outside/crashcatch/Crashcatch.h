// The crash reporter's loader. The reporter is an optional module
// ("libcrashcatch.so" in the module folder); when it is present it learns the
// address of the single-instance handle through its "SetSingleMutex" export.
#pragma once

#include <string>

namespace crashcatch {

// True when the reporter module loaded. A missing export is silent.
bool LoadReporter(void* singleMutexAddress);
// The module's file name as the message names it.
std::string ModuleFileName();

} // namespace crashcatch
