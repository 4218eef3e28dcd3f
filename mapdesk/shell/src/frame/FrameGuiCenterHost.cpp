/*
 * Carries out the GUI centre's requests on the main frame, its docking panes, its object browser
 * and the mini-map windows. Install hands an instance to the centre, and after that most calls
 * look up the frame afresh and pass the work on to it or to its browser. While the application has
 * no main window yet, the lookup falls back on a window handle set through SetFrameBeingCreated,
 * so the frame has to register itself for calls made during its own creation. Without a frame the
 * calls that need one do nothing, or return false, null or 0.
 */
#include "shell/FrameGuiCenterHost.h"

#include "browser/ObjectBrowser.h"
#include "shell/GuiApp.h"
#include "shell/MainFrm.h"
#include "shell/ShellUtils.h"

#include "canvas/XCommands.h"
#include "centres/GuiCenterImpl.h"
#include "corelib/DeviceType.h"
#include "corelib/GlobalTipConfig.h"
#include "corelib/QVFileSystem.h"
#include "maps/CChildFrame.h"
#include "maps/CDropAssistant.h"
#include "maps/CExTopView.h"
#include "maps/CTopologyView.h"
#include "maps/MapDrawing.h"
#include "maps/minimap/CMinMapWnd.h"
#include "maps/minimap/CMinMapWndManager.h"
#include "mfc/CWinApp.h"
#include "outside/NotAvailable.h"
#include "outside/search/GuiSearchCenter.h"
#ifdef MAPDESK_SHELL_HAS_MAPFILES
#include "mapfiles/CValidateMapPaneDlg.h"
#endif

#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

// Returned by reference because SetFrameBeingCreated writes through it and Frame reads it. It
// holds a handle, not an object pointer, so the frame object is looked up from the handle at each
// use.
HWND& FrameBeingCreated() {
    static HWND frame = nullptr;
    return frame;
}

// The application's main window, or the frame being created before that.
CMainFrame* Frame() {
    // The main window wins whenever it is a CMainFrame, so a handle still set after creation does
    // no more than go unread.
    if (auto* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
        return main;
    HWND creating = FrameBeingCreated();
    return creating != nullptr ? dynamic_cast<CMainFrame*>(CWnd::FromHandle(creating)) : nullptr;
}

// The object browser behind the Workspace pane.
ObjectBrowser* Browser() {
    CMainFrame* frame = Frame();
    return frame ? frame->GetObjectBrowser() : nullptr;
}

// The object browser with the Workspace pane shown (and so made) first, so
// that what it selects is seen.
ObjectBrowser* ShownBrowser() {
    CMainFrame* frame = Frame();
    if (!frame || !frame->FindPane(FrameGuiCenterHost::kWorkspacePaneId))
        return nullptr;
    // The pane has to be shown before its window is asked for, since showing is what makes it. If
    // there is still no window afterwards, the caller gets null and selects nothing.
    frame->ShowDockingPane(FrameGuiCenterHost::kWorkspacePaneId, true);
    return frame->GetWorkspacePane() ? frame->GetObjectBrowser() : nullptr;
}

} // namespace

// The argument is ignored. False means there was no browser to refresh, not that a refresh failed.
bool FrameGuiCenterHost::RefreshObjectBrowser(bool) {
    ObjectBrowser* browser = Browser();
    if (!browser)
        return false;
    browser->Refresh();
    return true;
}

bool FrameGuiCenterHost::ShowObjectBrowserSiteProperties() {
    ObjectBrowser* browser = Browser();
    if (!browser)
        return false;
    browser->ShowSiteProperties();
    return true;
}

bool FrameGuiCenterHost::FillMplsClouds() {
    ObjectBrowser* browser = Browser();
    if (!browser)
        return false;
    browser->FillMplsClouds();
    return true;
}

bool FrameGuiCenterHost::RefreshAttachedDeviceList() {
    ObjectBrowser* browser = Browser();
    if (!browser)
        return false;
    browser->RefreshAttachedView();
    return true;
}

bool FrameGuiCenterHost::IsSearchRunning() {
    return GuiSearchCenter::Instance()->IsSearchRunning();
}

void FrameGuiCenterHost::ShowGlobalTip(const std::string& text, bool show) {
    std::string shown;
    // The tip configuration is asked only when a tip is to be shown, and it supplies the text to
    // display through its second argument. When it declines, the present status text stays. With
    // show false the text argument is not used and the status text is emptied.
    if (show && !CGlobalTipConfig::IsTipShow(text, shown))
        return;
    if (CMainFrame* frame = Frame())
        frame->SetStatusText(show ? shown.c_str() : "");
}

CWnd* FrameGuiCenterHost::GetMainFrame() {
    return Frame();
}

bool FrameGuiCenterHost::IsMainFrame(CWnd* wnd) {
    return dynamic_cast<CMainFrame*>(wnd) != nullptr;
}

// Waits for the frame to handle the message. A result of 0 can mean either that there is no frame
// or that the handler itself returned 0.
long FrameGuiCenterHost::SendToMainFrame(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    CWnd* frame = GetMainFrame();
    return frame ? static_cast<long>(frame->SendMessage(message, wParam, lParam)) : 0;
}

CXTPDockingPane* FrameGuiCenterHost::FindPane(unsigned paneId) {
    CMainFrame* frame = Frame();
    return frame ? frame->FindPane(paneId) : nullptr;
}

void FrameGuiCenterHost::ShowDockingPane(unsigned paneId, bool show) {
    if (CMainFrame* frame = Frame())
        frame->ShowDockingPane(paneId, show);
}

// Selecting a closed pane opens it, with its window attached on first show.
void FrameGuiCenterHost::SelectPane(unsigned paneId) {
    CMainFrame* frame = Frame();
    if (!frame || !frame->FindPane(paneId))
        return;
    // An open pane is not shown again, only selected. An unknown pane id has already returned
    // above.
    if (!frame->IsPaneOpen(paneId))
        frame->ShowDockingPane(paneId, true);
    frame->SelectPane(paneId);
}

bool FrameGuiCenterHost::IsPaneOpen(unsigned paneId) {
    CMainFrame* frame = Frame();
    return frame && frame->IsPaneOpen(paneId);
}

void FrameGuiCenterHost::SetPaneTitle(unsigned paneId, const std::string& title) {
    SetDockingPaneTitle(FindPane(paneId), title);
}

// The pane arrives as an untyped pointer and is cast without a check, so the caller must pass a
// CXTPDockingPane or null. Null is ignored.
void FrameGuiCenterHost::SetDockingPaneTitle(void* pane, const std::string& title) {
    if (pane)
        static_cast<CXTPDockingPane*>(pane)->SetTitle(title.c_str());
}

centres::IValidateMapPane* FrameGuiCenterHost::CreateValidateMapPane() {
#ifdef MAPDESK_SHELL_HAS_MAPFILES
    // The unique pointer owns the dialog until its window exists. On success release() passes
    // ownership to the caller; if no window could be made, the dialog is deleted here and the
    // caller gets null.
    auto pane = std::make_unique<CValidateMapPaneDlg>(Frame());
    return pane->GetPaneWindow(Frame()) ? pane.release() : nullptr;
#else
    return nullptr;
#endif
}

int FrameGuiCenterHost::GetBusyCount() {
    CMainFrame* frame = Frame();
    return frame ? frame->GetBusyCount() : 0;
}

// Through the frame's progress, so that its animation follows the count.
void FrameGuiCenterHost::ChangeBusyCount(int delta) {
    CMainFrame* frame = Frame();
    if (!frame)
        return;
    // One progress call is made per unit: a delta of 3 makes three start calls, and -2 makes two
    // calls with 100 of 100. After a positive delta the first loop leaves 0, so the second does
    // not run.
    for (; delta > 0; --delta)
        frame->ShowProgress(-1, 100);
    for (; delta < 0; ++delta)
        frame->ShowProgress(100, 100);
}

void FrameGuiCenterHost::StoreStatusText(const std::string& text) {
    if (CMainFrame* frame = Frame())
        frame->StoreStatusText(text.c_str());
}

bool FrameGuiCenterHost::LocateDevice(const std::string& hostName) {
    ObjectBrowser* browser = ShownBrowser();
    return browser && browser->LocateDevice(hostName) != nullptr;
}

bool FrameGuiCenterHost::LocateDeviceChild(int deviceType, const std::string& hostName,
                                           const std::string& childText) {
    ObjectBrowser* browser = ShownBrowser();
    return browser && browser->LocateDeviceChild(deviceType, hostName, childText) != nullptr;
}

// The traffic path dialog from a device's route table (its device and a
// destination) or from the command-line window (an address and one).
void FrameGuiCenterHost::DiscoverPath(const std::string& source, const std::string& destination,
                                      const std::string& mask, bool, bool fromAddress) {
    CMainFrame* frame = Frame();
    if (!frame)
        return;
    // The source is passed last to both frame methods, after the destination and mask, unlike the
    // order of this method's own parameters. Only its meaning differs: an address in the first
    // call, a device in the second.
    if (fromAddress)
        frame->DiscoverPathFromIp(destination, mask, source);
    else
        frame->DiscoverPathFromDevice(destination, mask, source);
}

void FrameGuiCenterHost::Install() {
    GuiCenterImpl::GetInstance()->SetHost(std::make_shared<FrameGuiCenterHost>());
}

// The handle is read at the moment of the call, so the window must already have one. Passing null
// clears the entry.
void FrameGuiCenterHost::SetFrameBeingCreated(CMainFrame* frame) {
    FrameBeingCreated() = frame ? frame->m_hWnd : nullptr;
}

// The command-line window's device on a fresh mini-map, at a random spot
// near its top-left corner.
bool FrameGuiCenterHost::DropDeviceOnMiniMap(const std::string& name, int subType, std::string& message) {
    CMinMapWnd* wnd = CMinMapWndManager::Instance()->CreateMiniMapWnd(message);
    if (!wnd)
        return false;
    wnd->ShowWindow(SW_SHOW);
    wnd->ResetMap();
    CExTopView* view = wnd->GetView();
    if (!view || !view->GetNetMap())
        return false;
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // Each coordinate falls between 50 and 249, as the remainder runs from 0 to 199.
    const int x = 50 + std::rand() % 200;
    const int y = 50 + std::rand() % 200;
    canvas::CXCmdMultiple bundle;
    // An unknown device has its own drawing routine. Other types go through the drop assistant,
    // which is given the name twice. Both record into the same local bundle.
    if (subType == DeviceType::unknown_device) {
        QPoint at(x, y);
        maps::AddUnknownDevice(*view->GetNetMap(), name, at, bundle);
    } else {
        maps::CDropAssistant(*view).AddDeviceToMap(subType, x, y, name, name, &bundle, false, false);
    }
    view->Invalidate(TRUE);
    // Paints the invalidated view at once instead of waiting for the next paint message.
    view->UpdateWindow();
    return true;
}

CWnd* FrameGuiCenterHost::OpenMiniMapInChild(const std::string& path, std::string& message,
                                             canvas::CNetMap*& map, CWnd* parent) {
    return CMinMapWndManager::Instance()->OpenMapInChild(path, message, map, parent);
}
