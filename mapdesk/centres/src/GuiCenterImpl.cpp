// The GUI centre: its life, table windows, dialogs and panes, the
// validate-map pane and the workspace tree. Checks, tips, session questions
// and the subscriber live in GuiCenterChecks.cpp; map operations in
// GuiCenterMaps.cpp and GuiCenterDrawing.cpp.
#include "centres/GuiCenterImpl.h"

#include "devicedata/CPropertyBar.h"
#include "devicedata/CShowPropertyDlg.h"
#include "devicedata/PropertyPaneIds.h"
#include "devicedata/VendorModelIds.h"

#include "centres/ContextHelper.h"
#include "centres/TableWindows.h"

#include "corelib/CGlobalSet.h"
#include "corelib/DeviceType.h"
#include "corelib/MessageDispatcher.h"
#include "devstock/GlobalDevstock.h"
#include "mfc/CDocTemplate.h"
#include "mfc/CWinApp.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"
#include "topostore/Topostore.h"
#include "win32/MessageBox.h"
#include "win32/Messages.h"

#include <algorithm>
#include <iterator>

#ifdef MAPDESK_CENTRES_HAS_SESSION
#include "session/IQVAccessToken.h"
#endif

namespace centres {

// The kind is the index, so the rows must stand in the order of the enum's values. A null failure
// message makes ShowTable fail without a message box.
const TableInfo& GetTableInfo(TableKind kind) {
    static const TableInfo kInfo[] = {
        {104, "Vendor Model", "Failed to open the vendor model table. "},
        {4367, "Network Definition", "Failed to open the Network Definition table. "},
        {109, "Device Spec", nullptr},
        {3972, "Port to Protocol List", nullptr},
        {4276, "Internet Boundary Interface", nullptr},
        {3973, "OUI Information", nullptr},
    };
    return kInfo[static_cast<int>(kind)];
}

} // namespace centres

using centres::TableKind;

namespace {

// Sizes m_tables, which is indexed by TableKind; a new kind needs a larger count here and a row in
// GetTableInfo.
constexpr int kTableCount = 6;
constexpr unsigned kIconApplication = 3731;
// The window layer does not name these two; their values are the platform's.
constexpr UINT kWmSetIcon = 0x0080;
constexpr WPARAM kIconSmall = 0;

} // namespace

struct GuiCenterImpl::Table {
    // Null until GetTemplate makes it; not owned here.
    CDocTemplate* tmpl = nullptr;
    // The window by handle: a window that has gone is simply not found.
    HWND window = nullptr;
    // These three may stay null, in which case GetTemplate falls back to the general table
    // classes.
    CRuntimeClass* docClass = nullptr;
    CRuntimeClass* frameClass = nullptr;
    CRuntimeClass* viewClass = nullptr;
};

// Built at the first call, which is also when the centre begins to listen for device changes.
GuiCenterImpl* GuiCenterImpl::GetInstance() {
    static GuiCenterImpl instance;
    return &instance;
}

GuiCenterImpl::GuiCenterImpl() : m_tables(new Table[kTableCount]) {
    m_subscriber = std::make_unique<TheSubscriber>(*this);
    // The dispatcher gets a bare pointer; ownership stays with m_subscriber.
    EventDispatcher::Instance()->Register(kEventDevicesChanged, m_subscriber.get());
}

GuiCenterImpl::~GuiCenterImpl() {
    // The pane was made by the host, so it goes while m_host still holds that host.
    m_validatePane.reset();
    m_subscriber.reset();
}

// A null host is allowed: the methods that need one test for it and answer with false, null or
// nothing done.
void GuiCenterImpl::SetHost(std::shared_ptr<centres::GuiCenterHost> host) {
    m_host = std::move(host);
}

// Call this before the kind's first GetTemplate. A template keeps the classes it was made with, so
// a later change has no effect until ForgetTemplates has run.
void GuiCenterImpl::SetTableClasses(TableKind kind, CRuntimeClass* doc, CRuntimeClass* frame,
                                    CRuntimeClass* view) {
    Table& table = m_tables[static_cast<int>(kind)];
    table.docClass = doc;
    table.frameClass = frame;
    table.viewClass = view;
}

// A null owner gives a message box that belongs to no window.
int GuiCenterImpl::ShowMessage(CWnd* owner, const std::string& text, unsigned flags) {
    return ::MessageBox(owner != nullptr ? owner->GetSafeHwnd() : nullptr, text.c_str(), kProductTitle,
                        flags);
}

// ---- Table windows ----------------------------------------------------------

CDocTemplate* GuiCenterImpl::GetTemplate(TableKind kind) {
    // Made at the first request and reused. OpenTable does not make one itself, so this has to
    // have run for the kind before its window can open.
    Table& table = m_tables[static_cast<int>(kind)];
    if (table.tmpl == nullptr) {
        // Handed to the application, which owns it from then on.
        table.tmpl =
            new CMultiDocTemplate(centres::GetTableInfo(kind).resourceId,
                                  table.docClass ? table.docClass : RUNTIME_CLASS(centres::CTableDocument),
                                  table.frameClass ? table.frameClass : RUNTIME_CLASS(centres::CTableFrame),
                                  table.viewClass ? table.viewClass : RUNTIME_CLASS(centres::CTableView));
    }
    return table.tmpl;
}

// Clears pointers without deleting, since the application owns the templates. The classes stay, so
// the next GetTemplate builds an equal one.
void GuiCenterImpl::ForgetTemplates() {
    for (int i = 0; i < kTableCount; ++i) {
        m_tables[i].tmpl = nullptr;
        m_tables[i].window = nullptr;
    }
}

// The stored handle is checked at each use. Null means that the window was not opened, has gone or
// is not a frame.
CFrameWnd* GuiCenterImpl::LiveTableWindow(TableKind kind) const {
    const Table& table = m_tables[static_cast<int>(kind)];
    if (table.window == nullptr || !IsWindow(table.window)) {
        return nullptr;
    }
    return dynamic_cast<CFrameWnd*>(CWnd::FromHandle(table.window));
}

// Keeps one window per kind: a live one is returned as it is, otherwise document, frame and first
// update follow in that order. Null means no template, no document or no frame.
CFrameWnd* GuiCenterImpl::OpenTable(TableKind kind) {
    if (CFrameWnd* live = LiveTableWindow(kind)) {
        return live;
    }
    Table& table = m_tables[static_cast<int>(kind)];
    // Drops the handle of a window that has gone, so a failure below does not leave it behind.
    table.window = nullptr;
    if (table.tmpl == nullptr) {
        return nullptr;
    }
    CDocument* doc = table.tmpl->CreateNewDocument();
    if (doc == nullptr) {
        return nullptr;
    }
    CFrameWnd* frame = table.tmpl->CreateNewFrame(doc, nullptr);
    if (frame == nullptr) {
        // Without a frame no window would ever close this document, so it is taken out of the
        // template and deleted here.
        table.tmpl->RemoveDocument(doc);
        delete doc;
        return nullptr;
    }
    table.tmpl->InitialUpdateFrame(frame, nullptr, TRUE);
    table.window = frame->GetSafeHwnd();
    frame->SetWindowText(centres::GetTableInfo(kind).caption);
    frame->SendMessage(kWmSetIcon, kIconSmall, kIconApplication);
    return frame;
}

// Opens or raises the table and returns its view. Null covers a missing host as well as a failed
// opening, and in the second case the kinds with a failure text also tell the user.
CView* GuiCenterImpl::ShowTable(TableKind kind) {
    if (!m_host) {
        return nullptr;
    }
    CFrameWnd* frame = OpenTable(kind);
    if (frame == nullptr) {
        if (const char* failure = centres::GetTableInfo(kind).failureMessage) {
            ShowMessage(m_host->GetMainWnd(), failure, MB_OK | MB_ICONERROR);
        }
        return nullptr;
    }
    // The value -1 leaves the way of showing to the frame, which restores a minimised window.
    frame->ActivateFrame(-1);
    return frame->GetActiveView();
}

// The data-source and device-manager windows of the outside modules do not
// exist on this platform, so the table windows are all there is to close;
// the answer says whether they are all gone.
bool GuiCenterImpl::CloseDeviceWindows() {
    // A kind left out of this list would neither be closed nor counted in the answer.
    constexpr TableKind kinds[] = {TableKind::VendorModel,      TableKind::DeviceSpec,
                                   TableKind::PortProtocol,     TableKind::Oui,
                                   TableKind::InternetBoundary, TableKind::NetworkDefinition};
    for (TableKind kind : kinds) {
        if (CFrameWnd* frame = LiveTableWindow(kind)) {
            // Sent, not posted, so each window has handled the request before the check below
            // looks. One that refuses to close is still live and makes the answer false.
            frame->SendMessage(WM_CLOSE);
        }
    }
    return std::none_of(std::begin(kinds), std::end(kinds),
                        [this](TableKind kind) { return LiveTableWindow(kind) != nullptr; });
}

// Looks for an open window but does not open one, so null is the usual answer while the table is
// closed.
CView* GuiCenterImpl::GetVendorModelView(bool activate) {
    CFrameWnd* frame = LiveTableWindow(TableKind::VendorModel);
    if (frame == nullptr) {
        return nullptr;
    }
    if (activate) {
        frame->ActivateFrame(-1);
    }
    return frame->GetActiveView();
}

CView* GuiCenterImpl::GetVendorModelActiveView() {
    CFrameWnd* frame = LiveTableWindow(TableKind::VendorModel);
    CView* view = frame != nullptr ? frame->GetActiveView() : nullptr;
    // A view without a document has no table behind it and counts as none.
    return view != nullptr && view->GetDocument() != nullptr ? view : nullptr;
}

bool GuiCenterImpl::AddVendorModel(const std::string& objectId) {
    if (!m_host) {
        return false;
    }
    // The callback runs while the dialog exists. It sends its message synchronously because the
    // dialog's address travels in it and would be stale in a posted one. With no open table the
    // callback does nothing.
    return m_host->AddVendorModel(objectId, [this](CDialog& dialog) {
        // The open table takes the new row from the dialog before it goes.
        if (CView* view = GetVendorModelView(true))
            view->SendMessage(devicedata::vendormodel::WM_VM_ADD_CONFIRMED, reinterpret_cast<WPARAM>(&dialog),
                              0);
    });
}

void GuiCenterImpl::ShowDoNotScanList(int mode) {
    if (!m_host) {
        return;
    }
    // Mode 3 belongs to the port-to-protocol table, which is opened in place of the list; other
    // modes show the list.
    if (mode == 3) {
        if (CFrameWnd* frame = OpenPortProtocolList()) {
            frame->GetActiveView();
        }
        return;
    }
    // The same host call as in AddToDoNotScanList, with an empty subnet because there is none to
    // add.
    m_host->ShowDoNotScanList({});
}

void GuiCenterImpl::AddToDoNotScanList(const std::string& subnet) {
    if (!m_host) {
        return;
    }
    m_host->ShowDoNotScanList(subnet);
}

// ---- Dialogs and panes --------------------------------------------------------

void GuiCenterImpl::ShowApInformation(CWnd* parent, const std::string& first, const std::string& second) {
    if (!m_host) {
        return;
    }
    m_host->ShowApInformation(parent, first, second);
}

// The last two arguments are not used: the helper gets the fixed values 0 and -1.
void GuiCenterImpl::ViewDeviceConfigFile(const std::string& host, int subType, int, int) {
    CContextHelper::ViewDeviceConfigFile(host, subType, 0, -1);
}

// Modal, so the strings the request points to must live until the dialog is closed. A null
// interface name becomes empty text; the result does not tell how the user left the dialog.
bool GuiCenterImpl::ShowPropertyDialog(const GuiPropertyRequest& request) {
    CShowPropertyDlg dialog(request.pageKind, request.deviceName,
                            request.interfaceName != nullptr ? request.interfaceName : "",
                            request.moduleName);
    dialog.DoModal();
    return true;
}

void GuiCenterImpl::ShowDesignReaderManager(const std::string& notePath) {
    if (!m_host) {
        return;
    }
    m_host->ShowDesignReaderManager(notePath);
}

void GuiCenterImpl::ShowBestPractice(CWnd* parent, const std::string& filterPath) {
    if (!m_host) {
        return;
    }
    m_host->ShowBestPractice(parent, filterPath);
}

void GuiCenterImpl::ShowDevicePropertySheet(const std::string& device,
                                            const std::vector<std::string>& addresses) {
    if (!m_host) {
        return;
    }
    std::string caption = "Add Unclassified Devices";
    // No addresses means an existing device is being modified, and the caption names its type.
    // With addresses the sheet is for adding them.
    if (addresses.empty()) {
        // Type 0 is what the caption is built from when no workspace is open.
        int mainType = 0;
        if (GlobalDevstock* topo = GetCurrentGlobalDevstock()) {
            mainType = topo->GetDeviceMainType(device);
        }
        caption = "Modify " + DeviceType::Int2Str(mainType);
    }
    m_host->ShowDevicePropertySheet(caption, device, addresses);
}

// Live command windows belong to the live-access module.
bool GuiCenterImpl::OpenLiveCommandWindow(int, const std::string&) {
    return outside::TellNotAvailable(kLiveCommandWindow);
}

// Goes straight to the property pane and needs no host; without a main pane the call does nothing.
void GuiCenterImpl::ShowDeviceProperty(const std::string& host, bool force) {
    if (CPropertyBar* pane = CPropertyBar::GetMain())
        pane->ShowDeviceProperty(host, force);
}

// The sub type and the map object are not needed: the pane asks the
// workspace for the device.
void GuiCenterImpl::ShowInterfaceProperty(const std::string& host, const std::string& iface, int, int force,
                                          int) {
    if (CPropertyBar* pane = CPropertyBar::GetMain())
        pane->ShowInterfaceProperty(host, iface, force != 0);
}

void GuiCenterImpl::ShowInterface(const std::string& host, const std::string& iface, bool flag) {
    if (CPropertyBar* pane = CPropertyBar::GetMain())
        pane->ShowInterface(host, iface, flag);
}

// Posts the change, so the pane is refreshed after this returns. Just the kind travels in the
// message, not the request's address, which could be gone by then.
bool GuiCenterImpl::RefreshPropertyBar(const GuiPropertyChange& change) {
    if (!m_host) {
        return false;
    }
    if (CWnd* main = m_host->GetMainWnd()) {
        ::PostMessage(main->GetSafeHwnd(), propertypane::kMsgRefreshPropertyBar, 0, change.kind);
    }
    return true;
}

// ---- Validate-map pane ------------------------------------------------------

LRESULT GuiCenterImpl::DispatchPane(int action) {
    // Stays 0 when nobody answers. The callers below read that as no pane, not open or not closed.
    // They use action 0 to open, 1 to close, 2 to fetch the docking pane and 4 to ask whether it
    // is open.
    LRESULT result = 0;
    MessageDispatcher::Instance()->DispatchMessage(kMsgValidatePane, static_cast<WPARAM>(action), 0, &result);
    return result;
}

// Made at the first request and then kept, also while the docking pane is closed. The centre owns
// it; callers must not delete it. If the host returns null, the next call tries again.
centres::IValidateMapPane* GuiCenterImpl::GetValidateMapPane() {
    if (!m_host) {
        return nullptr;
    }
    if (!m_validatePane) {
        m_validatePane.reset(m_host->CreateValidateMapPane());
    }
    return m_validatePane.get();
}

void GuiCenterImpl::RefreshValidateMapPane(CView* view) {
    // Serves a pane that exists already and does not create one.
    if (m_validatePane && view != nullptr) {
        m_validatePane->SetView(view);
    }
}

// Opens the docking pane, then fills it for the view. The order is fixed: the pane has to be open
// before its pointer can be fetched, and the title and view are set before the refresh reads them.
bool GuiCenterImpl::OpenValidateMapPane(CView* view, bool flag) {
    if (!m_host) {
        return false;
    }
    DispatchPane(0);
    // The message result carries the pane's address as a number; 0 becomes a null pointer.
    void* pane = reinterpret_cast<void*>(DispatchPane(2));
    centres::IValidateMapPane* dialog = GetValidateMapPane();
    // Any missing part closes the pane again, so it does not stay open without a map.
    if (pane == nullptr || dialog == nullptr || view == nullptr) {
        CloseValidateMapPane();
        return false;
    }
    m_host->SetDockingPaneTitle(pane, "Validate Map: " + m_host->GetValidateMapTitle(view));
    dialog->SetView(view);
    dialog->Refresh(flag);
    return true;
}

// Like OpenValidateMapPane, but it does not open the pane first, and the title comes from the
// map's name.
void GuiCenterImpl::ValidateMap(CView* view, bool flag) {
    if (!m_host) {
        return;
    }
    void* pane = reinterpret_cast<void*>(DispatchPane(2));
    centres::IValidateMapPane* dialog = GetValidateMapPane();
    if (pane == nullptr || dialog == nullptr || view == nullptr) {
        CloseValidateMapPane();
        return;
    }
    m_host->SetDockingPaneTitle(pane, "Validate Map: " + m_host->GetMapName(view));
    dialog->SetView(view);
    dialog->Refresh(flag);
}

// Accepts a null view, unlike the two methods above: the pane then stays, titled "No Map".
// ForgetValidateMapView relies on this.
void GuiCenterImpl::ValidateActiveMap(CView* view, bool flag) {
    if (!m_host) {
        return;
    }
    void* pane = reinterpret_cast<void*>(DispatchPane(2));
    centres::IValidateMapPane* dialog = GetValidateMapPane();
    if (pane == nullptr || dialog == nullptr) {
        CloseValidateMapPane();
        return;
    }
    m_host->SetDockingPaneTitle(pane, "Validate Map: " +
                                          (view != nullptr ? m_host->GetValidateMapTitle(view) : "No Map"));
    dialog->SetView(view);
    dialog->Refresh(flag);
}

// Call this while a view is going away: the pane still refers to it, and switching to no map makes
// the pane let go.
void GuiCenterImpl::ForgetValidateMapView(CView* view) {
    // Another map's view going (a hidden page of a map update, a closed
    // window) leaves the pane as it is.
    if (m_validatePane != nullptr && view != nullptr && m_validatePane->GetShownView() == view)
        ValidateActiveMap(nullptr, false);
}

bool GuiCenterImpl::IsValidateMapPaneOpen() {
    // Just the answer 1 counts as open, so the 0 of an unanswered message reads as closed.
    return DispatchPane(4) == 1;
}

void GuiCenterImpl::SetValidateMapLockState(bool locked) {
    // A state set before the pane exists is not remembered; it has to be set again once the pane
    // is made.
    if (m_validatePane) {
        m_validatePane->SetLockState(locked);
    }
}

bool GuiCenterImpl::CloseValidateMapPane() {
    return DispatchPane(1) != 0;
}

// ---- Workspace tree and main frame ------------------------------------------

void GuiCenterImpl::RefreshWorkspaceTree() {
    if (!m_host) {
        return;
    }
    m_host->RefreshObjectBrowser(false);
}

// Passes true where RefreshWorkspaceTree passes false, needs a main window and reports the host's
// result.
bool GuiCenterImpl::RefreshWorkspaceTreeNow() {
    if (!m_host) {
        return false;
    }
    return m_host->GetMainWnd() != nullptr && m_host->RefreshObjectBrowser(true);
}

bool GuiCenterImpl::ShowWorkspaceSiteProperties() {
    return m_host && m_host->ShowObjectBrowserSiteProperties();
}

void GuiCenterImpl::RefreshMplsCloudFolder() {
    if (!m_host) {
        return;
    }
    // The folder is part of the main window's tree, so without that window there is nothing to
    // fill.
    if (m_host->GetMainWnd() != nullptr) {
        m_host->FillMplsClouds();
    }
}

// False when the user chooses to let the search go on; otherwise the result is that of the list's
// refresh.
bool GuiCenterImpl::StopRunningSearch() {
    if (!m_host) {
        return false;
    }
    // The question appears just while a search is running, and any answer but No goes on.
    if (m_host->IsSearchRunning() &&
        ShowMessage(m_host->GetMainWnd(),
                    "The system is running the Searching.Are you sure you want to stop it?",
                    MB_YESNO | MB_ICONQUESTION) == IDNO) {
        return false;
    }
    return m_host->RefreshAttachedDeviceList();
}

// Returns what the main window's handler of the command answers, so it waits for that handler.
// With no host or no main window the result is 0.
long GuiCenterImpl::StopAllMonitors() {
    if (!m_host) {
        return 0;
    }
    CWnd* main = m_host->GetMainWnd();
    if (main == nullptr) {
        return 0;
    }
    return static_cast<long>(main->SendMessage(WM_COMMAND, kCmdStopAllMonitors, 0));
}
