// The sub-interpreter a studio task (the syntax check, the shell) runs in on
// its pool thread: made with the interpreter lock taken, the product's Python
// library and the procedure anchors on its module path, ended on the same
// thread.
#pragma once

#include <chrono>
#include <string>
#include <vector>

struct _ts;
typedef struct _ts PyThreadState;

namespace scriptbench {

class StudioInterpreter {
public:
    // Takes the interpreter lock and makes the sub-interpreter current; false
    // (lock given back) when none can be made.
    bool Begin();
    // Ends the sub-interpreter and gives the lock back. Threads that the
    // statements started and that still run keep it alive instead of being
    // cut off.
    void End();
    bool IsActive() const { return m_interp != nullptr; }
    PyThreadState* State() const { return m_interp; }
    // When Begin had the interpreter lock (before the sub-interpreter was made).
    std::chrono::steady_clock::time_point LockTakenAt() const { return m_lockTakenAt; }

    // The library folders, the program's folder and every anchor's folders,
    // appended to sys.path (lock held, interpreter current).
    static void AppendModuleFolders();
    static std::vector<std::string> ModuleFolders();

private:
    PyThreadState* m_interp = nullptr;
    PyThreadState* m_outer = nullptr;
    int m_gilState = 0;
    std::chrono::steady_clock::time_point m_lockTakenAt;
};

} // namespace scriptbench
