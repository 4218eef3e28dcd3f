// Asking the holder of the interpreter lock to hand it on, across
// sub-interpreters (see LockHandOver.cpp for why this is needed at all).
#pragma once

#include <Python.h>

namespace taskcore::lockhandover {

// True when a thread of `interp` waited a whole switch interval for the lock
// and asked for it (the interpreter's own drop request is set).
bool Wanted(PyInterpreterState* interp);
// Asks the threads of `interp` to give the lock up at their next check, as a
// waiter of that interpreter itself would.
void Ask(PyInterpreterState* interp);
// False where the interpreter's layout is unknown: nothing is then asked.
bool Supported();

} // namespace taskcore::lockhandover
