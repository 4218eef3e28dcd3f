// The interpreter's calls that change the process and raise no audit event:
// os.umask, os.setpriority, the scheduling calls (sched_setaffinity,
// sched_setscheduler, sched_setparam), os.dup2, os.close and os.closerange,
// os.abort, os.pidfd_open, signal.alarm, signal.setitimer,
// signal.raise_signal, sys.setswitchinterval, _socket.setdefaulttimeout and
// _thread.start_new_thread (start_new). Their entries in the interpreter's
// own method tables are pointed at guards that ask the run's ProcessGuard
// first, so that every way of reaching them (the module's attribute, a
// builtin's __self__, a module made afresh, another interpreter's module,
// threading's own copy) meets the guard.
#pragma once

#include <Python.h>

#include <optional>

namespace taskcore::guardedcalls {

// Once per process (interpreter lock held); before a run interpreter's
// baseline is taken.
void Install();

// The sockets' default timeout through _socket's own calls, negative for
// none; nothing when _socket was not loaded.
std::optional<double> SocketTimeout();
void SetSocketTimeout(double seconds);

} // namespace taskcore::guardedcalls
