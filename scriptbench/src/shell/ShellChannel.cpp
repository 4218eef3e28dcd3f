// The mailbox between the shell view and its interpreter thread.
#include "scriptbench/ShellChannel.h"

#include "scriptbench/ScriptbenchIds.h"

#include "win32/Messages.h"

#include <chrono>

namespace scriptbench {

// Passes text both ways between a window and an interpreter thread under one mutex. Output gathers
// in a single string and a posted message tells the window to fetch it; input lines queue in order
// and wake the thread through a condition variable. Setting the closing flag wakes nobody, so
// SignalInput has to follow it: the reader looks at the flag only once its wait returns.
void ShellChannel::SetView(HWND view) {
    std::lock_guard lock(m_mutex);
    m_view = view;
}

void ShellChannel::PostOutput(const std::string& text) {
    HWND view;
    {
        std::lock_guard lock(m_mutex);
        m_output += text;
        view = m_view;
    }
    // Posted after the lock is released; with no view set, the text stays in m_output until
    // TakeOutput.
    if (view)
        ::PostMessage(view, kMsgShellOutput, 1, 0);
}

void ShellChannel::WaitForInput() {
    std::unique_lock lock(m_mutex);
    // The flag and the queue are both tested, so a signal or line that arrives before the wait is
    // not lost.
    m_changed.wait(lock, [this] { return m_inputReady || !m_input.empty(); });
    // Uses up the signal; left set, it would end the next wait with no line queued.
    m_inputReady = false;
}

std::string ShellChannel::TakeInput() {
    std::lock_guard lock(m_mutex);
    if (m_input.empty())
        return {};
    std::string line = std::move(m_input.front());
    m_input.pop_front();
    return line;
}

bool ShellChannel::IsClosing() const {
    std::lock_guard lock(m_mutex);
    return m_closing;
}

void ShellChannel::SetTaskEnded() {
    {
        std::lock_guard lock(m_mutex);
        m_taskEnded = true;
    }
    m_changed.notify_all();
}

std::string ShellChannel::TakeOutput() {
    std::lock_guard lock(m_mutex);
    std::string text;
    text.swap(m_output);
    return text;
}

void ShellChannel::SubmitInput(const std::string& line) {
    {
        std::lock_guard lock(m_mutex);
        m_input.push_back(line);
    }
    m_changed.notify_all();
}

void ShellChannel::SetClosing(bool closing) {
    std::lock_guard lock(m_mutex);
    m_closing = closing;
}

void ShellChannel::SignalInput() {
    {
        std::lock_guard lock(m_mutex);
        m_inputReady = true;
    }
    m_changed.notify_all();
}

bool ShellChannel::WaitForTaskEnded(int ms) {
    std::unique_lock lock(m_mutex);
    // False means the time ran out first.
    return m_changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_taskEnded; });
}

bool ShellChannel::TaskEnded() const {
    std::lock_guard lock(m_mutex);
    return m_taskEnded;
}

void ShellChannel::ResetEvents() {
    std::lock_guard lock(m_mutex);
    // Pending output and the closing flag are left as they are.
    m_inputReady = false;
    m_input.clear();
    m_taskEnded = false;
}

} // namespace scriptbench
