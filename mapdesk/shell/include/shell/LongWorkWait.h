// A close, a restart or the session's quit that comes while long work (an
// import on its worker) holds the workspace waits for it: it is run from the
// frame's own message loop once the work has ended and no modal window is up,
// never from inside the loop the work pumps while it runs.
#pragma once

#include <functional>
#include <string>

class QObject;

namespace shell {

class LongWorkWait {
public:
    // When long work holds the workspace: keeps `action` (once per `what`
    // while `context` lives) to run after it, and answers true; otherwise
    // answers false and the caller goes on at once.
    static bool Defer(QObject* context, const std::string& what, std::function<void()> action);
    // Whether something waits for the work to end (the progress says so).
    static bool AnyWaiting();
    // Whether the waiting actions may run now: nothing holds the workspace
    // and no modal window (with its own loop) is up.
    static bool MayRunNow();
};

} // namespace shell
