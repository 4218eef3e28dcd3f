// The engine's entry: the process-wide global set that owns the anchor
// manager, the parameter type table, the run manager and the run context, and
// the run context that tells script-side code which run owns the calling thread.
#pragma once

#include "taskcore/TaskcoreExport.h"

#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

class PESLogger;
class QVPESAnchorManager;
class QVPESRunParamTypeManager;
class QVPESRunManager;

// What a running procedure's script-side objects need of their run.
class IQVPESRunnerContext {
public:
    virtual PESLogger* GetLogger() = 0;
    // The data folder to read device data from; `live` tells whether it is read live.
    virtual std::string GetDataFolder(bool& live) = 0;
    virtual int GetLiveCacheSeconds() = 0;

protected:
    ~IQVPESRunnerContext() = default;
};

class IQVPESContext {
public:
    virtual IQVPESRunnerContext* GetRunnerContext4CurrentThreadID() = 0;

protected:
    ~IQVPESContext() = default;
};

class TASKCORE_EXPORT QVPESContext final : public IQVPESContext {
public:
    QVPESContext() = default;
    ~QVPESContext();
    QVPESContext(const QVPESContext&) = delete;
    QVPESContext& operator=(const QVPESContext&) = delete;

    // The runner context stored by the calling thread, or null.
    IQVPESRunnerContext* GetRunnerContext4CurrentThreadID() override;
    // Stores `context` for the calling thread; null clears it.
    void SetValue(IQVPESRunnerContext* context);

private:
    std::mutex m_lock;
    std::unordered_map<std::thread::id, IQVPESRunnerContext*> m_slot;
};

class TASKCORE_EXPORT QVPyPGlobalSet {
public:
    // The singleton, created on the first call.
    static QVPyPGlobalSet* Instance();
    // The engine when it exists; none before the first Instance or after Destroy.
    static QVPyPGlobalSet* Existing();
    static void Destroy();

    QVPESAnchorManager* GetQVPESAnchorManager() const { return m_anchorManager; }
    QVPESRunParamTypeManager* GetQVPESRunParamTypeManager() const { return m_typeManager; }
    // Made on first use, so that a process that never runs keeps no pool threads.
    QVPESRunManager* GetQVPESRunManager() const;
    IQVPESContext* GetQVPESRunContext() const { return m_context; }
    // The same object with its setter, for runners and the studio's shell.
    QVPESContext* GetQVPESContext() const { return m_context; }

    // The largest procedure script the engine reads, in bytes: [Procedure]
    // MaxScriptMB of the user's canvas.ini, else of fix_Canvas.ini, else 4 MB.
    // Read at each call, so that a change applies to the next procedure read.
    static std::size_t GetMaxScriptBytes();
    static constexpr int kDefaultMaxScriptMB = 4;

private:
    QVPyPGlobalSet();
    ~QVPyPGlobalSet();
    QVPyPGlobalSet(const QVPyPGlobalSet&) = delete;
    QVPyPGlobalSet& operator=(const QVPyPGlobalSet&) = delete;

    QVPESAnchorManager* m_anchorManager = nullptr;
    QVPESRunParamTypeManager* m_typeManager = nullptr;
    mutable QVPESRunManager* m_runManager = nullptr;
    QVPESContext* m_context = nullptr;
};
