// The receiver host's operations on the main frame, its docking panes and
// the open map.
#include "shell/FrameReceiverHost.h"

#include "shell/MainFrm.h"

#include <QDockWidget>

#ifdef MAPDESK_SHELL_HAS_MAPS
#include "maps/CDropAssistant.h"
#include "maps/CExcelTabView.h"
#include "maps/CTopologyView.h"
#include "mfc/CDocument.h"

#include "canvas/CDrawObject.h"
#include "canvas/CNetMap.h"
#include "canvas/CanvasIds.h"
#include "canvas/XCommands.h"
#include "netprims/DeviceSetting.h"
#endif

namespace {
constexpr unsigned kPaneNotDockable = 0x20;
constexpr UINT kMonitorPane = 32850;
} // namespace

CMainFrame* FrameReceiverHost::Frame() const {
    return dynamic_cast<CMainFrame*>(CWnd::FromHandle(m_frame));
}

CWnd* FrameReceiverHost::GetFrame() {
    return Frame();
}

void FrameReceiverHost::SetStatusText(const std::string& text) {
    if (CMainFrame* f = Frame())
        f->StoreStatusText(text.c_str());
}

std::string FrameReceiverHost::GetStatusText() const {
    CMainFrame* f = Frame();
    return f ? std::string(f->GetStatusText().GetString()) : std::string();
}

void* FrameReceiverHost::GetPane(int paneId) {
    CMainFrame* f = Frame();
    return f ? f->FindPane(static_cast<UINT>(paneId)) : nullptr;
}

bool FrameReceiverHost::ShowPane(int paneId) {
    CMainFrame* f = Frame();
    if (!f || !f->FindPane(static_cast<UINT>(paneId)))
        return false;
    f->ShowDockingPane(static_cast<UINT>(paneId), true);
    return true;
}

bool FrameReceiverHost::ClosePane(int paneId) {
    CMainFrame* f = Frame();
    if (!f || !f->FindPane(static_cast<UINT>(paneId)))
        return false;
    f->ShowDockingPane(static_cast<UINT>(paneId), false);
    return true;
}

bool FrameReceiverHost::SelectPane(int paneId) {
    CMainFrame* f = Frame();
    if (!f || !f->FindPane(static_cast<UINT>(paneId)))
        return false;
    f->SelectPane(static_cast<UINT>(paneId));
    return true;
}

bool FrameReceiverHost::IsPaneOpen(int paneId) {
    CMainFrame* f = Frame();
    return f && f->IsPaneOpen(static_cast<UINT>(paneId));
}

bool FrameReceiverHost::IsPaneUnselected(int paneId) {
    CMainFrame* f = Frame();
    CXTPDockingPane* pane = f ? f->FindPane(static_cast<UINT>(paneId)) : nullptr;
    if (pane == nullptr)
        return false;
    if (pane->IsClosed() || pane->IsHidden())
        return true;
    // A pane behind another one's tab shows nothing of itself.
    QDockWidget* dock = pane->GetDockWidget();
    return dock == nullptr || !dock->isVisible() || dock->visibleRegion().isEmpty();
}

bool FrameReceiverHost::SetPaneOption(int paneId, unsigned bit, bool on) {
    CMainFrame* f = Frame();
    CXTPDockingPane* pane = f ? f->FindPane(static_cast<UINT>(paneId)) : nullptr;
    if (pane == nullptr || pane->GetDockWidget() == nullptr)
        return false;
    if (bit & kPaneNotDockable) {
        QDockWidget* dock = pane->GetDockWidget();
        dock->setAllowedAreas(on ? Qt::NoDockWidgetArea : Qt::AllDockWidgetAreas);
        if (on && !dock->isFloating())
            dock->setFloating(true);
    }
    return true;
}

// The layer-2 map module gives no window here, so its panes keep their titles.
std::string FrameReceiverHost::GetLayer2PaneText(int) {
    return {};
}

// The design centre (the design reader) does not exist on this platform.
bool FrameReceiverHost::IsDesignCentreReady() {
    return false;
}

bool FrameReceiverHost::ShowMonitorPane() {
    CMainFrame* f = Frame();
    if (!f || !f->FindPane(kMonitorPane))
        return false;
    f->GetDockingPaneManager().ShowPane(kMonitorPane);
    return true;
}

void FrameReceiverHost::SetPaneTitle(int paneId, const std::string& title) {
    if (CMainFrame* f = Frame())
        if (CXTPDockingPane* pane = f->FindPane(static_cast<UINT>(paneId)))
            pane->SetTitle(title.c_str());
}

CView* FrameReceiverHost::GetActiveMapView() {
#ifdef MAPDESK_SHELL_HAS_MAPS
    CMainFrame* f = Frame();
    CMDIChildWnd* child = f ? f->MDIGetActive() : nullptr;
    CView* view = child ? child->GetActiveView() : nullptr;
    if (view == nullptr && child != nullptr)
        if (CDocument* doc = child->GetActiveDocument())
            for (CView* v : doc->Views())
                if (dynamic_cast<CExcelTabView*>(v))
                    view = v;
    if (auto* tabs = dynamic_cast<CExcelTabView*>(view))
        view = dynamic_cast<CView*>(tabs->GetActivePageWindow());
    return dynamic_cast<CTopologyView*>(view);
#else
    return nullptr;
#endif
}

CView* FrameReceiverHost::PrepareWorkingMap() {
    CMainFrame* f = Frame();
    return f ? f->PrepareWorkingMap() : nullptr;
}

canvas::CNetMap* FrameReceiverHost::GetMapOfView(CView* view) {
#ifdef MAPDESK_SHELL_HAS_MAPS
    auto* page = dynamic_cast<CTopologyView*>(view);
    return page ? page->GetNetMap() : nullptr;
#else
    return nullptr;
#endif
}

// A device's notes are the map notes named after it.
int FrameReceiverHost::CountDeviceNotes(CView* view, const std::string& device) {
    int count = 0;
#ifdef MAPDESK_SHELL_HAS_MAPS
    if (canvas::CNetMap* map = GetMapOfView(view))
        for (const auto& comp : map->GetComponentList())
            if (comp->GetType() == canvas::kTypeMapNote && comp->GetName() == device)
                ++count;
#endif
    return count;
}

void FrameReceiverHost::AddDeviceNote(CView* view, const std::string& device, const std::string& caption,
                                      const std::string& text, int x, int y, std::uint64_t) {
#ifdef MAPDESK_SHELL_HAS_MAPS
    canvas::CNetMap* map = GetMapOfView(view);
    if (map == nullptr)
        return;
    auto note = std::make_unique<canvas::CCompText>(canvas::kTypeMapNote);
    note->SetName(device);
    note->SetText(caption.empty() ? text : caption + "\n" + text);
    note->SetRect(QRect(x, y, 160, 40));
    map->AddComponent(std::move(note));
    map->SetModified(true);
    view->Invalidate();
#endif
}

// A port is named after its switch, a blank, then the port.
std::string FrameReceiverHost::GetPortSpaceMark() {
    return " ";
}

// The page's device request, sent as the drop assistant sends it: the
// device goes to a free spot from (x, y), one undo step.
bool FrameReceiverHost::DropDevice(CView* view, const std::string& device, int x, int y) {
#ifdef MAPDESK_SHELL_HAS_MAPS
    auto* page = dynamic_cast<CTopologyView*>(view);
    if (page == nullptr || page->GetNetMap() == nullptr || device.empty() || page->RefuseReadOnly())
        return false;
    auto bundle = std::make_unique<canvas::CXCmdMultiple>();
    maps::DropDeviceRequest request;
    request.deviceType = canvas::kTypeUnknownDevice;
    request.x = x;
    request.y = y;
    request.name = device;
    request.bundle = bundle.get();
    LentFramePayload<maps::DropDeviceRequestPayload> lent(request);
    page->SendMessage(maps::kMsgDropDeviceRequest, 0, static_cast<LPARAM>(lent.Handle()));
    const bool placed = lent.Payload().value.device != nullptr;
    if (!bundle->IsEmpty()) {
        page->GetMapEditCtrl()->AddMultiCmdToUndoList(std::move(bundle));
        page->Invalidate(TRUE);
    }
    return placed;
#else
    return false;
#endif
}

// The route illustration of the map view: the hop from the left device's
// interface to the right device (drawn beside the left one when the map
// lacks it), labelled with the right interface's address; a left device the
// map lacks is drawn first.
bool FrameReceiverHost::DrawRouteIllustration(CView* view, const std::string& leftDevice,
                                              const std::string& rightDevice,
                                              const std::string& leftInterface,
                                              const std::string& rightAddress) {
#ifdef MAPDESK_SHELL_HAS_MAPS
    auto* page = dynamic_cast<CTopologyView*>(view);
    canvas::CNetMap* map = GetMapOfView(view);
    DeviceSetting source;
    if (page == nullptr || map == nullptr || leftDevice.empty() || rightDevice.empty() ||
        !maps::CDropAssistant::WorkspaceSettings(leftDevice, source))
        return false;
    if (map->GetMapCompFinder().FindDevice(leftDevice, false) == nullptr)
        page->DiagramDeviceNames({leftDevice});
    const canvas::CCompDevice* left = map->GetMapCompFinder().FindDevice(leftDevice, false);
    if (left == nullptr)
        return false;
    int x = left->Center().x() + 80, y = left->Center().y() + 80;
    return page->DrawRouteIllustration(nullptr, source, x, y, rightDevice, rightAddress, leftInterface,
                                       rightAddress) == 1;
#else
    return false;
#endif
}

// The rectangle comes zoomed; the view's scroll position makes it a client
// rectangle, which the window layer takes to the screen.
bool FrameReceiverHost::MapToScreen(CView* view, int& left, int& top, int& right, int& bottom) {
#ifdef MAPDESK_SHELL_HAS_MAPS
    auto* page = dynamic_cast<CTopologyView*>(view);
    if (page == nullptr)
        return false;
    const QPoint scroll = page->GetViewport().GetScroll();
    RECT r{left - scroll.x(), top - scroll.y(), right - scroll.x(), bottom - scroll.y()};
    page->ClientToScreen(&r);
    left = r.left;
    top = r.top;
    right = r.right;
    bottom = r.bottom;
    return true;
#else
    return false;
#endif
}

// Map devices carry no background colour of their own here; clearing leaves
// the map as it is and repaints the view.
bool FrameReceiverHost::ClearDeviceBackColors(CView* view) {
    if (view == nullptr || GetMapOfView(view) == nullptr)
        return false;
    view->Invalidate();
    return true;
}
