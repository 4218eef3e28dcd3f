// The receiver host's operations on the main frame.
#include "shell/FrameReceiverHost.h"

#include "shell/MainFrm.h"

#ifdef MAPDESK_SHELL_HAS_MAPS
#include "maps/CExcelTabView.h"
#include "maps/CTopologyView.h"
#include "mfc/CDocument.h"

#include "canvas/CDrawObject.h"
#include "canvas/CNetMap.h"
#include "canvas/CanvasIds.h"
#endif

// Carries out requests on the main frame and its maps for callers that hold only this host.
// Operations on the frame look it up again from the stored handle through Frame(), so a handle
// that no longer leads to a CMainFrame ends in false, null or no effect. Showing, closing and
// selecting a pane first ask FindPane and refuse an unknown id. Map work goes from a view to its
// CNetMap through GetMapOfView.
CMainFrame* FrameReceiverHost::Frame() const {
    return dynamic_cast<CMainFrame*>(CWnd::FromHandle(m_frame));
}

CWnd* FrameReceiverHost::GetFrame() {
    return Frame();
}

void FrameReceiverHost::SetStatusText(const std::string& text) {
    // The base class gets the text first, whether or not a frame is there to show it.
    centres::ReceiverHost::SetStatusText(text);
    if (CMainFrame* f = Frame())
        f->StoreStatusText(text.c_str());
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
    // With no active view, the document's views are searched for a tab view; of several, the last
    // one in the list is taken.
    if (view == nullptr && child != nullptr)
        if (CDocument* doc = child->GetActiveDocument())
            for (CView* v : doc->Views())
                if (dynamic_cast<CExcelTabView*>(v))
                    view = v;
    // A tab view is only a container, so its active page replaces it before the final cast decides
    // whether that is a map.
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
    // Filled completely before the move into the map, which leaves this pointer empty.
    auto note = std::make_unique<canvas::CCompText>(canvas::kTypeMapNote);
    note->SetName(device);
    // Caption "Core" with text "Up" gives two lines; an empty caption gives just "Up", without a
    // leading blank line.
    note->SetText(caption.empty() ? text : caption + "\n" + text);
    note->SetRect(QRect(x, y, 160, 40));
    map->AddComponent(std::move(note));
    map->SetModified(true);
    // The view cannot be null here, because a null view yields no map and has returned already.
    view->Invalidate();
#endif
}
