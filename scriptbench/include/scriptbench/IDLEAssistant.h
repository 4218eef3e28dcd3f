// The interpreter behind the Python shell: one pool task that runs an
// interactive Python loop in a sub-interpreter of its own, reads its lines
// from the shell view through the shell's channel and writes what the
// statements print back to it. Its runner context lets engine code called
// from shell statements find the shell's log, data folder and cache time.
#pragma once

#include "scriptbench/ShellChannel.h"
#include "scriptbench/StudioInterpreter.h"

#include "taskcore/QVPyPGlobalSet.h"
#include "workpool/Workpool.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace scriptbench {

class ShellRunnerContext : public IQVPESRunnerContext {
public:
    explicit ShellRunnerContext(PESLogger* log) : m_log(log) {}
    virtual ~ShellRunnerContext() = default;
    PESLogger* GetLogger() override { return m_log; }
    std::string GetDataFolder(bool& live) override;
    int GetLiveCacheSeconds() override;

private:
    PESLogger* m_log; // owned by the shell's temporary result
};

// The shell pool's state notifier: the shell needs no news of the pool.
class CIDLEPoolNotify : public workpool::PoolStateNotify {};

class IDLEAssistant : public workpool::Task {
public:
    // banner: whether the first prompt is preceded by the start banner.
    IDLEAssistant(std::shared_ptr<ShellChannel> channel, PESLogger* log, bool banner);
    ~IDLEAssistant() override;
    void OnBegin() override;
    void OnEnd() override;
    int Run(workpool::PoolStateNotify* notify) override;
    void OnCancel() override;

    // One line for the interpreter's loop, asked with prompt (interpreter
    // lock held): shows new output and the primary prompt, waits for the
    // view with the lock released; nothing at the end of input.
    std::optional<std::string> ReadLine(const std::string& prompt);

    // The banner text (a Python string literal, ending in a line feed).
    static std::string Banner();
    // Called by the interpreter for every line the statements run (lock
    // held): stops the statement when asked and lets other threads have the
    // lock now and then. False with KeyboardInterrupt raised.
    bool OnTrace();

private:
    std::shared_ptr<ShellChannel> m_channel;
    bool m_banner;
    std::string m_shown; // the redirector's buffer as far as it was shown
    StudioInterpreter m_interp;
    std::unique_ptr<ShellRunnerContext> m_context;
    std::chrono::steady_clock::time_point m_lastYield;
    unsigned m_traceCount = 0;
};

// Raises KeyboardInterrupt in the statement the shell's interpreter runs, so
// that a shell that closes need not wait for it. It waits for the
// interpreter lock: the view calls it on its errand thread.
void InterruptShellStatement(ShellChannel& channel);

} // namespace scriptbench
