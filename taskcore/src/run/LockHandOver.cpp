// The interpreter lock is shared by all sub-interpreters, but in CPython 3.11
// the request to give it up is kept per interpreter: a waiter sets it on its
// own interpreter, so a script busy in another one never sees it and keeps the
// lock for as long as it computes. The run watch passes a waiter's request on
// to the interpreters of the running scripts through these two calls, which
// read and set the same fields as the interpreter's own lock code.
#define Py_BUILD_CORE 1
#include <Python.h>

#if PY_VERSION_HEX >= 0x030B0000 && PY_VERSION_HEX < 0x030C0000
// The internal atomics in their compiler-builtin form, which C++ can read
// (the layout is the same as that of the C11 form).
#undef HAVE_STD_ATOMIC
#include "internal/pycore_interp.h"
#define TASKCORE_LOCK_HANDOVER 1
#endif

#include "LockHandOver.h"

namespace taskcore::lockhandover {

#if defined(TASKCORE_LOCK_HANDOVER)
bool Supported() {
    return true;
}

bool Wanted(PyInterpreterState* interp) {
    return interp && _Py_atomic_load_relaxed(&interp->ceval.gil_drop_request) != 0;
}

void Ask(PyInterpreterState* interp) {
    if (!interp)
        return;
    // The request first: whoever recomputes the breaker then keeps it set.
    _Py_atomic_store_relaxed(&interp->ceval.gil_drop_request, 1);
    _Py_atomic_store_relaxed(&interp->ceval.eval_breaker, 1);
}
#else
bool Supported() {
    return false;
}
bool Wanted(PyInterpreterState*) {
    return false;
}
void Ask(PyInterpreterState*) {}
#endif

} // namespace taskcore::lockhandover
