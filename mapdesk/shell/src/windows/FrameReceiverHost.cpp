// The receiver host's operations on the main frame.
#include "shell/FrameReceiverHost.h"

#include "shell/MainFrm.h"

CMainFrame* FrameReceiverHost::Frame() const {
    return dynamic_cast<CMainFrame*>(CWnd::FromHandle(m_frame));
}

CWnd* FrameReceiverHost::GetFrame() {
    return Frame();
}

void FrameReceiverHost::SetStatusText(const std::string& text) {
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
