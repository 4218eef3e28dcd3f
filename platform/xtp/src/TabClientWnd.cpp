// The MDI area in tabbed mode.
#include "xtp/TabClientWnd.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>

BOOL CXTPTabClientWnd::Attach(CMDIFrameWnd* pFrame, BOOL) {
    QMdiArea* area = pFrame ? pFrame->GetMdiArea() : nullptr;
    if (area == nullptr)
        return FALSE;
    area->setViewMode(QMdiArea::TabbedView);
    area->setTabsClosable(true);
    area->setTabsMovable(true);
    area->setDocumentMode(true);
    frame_ = pFrame;
    return TRUE;
}

int CXTPTabClientWnd::GetItemCount() const {
    return frame_ ? static_cast<int>(frame_->GetMdiArea()->subWindowList().size()) : 0;
}

CString CXTPTabClientWnd::GetItemText(int i) const {
    if (!frame_)
        return CString();
    auto list = frame_->GetMdiArea()->subWindowList();
    return i >= 0 && i < list.size() ? CString(list[i]->windowTitle()) : CString();
}

int CXTPTabClientWnd::GetCurSel() const {
    if (!frame_)
        return -1;
    auto list = frame_->GetMdiArea()->subWindowList();
    return static_cast<int>(list.indexOf(frame_->GetMdiArea()->currentSubWindow()));
}
