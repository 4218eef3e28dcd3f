// The engine's global set and the per-thread run context. The set is built
// once per process; the run context answers, on any thread, which run owns it.
#include "taskcore/QVPyPGlobalSet.h"

#include "taskcore/QVPESAnchor.h"
#include "taskcore/QVPESRunManager.h"
#include "taskcore/QVPESRunParam.h"

#include "corelib/CConf.h"
#include "corelib/QVFileSystem.h"

#include <algorithm>

namespace {
QVPyPGlobalSet* g_instance = nullptr;
}

QVPESContext::~QVPESContext() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_slot.clear();
}

IQVPESRunnerContext* QVPESContext::GetRunnerContext4CurrentThreadID() {
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_slot.find(std::this_thread::get_id());
    return it == m_slot.end() ? nullptr : it->second;
}

void QVPESContext::SetValue(IQVPESRunnerContext* context) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (context == nullptr) {
        m_slot.erase(std::this_thread::get_id());
    } else {
        m_slot[std::this_thread::get_id()] = context;
    }
}

QVPyPGlobalSet* QVPyPGlobalSet::Instance() {
    if (g_instance == nullptr) {
        g_instance = new (std::nothrow) QVPyPGlobalSet();
    }
    return g_instance;
}

QVPyPGlobalSet* QVPyPGlobalSet::Existing() {
    return g_instance;
}

void QVPyPGlobalSet::Destroy() {
    delete g_instance;
    g_instance = nullptr;
}

QVPyPGlobalSet::QVPyPGlobalSet() {
    CConf fixed((QVFileSystem::GetSystemConfFolder() / "fix_Canvas.ini").string());
    const int onlyAnchor = fixed.GetIntValue("global", "EditProcedureAnchor", 0);

    m_anchorManager = new QVPESAnchorManager();
    m_anchorManager->SetOnlyAnchorId(onlyAnchor);
    m_anchorManager->SetAnchor(QVPESAnchor(1, (QVFileSystem::GetSystemResourceFolder() / "Python").string(),
                                           "builtin", "BuiltIn", true));
    // The local procedures are the user's own data: they live in the user folder.
    m_anchorManager->SetAnchor(
        QVPESAnchor(2, (QVFileSystem::GetUserDataFolder() / "Python").string(), "local", "Local", false));

    m_typeManager = new QVPESRunParamTypeManager();
    m_typeManager->FillDefaultTable();

    m_context = new QVPESContext();
}

std::size_t QVPyPGlobalSet::GetMaxScriptBytes() {
    const CConf fixed((QVFileSystem::GetSystemConfFolder() / "fix_Canvas.ini").string());
    const int byDefault = fixed.GetIntValue("Procedure", "MaxScriptMB", kDefaultMaxScriptMB);
    const int mb = CConf("canvas.ini").GetIntValue("Procedure", "MaxScriptMB", byDefault);
    // Whatever the file says, a script is at least 1 MB and at most 1 GB.
    return static_cast<std::size_t>(std::clamp(mb, 1, 1024)) << 20;
}

QVPESRunManager* QVPyPGlobalSet::GetQVPESRunManager() const {
    if (m_runManager == nullptr) {
        m_runManager = new QVPESRunManager();
    }
    return m_runManager;
}

QVPyPGlobalSet::~QVPyPGlobalSet() {
    // The run manager first: its runners end (and clear their thread's entry
    // in the run context) while it is destroyed.
    if (m_runManager) {
        m_runManager->Destroy();
        if (m_runManager->IsRunning()) {
            // A runner that did not stop within the close's wait still uses
            // the manager (its pool announces the run's end to it), the run
            // context, the anchors and the parameter types: all of them stay
            // for the process, which ends next.
            m_runManager = nullptr;
            m_context = nullptr;
            m_anchorManager = nullptr;
            m_typeManager = nullptr;
            return;
        }
    }
    delete m_runManager;
    m_runManager = nullptr;
    delete m_context;
    m_context = nullptr;
    delete m_anchorManager;
    m_anchorManager = nullptr;
    delete m_typeManager;
    m_typeManager = nullptr;
}
