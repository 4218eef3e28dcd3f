// The registry of the module mediators and the one thing they share.
#include "MediatorShared.h"
#include "centres/ModuleMediators.h"

#include "centres/GuiCenterImpl.h"

#include "outside/notepanel/NotepanelCenter.h"

#include <filesystem>

namespace centres {

// The mediators reach the host through here instead of keeping a pointer of their own. A reference
// gives callers no null to test, unlike m_host inside GuiCenterImpl.
GuiCenterHost& MediatorHost() {
    return GuiCenterImpl::GetInstance()->Host();
}

CWnd* CMiniMapMediator::OpenMapFile(const std::string& path, std::string& message, canvas::CNetMap*& map,
                                    CWnd* parent) {
    // Cleared before the host is called, so a failed opening cannot leave the caller with the
    // pointer of an earlier map.
    map = nullptr;
    return MediatorHost().OpenMiniMapInChild(path, message, map, parent);
}

namespace mediators {

bool ShowFileContent(const std::string& path) {
    if (path.empty())
        return false;
    // The viewer's title is the bare file name: "configs/r1.txt" is shown as "r1.txt".
    const std::string title = std::filesystem::path(path).filename().string();
    return NotepanelCenter::Instance()->ShowStoredConfig(title, path, 0, 0, 0);
}

} // namespace mediators

ModuleMediatorRegistry* ModuleMediatorRegistry::Instance() {
    // Built on the first call and destroyed at program exit, so the mediators' destructors run
    // that late too.
    static ModuleMediatorRegistry registry;
    return &registry;
}

// Members go in the order they are declared (unique_ptr members alone would
// go in reverse).
ModuleMediatorRegistry::~ModuleMediatorRegistry() {
    // A mediator added to the registry needs its own line here, in its place; without one it would
    // be destroyed only after this body, behind all the others.
    m_rtCallBack.reset();
    m_cliCallFunction.reset();
    m_searchMediator.reset();
    m_pathpanelMediator.reset();
    m_miniMapMediator.reset();
    m_monitorMediator.reset();
    m_canvasMediator.reset();
}

CRTCallBackEx* ModuleMediatorRegistry::GetRTCallBack() {
    // Created on the first request and kept, so later calls return the same pointer. The registry
    // owns it; callers must not delete it.
    if (!m_rtCallBack)
        m_rtCallBack = std::make_unique<CRTCallBackEx>();
    return m_rtCallBack.get();
}

CCliCallFunctionEx* ModuleMediatorRegistry::GetCliCallFunction() {
    if (!m_cliCallFunction)
        m_cliCallFunction = std::make_unique<CCliCallFunctionEx>();
    return m_cliCallFunction.get();
}

CSearchAndGuiMediator* ModuleMediatorRegistry::GetSearchMediator() {
    if (!m_searchMediator)
        m_searchMediator = std::make_unique<CSearchAndGuiMediator>();
    return m_searchMediator.get();
}

CPathpanelAndGuiMediator* ModuleMediatorRegistry::GetPathpanelMediator() {
    if (!m_pathpanelMediator)
        m_pathpanelMediator = std::make_unique<CPathpanelAndGuiMediator>();
    return m_pathpanelMediator.get();
}

CMiniMapMediator* ModuleMediatorRegistry::GetMiniMapMediator() {
    if (!m_miniMapMediator)
        m_miniMapMediator = std::make_unique<CMiniMapMediator>();
    return m_miniMapMediator.get();
}

CMonitorAndGuiMediator* ModuleMediatorRegistry::GetMonitorMediator() {
    // The constructor takes the window handle from the main frame as it is at this first request.
    // Asked for before the main frame exists, the mediator would be built with a null handle, and
    // later requests would return that same object.
    if (!m_monitorMediator)
        m_monitorMediator = std::make_unique<CMonitorAndGuiMediator>(MediatorHost().GetMainFrame());
    return m_monitorMediator.get();
}

CCanvasAndGuiMediator* ModuleMediatorRegistry::GetCanvasMediator() {
    if (!m_canvasMediator)
        m_canvasMediator = std::make_unique<CCanvasAndGuiMediator>();
    return m_canvasMediator.get();
}

} // namespace centres
