// Helpers around the embedded Python: start-up of the main interpreter (once per
// process, interpreter lock released afterwards so that runners can open
// sub-interpreters on their threads), the pending error as Python prints it,
// and name replacement in script text outside string literals.
#pragma once

#include "taskcore/TaskcoreExport.h"

#include <cstddef>
#include <functional>
#include <string>

struct _object;
typedef struct _object PyObject;

class TASKCORE_EXPORT PythonHelper {
public:
    // Starts the main interpreter unless it runs already, then releases the
    // interpreter lock. Safe to call many times; true when Python is usable.
    static bool InitializePython();
    // Queues a built-in extension module; only possible before the interpreter
    // has started (false afterwards).
    static bool AddBuiltinModule(const char* name, PyObject* (*initFunc)());

    // The text of a Python str; empty for anything else. Needs the lock.
    static std::string PyUnicode_AsString(PyObject* obj);
    // The pending exception as Python would print it (traceback and message); the
    // exception stays pending. False for none or SystemExit. Needs the lock.
    static bool PyErr_GetInfo(std::string& info);
    // True when `pos` lies inside a string literal of `text`.
    static bool IsInString(const std::string& text, std::size_t pos);
    // Replaces whole identifiers `name` outside string literals.
    static void ReplaceName(std::string& text, const std::string& name, const std::string& replacement);
    // True when `name` is a Python identifier and not a keyword (pure text check).
    static bool IsIdentifier(const std::string& name);
    // `text` as a Python single-quoted string literal with quotes and control
    // characters escaped.
    static std::string QuoteString(const std::string& text);

    // Checks that `expr` is one Python expression. `written` receives the text
    // to put into generated code: `expr` as given, or its canonical form when it
    // holds a comment or a line break. Takes the interpreter lock itself.
    static bool CheckExpression(const std::string& expr, std::string& written, std::string& error);

    // Runs `work` with the interpreter lock held. On a thread that asked for
    // bounded waits (the window thread) the work is done on an errand thread
    // and waited for at most that thread's limit; false when the limit passed
    // (the last error says so). The work may then still run later, so it must
    // own what it reads and writes (shared state, not the caller's locals).
    static bool WithLock(std::function<void()> work);
    // Makes the calling thread one that waits for the lock at most `limitMs`
    // (see WithLock); 0 lets it wait as long as it takes.
    static void SetBoundedLockWaits(int limitMs);
    static constexpr int kWindowLockLimitMs = 3000;

    // Holds the interpreter lock of the calling thread for its lifetime
    // (PyGILState_Ensure / PyGILState_Release). Starts Python when needed.
    class TASKCORE_EXPORT GilLock {
    public:
        GilLock();
        ~GilLock();
        GilLock(const GilLock&) = delete;
        GilLock& operator=(const GilLock&) = delete;

    private:
        int m_state;
    };
};
