// Reads and writes the interpreter's own fields, as the engine's hand-over does.
#define Py_BUILD_CORE 1
#include <Python.h>

#if PY_VERSION_HEX >= 0x030B0000 && PY_VERSION_HEX < 0x030C0000
#undef HAVE_STD_ATOMIC
#include "internal/pycore_interp.h"
#include "internal/pycore_runtime.h"
#define RUNTEST_HOLDER_REQUEST 1
#endif

#include "HolderRequest.h"

namespace runtest {

bool SetHoldersRequest(bool request, bool breaker) {
#if defined(RUNTEST_HOLDER_REQUEST)
    _gil_runtime_state& gil = _PyRuntime.ceval.gil;
    PyThread_type_lock listLock = _PyRuntime.interpreters.mutex;
    if (!listLock)
        return false;
    PyThread_acquire_lock(listLock, WAIT_LOCK);
    bool done = false;
    auto* holder = reinterpret_cast<PyThreadState*>(_Py_atomic_load_relaxed(&gil.last_holder));
    if (_Py_atomic_load_relaxed(&gil.locked) > 0)
        for (PyInterpreterState* i = PyInterpreterState_Head(); i && !done; i = PyInterpreterState_Next(i))
            for (PyThreadState* t = PyInterpreterState_ThreadHead(i); t && !done; t = PyThreadState_Next(t))
                if (t == holder) {
                    _Py_atomic_store_relaxed(&i->ceval.gil_drop_request, request ? 1 : 0);
                    _Py_atomic_store_relaxed(&i->ceval.eval_breaker, breaker ? 1 : 0);
                    done = true;
                }
    PyThread_release_lock(listLock);
    return done;
#else
    return false;
#endif
}

} // namespace runtest
