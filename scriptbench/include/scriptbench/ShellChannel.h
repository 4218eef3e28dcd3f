// What the shell view and its interpreter thread share: the output waiting to
// be shown, the line just entered, the closing flag and the two events
// (input ready, task ended). The interpreter posts 1124 to the view after it
// has put output here; the view takes it when it handles the message.
#pragma once

#include "win32/Win32Types.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>

namespace scriptbench {

class ShellChannel {
public:
    explicit ShellChannel(HWND view = nullptr) : m_view(view) {}
    void SetView(HWND view);

    // Interpreter side: adds text to what the view shows next and tells the
    // view (message 1124, wParam 1).
    void PostOutput(const std::string& text);
    // Waits, without a time limit, until a line was entered or the shell
    // closes, then resets the input-ready event.
    void WaitForInput();
    // The oldest line entered and not yet taken (lines typed while a
    // statement runs wait their turn).
    std::string TakeInput();
    bool IsClosing() const;
    void SetTaskEnded();

    // View side.
    std::string TakeOutput();
    void SubmitInput(const std::string& line);
    void SetClosing(bool closing);
    void SignalInput();
    // Waits up to ms for the task-ended event; true when it is set.
    bool WaitForTaskEnded(int ms);
    bool TaskEnded() const;
    // Both events back to not signalled (before a new interpreter starts).
    void ResetEvents();

    // Asks the running statement to stop (it raises KeyboardInterrupt at its
    // next line); the interpreter thread takes the request.
    void RequestInterrupt() { m_interrupt = true; }
    bool TakeInterrupt() { return m_interrupt.exchange(false); }

    // The live interpreter (a PyInterpreterState) and its thread, set and
    // cleared by the interpreter thread under InterpreterLock, which it never
    // takes while it holds the interpreter lock.
    void SetInterpreter(void* interp, unsigned long thread) {
        std::lock_guard lock(m_interpLock);
        m_interp = interp;
        m_thread = thread;
    }
    std::mutex& InterpreterLock() { return m_interpLock; }
    void* Interpreter() const { return m_interp; }
    unsigned long InterpreterThread() const { return m_thread; }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    HWND m_view;
    std::string m_output;
    std::deque<std::string> m_input;
    bool m_inputReady = false;
    bool m_taskEnded = false;
    bool m_closing = false;
    std::atomic<bool> m_interrupt{false};
    std::mutex m_interpLock;
    void* m_interp = nullptr;
    unsigned long m_thread = 0;
};

} // namespace scriptbench
